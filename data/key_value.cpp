/*
 * Cuts views out of the caller's text without copying, so the results hold only while that text
 * lives.
 */
#include "data/key_value.h"

std::string_view trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::optional<std::pair<std::string_view, std::string_view>> keyValue(std::string_view line)
{
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    // The first '=' splits the line: "a = b=c" gives the key "a" and the value " b=c", its leading
    // blank kept.
    const auto equals = line.find('=');
    if (equals == std::string_view::npos)
        return std::nullopt;
    return std::pair{trimmed(line.substr(0, equals)), line.substr(equals + 1)};
}
