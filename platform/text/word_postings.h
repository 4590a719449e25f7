#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace text {

// The fields of a paper whose words the free search finds, best first: a match in one field
// outweighs any number of matches in the fields after it. A new field is one more line here.
enum class WordField : std::uint8_t {
    Title = 1,
    Authors,
    Keywords,
    Category,
    Abstract,
    FullText, // the full paper's pages
    End, // not a field: one past the last
};

// What a term's best match in `field` adds to a paper's rank.
constexpr int fieldWeight(WordField field)
{
    return 1 << (static_cast<int>(WordField::End) - 1 - static_cast<int>(field));
}

// One place of one word: the paper, the field and the word's number in that field.
struct Occurrence {
    int paper = 0;
    WordField field = WordField::Title;
    int position = 0;

    friend auto operator<=>(const Occurrence&, const Occurrence&) = default;
};

// The places of one word as the index stores them, sorted by paper, field and position: for each
// paper and field, the paper's distance from the previous one, the field, the number of
// positions and each position's distance from the previous one, all as variable-length unsigned
// integers (seven bits a byte, the lowest first).
std::string packOccurrences(const std::vector<Occurrence>& sorted);

// Appends the places that `packed` holds to `into`, in its order. Throws std::runtime_error
// when `packed` is not what packOccurrences writes.
void unpackOccurrences(std::string_view packed, std::vector<Occurrence>& into);

} // namespace text
