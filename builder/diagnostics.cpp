/*
 * Keeps the problems of a run in one list, in the order they are reported, errors and warnings
 * told apart by a flag alone, and words one entry for printing.
 */
#include "builder/diagnostics.h"

#include <algorithm>

namespace builder {

void Diagnostics::error(SourceLocation where, std::string message)
{
    m_entries.push_back({std::move(where), std::move(message), true});
}

void Diagnostics::warning(SourceLocation where, std::string message)
{
    m_entries.push_back({std::move(where), std::move(message), false});
}

bool Diagnostics::hasErrors() const
{
    // Warnings alone, or no entry at all, give false.
    return std::ranges::any_of(m_entries, &Entry::isError);
}

std::string Diagnostics::format(const Entry& entry)
{
    const std::string line = entry.where.line > 0 ? ":" + std::to_string(entry.where.line) : std::string();
    return entry.where.file + line + ": " + entry.message;
}

} // namespace builder
