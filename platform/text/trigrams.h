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

// The bytes of the UTF-8 character that begins with `lead`, when whole: a byte that does not
// begin a UTF-8 character counts as one character.
constexpr std::size_t characterLength(unsigned char lead)
{
    if (lead >= 0xF0 && lead < 0xF8)
        return 4;
    if (lead >= 0xE0 && lead < 0xF0)
        return 3;
    if (lead >= 0xC0 && lead < 0xE0)
        return 2;
    return 1;
}

// Calls visit(bytes) for every run of three characters of a UTF-8 text, in order, repeats
// kept: the index's texts are many, so nothing is allocated.
template <typename Visit>
void forEachTrigram(std::string_view utf8, Visit visit)
{
    std::size_t starts[3] = {}; // of the last three characters, round robin
    std::size_t characters = 0;
    for (std::size_t at = 0; at < utf8.size();) {
        const std::size_t whole = at + characterLength(static_cast<unsigned char>(utf8[at]));
        std::size_t next = at + 1;
        while (next < whole && next < utf8.size() && (static_cast<unsigned char>(utf8[next]) & 0xC0) == 0x80)
            ++next;
        starts[characters++ % 3] = at;
        at = next;
        if (characters >= 3) {
            const std::size_t first = starts[characters % 3];
            visit(utf8.substr(first, at - first));
        }
    }
}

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
