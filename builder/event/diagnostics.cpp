#include "builder/event/diagnostics.h"

#include <algorithm>

namespace builder {
std::vector<Diagnostic> Diagnostics::inFileOrder(std::vector<Diagnostic> list) const
{
    const auto rank = [this](const Diagnostic& d) {
        return std::find(m_files.begin(), m_files.end(), d.where.file) - m_files.begin();
    };
    std::stable_sort(list.begin(), list.end(), [&rank](const Diagnostic& a, const Diagnostic& b) {
        const auto ra = rank(a), rb = rank(b);
        return ra != rb ? ra < rb : a.where.line < b.where.line;
    });
    return list;
}

std::string Diagnostic::text() const
{
    std::string place = where.file;
    if (!where.cell.empty())
        place += ":" + where.cell;
    else if (where.line > 0)
        place += ":" + std::to_string(where.line);
    return place.empty() ? message : place + ": " + message;
}

void Diagnostics::reading(const std::string& file)
{
    if (std::find(m_files.begin(), m_files.end(), file) == m_files.end())
        m_files.push_back(file);
}

void Diagnostics::error(const SourceLocation& where, std::string message)
{
    m_errors.push_back({where, std::move(message)});
}

void Diagnostics::warning(const SourceLocation& where, std::string message)
{
    m_warnings.push_back({where, std::move(message)});
}

std::vector<Diagnostic> Diagnostics::errors() const
{
    return inFileOrder(m_errors);
}

std::vector<Diagnostic> Diagnostics::warnings() const
{
    return inFileOrder(m_warnings);
}

} // namespace builder
