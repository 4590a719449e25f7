#pragma once

#include "builder/event/event.h"
#include "text/word_postings.h"

#include <algorithm>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace builder {

// The free search's index: each distinct word of the shown papers, folded as the viewer folds
// what visitors type (text/fold.h), with every place it has (text/word_postings.h).
class WordIndex {
public:
    // Adds the words of `utf8`, numbered from `firstPosition`; returns the position after the last.
    int add(int paperId, text::WordField field, std::string_view utf8, int firstPosition = 0);

    // Each word, in order, with its places packed as the index stores them. Papers may have been
    // added in any order: each word's places are sorted first.
    template <typename Visit>
    void forEachWord(Visit visit)
    {
        for (auto& [word, places] : m_places) {
            std::sort(places.begin(), places.end());
            visit(word, text::packOccurrences(places));
        }
    }
    std::size_t wordCount() const noexcept { return m_places.size(); }

private:
    std::map<std::string, std::vector<text::Occurrence>, std::less<>> m_places;
};

// The index of `event`: its shown papers' titles, authors (a gap between two names, so that no
// phrase runs from one into the next), keywords, categories, abstracts and full papers.
WordIndex wordIndex(const Event& event);

} // namespace builder
