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
    // Each query reads the papers of the trigram :TRIGRAMA, by authors' names or by title.
    TrigramLookup(dataset::Query& byAuthorName, dataset::Query& byTitle);

    enum class Text { AuthorNames, Title };
    // The papers, sorted, whose `text` holds every trigram of `typed` between its wildcards
    // (every paper that LIKE "%typed%" can find, and some more); nothing when the index cannot
    // narrow the search to a few papers: no piece of `typed` is three characters long, or more
    // papers than kMostPapers hold them, or the index is damaged.
    std::optional<std::vector<int>> fewPapers(Text text, std::string_view typed);

    // Beyond this many papers the engine does better alone: the list of papers costs more than
    // reading every name.
    static constexpr std::size_t kMostPapers = 256;

private:
    // The papers of one trigram; nothing when its row is damaged.
    std::optional<std::vector<int>> papersOf(dataset::Query& query, std::string_view trigram);

    dataset::Query& m_byAuthorName;
    dataset::Query& m_byTitle;
};

} // namespace pages
