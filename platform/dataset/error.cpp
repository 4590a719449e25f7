/*
 * Turns the engine's status vector into the layer's exception, which keeps the message lines, the
 * codes and the context apart.
 */
#include "dataset/error.h"

#include "dataset/client_api.h"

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

// The base class is built first and reads engineLines, which is moved into its member only
// afterwards.
Error::Error(std::string context, std::vector<std::string> engineLines, long sqlCode, long engineCode)
    : std::runtime_error(joinLines(engineLines)),
      m_context(std::move(context)),
      m_engineLines(std::move(engineLines)),
      m_sqlCode(sqlCode),
      m_engineCode(engineCode)
{
}

Error statusError(const ClientApi& api, const Status& status, std::string context)
{
    std::vector<std::string> lines;
    const ISC_STATUS* cursor = status;
    char line[1024];
    // Each call yields one message and advances the cursor, until nothing is left.
    while (api.interpret(line, sizeof line, &cursor) > 0)
        lines.emplace_back(line);
    return Error(std::move(context), std::move(lines), api.sqlCode(status), status[1]);
}

} // namespace dataset
