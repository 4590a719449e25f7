#pragma once

#include <string>
#include <vector>
#include <stdexcept>

namespace dataset {

// The one error type of the dataset layer. what() is the text a visitor sees: the engine's own
// lines (as the client library interprets its status vector) joined by line breaks, or our own
// message for errors the layer raises itself (field checks, a missing client library).
class Error : public std::runtime_error {
public:
    explicit Error(const std::string& message);
    // context says what the layer was doing ("Could not prepare statement"); it is kept apart
    // and never shown, so the box carries the engine's text exactly.
    Error(std::string context, std::vector<std::string> engineLines, long sqlCode, long engineCode);

    const std::string& context() const noexcept { return m_context; }
    const std::vector<std::string>& engineLines() const noexcept { return m_engineLines; }
    long sqlCode() const noexcept { return m_sqlCode; }
    long engineCode() const noexcept { return m_engineCode; }

private:
    std::string m_context;
    std::vector<std::string> m_engineLines;
    long m_sqlCode = 0;
    long m_engineCode = 0;
};

} // namespace dataset
