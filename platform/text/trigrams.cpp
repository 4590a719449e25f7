#include "text/trigrams.h"

#include "text/packed_numbers.h"

#include <algorithm>

namespace text {
namespace {

std::size_t characterLength(unsigned char lead)
{
    if (lead >= 0xF0 && lead < 0xF8)
        return 4;
    if (lead >= 0xE0 && lead < 0xF0)
        return 3;
    if (lead >= 0xC0 && lead < 0xE0)
        return 2;
    return 1;
}

bool isContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// Where each character of `utf8` begins, and the end.
std::vector<std::size_t> characterStarts(std::string_view utf8)
{
    std::vector<std::size_t> starts;
    for (std::size_t at = 0; at < utf8.size();) {
        starts.push_back(at);
        std::size_t length = characterLength(static_cast<unsigned char>(utf8[at]));
        std::size_t next = at + 1;
        while (next < at + length && next < utf8.size() && isContinuation(static_cast<unsigned char>(utf8[next])))
            ++next;
        at = next;
    }
    starts.push_back(utf8.size());
    return starts;
}

} // namespace

std::vector<std::string_view> trigramsOf(std::string_view utf8)
{
    const auto starts = characterStarts(utf8);
    std::vector<std::string_view> trigrams;
    for (std::size_t first = 0; first + 3 < starts.size(); ++first)
        trigrams.push_back(utf8.substr(starts[first], starts[first + 3] - starts[first]));
    return trigrams;
}

std::vector<std::string> trigramsMatchesHold(std::string_view typed)
{
    std::vector<std::string> trigrams;
    std::size_t pieceStart = 0;
    for (std::size_t at = 0; at <= typed.size(); ++at) {
        if (at < typed.size() && typed[at] != '%' && typed[at] != '_')
            continue;
        for (const auto trigram : trigramsOf(typed.substr(pieceStart, at - pieceStart)))
            trigrams.emplace_back(trigram);
        pieceStart = at + 1;
    }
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
