#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace dataset {
class Query;
}

namespace pages {

// The trigram index (text/trigrams.h) as the search by author and title reads it: the papers
// that can match what the visitor typed, so that the search's own condition runs on them alone.
class TrigramLookup {
public:
    // Each query reads the papers of the trigram :TRIGRAMA, by authors' names or by title;
    // `papers`: how many a search may show, where known.
    TrigramLookup(dataset::Query& byAuthorName, dataset::Query& byTitle, std::optional<int> papers);

    enum class Text { AuthorNames, Title };
    // The papers, sorted, whose `text` holds every trigram of `typed` between its wildcards
    // (every paper that LIKE "%typed%" can find, and some more); nothing when the index cannot
    // narrow the search to a few papers: no piece of `typed` is three characters long, or more
    // papers than mostPapers() hold them, or the index is damaged.
    std::optional<std::vector<int>> fewPapers(Text text, std::string_view typed);

    // Beyond this many papers the engine does better alone: each paper of the list costs it about
    // as much as reading forty papers' names, and a long list more still. One paper in 64 of
    // those a search may show, within kFewestPapers and kMostPapers.
    std::size_t mostPapers() const noexcept { return m_mostPapers; }
    static constexpr std::size_t kMostPapers = 256;
    static constexpr std::size_t kFewestPapers = 16; // for any event, however small

private:
    // The papers of one trigram; nothing when its row is damaged.
    std::optional<std::vector<int>> papersOf(dataset::Query& query, std::string_view trigram);

    dataset::Query& m_byAuthorName;
    dataset::Query& m_byTitle;
    std::size_t m_mostPapers;
};

} // namespace pages
