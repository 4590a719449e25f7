#include "dataset/error.h"

namespace dataset {
namespace {

std::string joinLines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const auto& line : lines) {
        if (!text.empty())
            text += '\n';
        text += line;
    }
    return text;
}

} // namespace

Error::Error(const std::string& message) : std::runtime_error(message) {}

Error::Error(std::string context, std::vector<std::string> engineLines, long sqlCode, long engineCode)
    : std::runtime_error(joinLines(engineLines)),
      m_context(std::move(context)),
      m_engineLines(std::move(engineLines)),
      m_sqlCode(sqlCode),
      m_engineCode(engineCode)
{
}

} // namespace dataset
