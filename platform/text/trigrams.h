#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace text {

// The trigram index of the search by author and title: for each run of three characters, the
// papers whose authors' names or title hold it. The engine's LIKE over those texts compares
// character by character (no case, accent or normalisation rules in its UNICODE collation), so
// a text that matches a pattern holds every run of three characters of every piece of the
// pattern between its wildcards, byte for byte: the papers that hold them all are the only
// ones that can match.

// Every run of three characters of a UTF-8 text, as its bytes, in order; repeats kept. A byte
// that does not begin a UTF-8 character counts as one character.
std::vector<std::string_view> trigramsOf(std::string_view utf8);

// The distinct trigrams that every text matching the LIKE pattern "%" + `typed` + "%" holds:
// those of each piece of `typed` between its wildcards "%" and "_". None when no piece is three
// characters long, and then the index cannot narrow the search.
std::vector<std::string> trigramsMatchesHold(std::string_view typed);

// Paper numbers, sorted and distinct, as the index stores them: each one's distance from the one
// before (from 0), as variable-length unsigned integers.
std::string packPapers(const std::vector<int>& sorted);
// Throws std::runtime_error when `packed` is not what packPapers writes.
std::vector<int> unpackPapers(std::string_view packed);

} // namespace text
