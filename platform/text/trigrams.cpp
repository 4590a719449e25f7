/*
 * Works out which trigrams a typed pattern requires, and packs and unpacks the paper lists kept
 * for them.
 */
#include "text/trigrams.h"

#include "text/packed_numbers.h"

#include <algorithm>

namespace text {

std::vector<std::string> trigramsMatchesHold(std::string_view typed)
{
    std::vector<std::string> trigrams;
    std::size_t pieceStart = 0;
    // Runs one step past the end so that the last piece is closed like the others: "ab%cdef" gives
    // nothing for "ab", then "cde" and "def".
    for (std::size_t at = 0; at <= typed.size(); ++at) {
        if (at < typed.size() && typed[at] != '%' && typed[at] != '_')
            continue;
        forEachTrigram(typed.substr(pieceStart, at - pieceStart),
                       [&trigrams](std::string_view trigram) { trigrams.emplace_back(trigram); });
        pieceStart = at + 1;
    }
    // unique() drops only neighbouring repeats, hence the sort.
    std::sort(trigrams.begin(), trigrams.end());
    trigrams.erase(std::unique(trigrams.begin(), trigrams.end()), trigrams.end());
    return trigrams;
}

std::string packPapers(const std::vector<int>& sorted)
{
    std::string packed;
    std::uint32_t previous = 0;
    for (const int paper : sorted) {
        // Distances wrap round as unsigned numbers, so any paper number survives.
        putNumber(packed, static_cast<std::uint32_t>(paper) - previous);
        // Papers 5, 9, 12 are written as 5, 4, 3; unpackPapers adds them up again.
        previous = static_cast<std::uint32_t>(paper);
    }
    return packed;
}

std::vector<int> unpackPapers(std::string_view packed)
{
    std::vector<int> papers;
    NumberReader reader(packed);
    std::uint32_t paper = 0;
    while (!reader.atEnd()) {
        paper += reader.number();
        papers.push_back(static_cast<int>(paper));
    }
    return papers;
}

} // namespace text
