#pragma once

#include "builder/event/event.h"
#include "text/trigrams.h"

#include <map>
#include <string>
#include <vector>

namespace builder {

// The search by author and title's index (text/trigrams.h): for each trigram of the stored
// author names and titles, the papers whose names or title hold it.
class TrigramIndex {
public:
    struct Papers {
        std::vector<int> byAuthorName;
        std::vector<int> byTitle;
    };

    // Each trigram, in order, with its papers packed as the index stores them (empty: none).
    template <typename Visit>
    void forEachTrigram(Visit visit) const
    {
        for (const auto& [trigram, papers] : m_papers)
            visit(trigram, text::packPapers(papers.byAuthorName), text::packPapers(papers.byTitle));
    }
    std::size_t trigramCount() const noexcept { return m_papers.size(); }

private:
    friend TrigramIndex trigramIndex(const Event& event);
    std::map<std::string, Papers, std::less<>> m_papers;
};

// The index of every paper of `event` (a search checks whether it is shown), from the names and
// titles as the database stores them.
TrigramIndex trigramIndex(const Event& event);

} // namespace builder
