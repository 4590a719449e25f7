#pragma once

#include "dataset/query.h"

#include <string>
#include <vector>

namespace pages {

// Gives a query a new statement: closes it, clears its text and adds the lines; `fallback`, the
// text first written for it, serves where the engine cannot prepare ours.
void replaceSql(dataset::Query& query, const std::vector<std::string>& lines, std::vector<std::string> fallback = {});

// Opens a query and fetches every row, back on the first, so that its record count is exact.
void openAllRows(dataset::Query& query);

} // namespace pages
