/*
 * Packs a word's occurrences into groups, one for each run of equal paper and field, and unpacks
 * them again. A group is the paper's distance from the previous group's, the field, a count, then
 * the distances between positions.
 */
#include "text/word_postings.h"

#include "text/packed_numbers.h"

namespace text {

std::string packOccurrences(const std::vector<Occurrence>& sorted)
{
    std::string packed;
    std::uint32_t paper = 0;
    for (std::size_t group = 0; group < sorted.size();) {
        const auto& first = sorted[group];
        std::size_t end = group;
        while (end < sorted.size() && sorted[end].paper == first.paper && sorted[end].field == first.field)
            ++end;
        // Distances wrap round as unsigned numbers, so any paper number survives.
        putNumber(packed, static_cast<std::uint32_t>(first.paper) - paper);
        paper = static_cast<std::uint32_t>(first.paper);
        putNumber(packed, static_cast<std::uint32_t>(first.field));
        putNumber(packed, static_cast<std::uint32_t>(end - group));
        // Positions start again from 0 in each group: paper 7 with positions 2, 5, 6 is written as
        // 7, the field, 3, then 2, 3, 1. A second field of that paper follows with distance 0.
        std::uint32_t position = 0;
        for (; group < end; ++group) {
            putNumber(packed, static_cast<std::uint32_t>(sorted[group].position) - position);
            position = static_cast<std::uint32_t>(sorted[group].position);
        }
    }
    return packed;
}

// Appends to `into` without clearing it; when damaged bytes make it throw, the occurrences read so
// far stay there.
void unpackOccurrences(std::string_view packed, std::vector<Occurrence>& into)
{
    NumberReader reader(packed);
    std::uint32_t paper = 0;
    while (!reader.atEnd()) {
        paper += reader.number();
        const auto field = reader.number();
        // Checked before the cast below, so no value outside the known fields reaches the caller.
        if (field == 0 || field >= static_cast<std::uint32_t>(WordField::End))
            throw std::runtime_error("the search index is damaged: a field it does not know");
        const auto count = reader.number();
        std::uint32_t position = 0;
        for (std::uint32_t i = 0; i < count; ++i) {
            position += reader.number();
            into.push_back({static_cast<int>(paper), static_cast<WordField>(field), static_cast<int>(position)});
        }
    }
}

} // namespace text
