/*
 * Builds, for each trigram, the ids of the papers whose author names or title contain it. Names
 * and titles are gathered in two separate hash maps, then each list is sorted, stripped of repeats
 * and moved into the ordered map of the result.
 */
#include "builder/write/trigram_index.h"

#include "text/trigrams.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

namespace builder {
namespace {

// The transparent hash lets find() take a string_view, so a string is allocated only for a new
// trigram.
struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const noexcept { return std::hash<std::string_view>{}(text); }
};

using PapersByTrigram = std::unordered_map<std::string, std::vector<int>, TextHash, std::equal_to<>>;

void add(PapersByTrigram& papers, int paper, std::string_view utf8)
{
    text::forEachTrigram(utf8, [&papers, paper](std::string_view trigram) {
        auto entry = papers.find(trigram);
        if (entry == papers.end())
            entry = papers.emplace(std::string(trigram), std::vector<int>{}).first;
        // Papers are added one at a time, so a repeat within the same paper is at the end of the
        // list.
        if (entry->second.empty() || entry->second.back() != paper)
            entry->second.push_back(paper);
    });
}

void sortAndDrop(std::vector<int>& papers)
{
    // Papers need not come in id order, and std::unique removes only adjacent repeats.
    std::sort(papers.begin(), papers.end());
    papers.erase(std::unique(papers.begin(), papers.end()), papers.end());
}

} // namespace

TrigramIndex trigramIndex(const Event& event)
{
    std::unordered_map<int, const std::string*> names;
    for (const auto& author : event.authors)
        names[author.id] = &author.storedName;

    // Hashed while the papers come, ordered once at the end: most trigrams recur thousands of times.
    PapersByTrigram byName;
    PapersByTrigram byTitle;
    for (const auto& paper : event.papers) {
        // Ids with no matching author are skipped.
        for (const int author : paper.authorIds)
            if (const auto name = names.find(author); name != names.end())
                add(byName, paper.id, *name->second);
        add(byTitle, paper.id, paper.storedTitle);
    }

    TrigramIndex index;
    for (auto& [trigram, papers] : byName) {
        sortAndDrop(papers);
        index.m_papers[trigram].byAuthorName = std::move(papers);
    }
    for (auto& [trigram, papers] : byTitle) {
        sortAndDrop(papers);
        index.m_papers[trigram].byTitle = std::move(papers);
    }
    return index;
}

} // namespace builder
