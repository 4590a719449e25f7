#pragma once

#include <string_view>
#include <vector>

namespace builder {

// The database the viewer reads, in the one place that defines it: the tables are created
// empty, loaded, and given their keys and indexes only after the load, which is much faster
// than keeping indexes up to date row by row. The benchmarks name these constraints and
// indexes in their plans.
const std::vector<std::string_view>& tableDefinitions();
const std::vector<std::string_view>& keysAndIndexes();

// The free search's word index (builder/word_index.h) alone, among the above too: for the tests'
// fixtures, made without it.
std::string_view wordIndexTable();
const std::vector<std::string_view>& wordIndexIndexes();

} // namespace builder
