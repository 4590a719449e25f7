#pragma once

// Private to the dataset layer: named parameters in SQL text.

#include <string>
#include <string_view>
#include <vector>

namespace dataset {

struct ParsedSql {
    std::string text;                // the SQL with every parameter replaced by ?
    std::vector<std::string> slots;  // the upper-case name of each ?, in order ("" for a bare ?)
};

// Finds the :name parameters outside string literals, quoted identifiers and comments.
ParsedSql parseParameters(std::string_view sql);

std::string upperAscii(std::string_view text);
bool equalsIgnoringCase(std::string_view a, std::string_view b) noexcept;

} // namespace dataset
