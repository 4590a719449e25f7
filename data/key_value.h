#pragma once

#include <optional>
#include <string_view>
#include <utility>

// The text without the blanks (spaces, tabs) around it.
std::string_view trimmed(std::string_view text);

// One "key=value" line of a settings file: the key without surrounding blanks, the value as
// written (a trailing '\r' dropped). Lines without '=' have none.
std::optional<std::pair<std::string_view, std::string_view>> keyValue(std::string_view line);
