#pragma once

#include "builder/event/event.h"
#include "text/word_postings.h"

#include <algorithm>
#include <chrono>
#include <future>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace builder {

// The free search's index: each distinct word of the shown papers, folded as the viewer folds
// what visitors type (text/fold.h), with every place it has (text/word_postings.h).
class WordIndex {
public:
    // Adds the words of `utf8`, numbered from `firstPosition`; returns the position after the last.
    int add(int paperId, text::WordField field, std::string_view utf8, int firstPosition = 0);

    // Takes every place of `other` into this index.
    void merge(WordIndex&& other);

    // Each word, in order, with its places packed as the index stores them. Papers may have been
    // added in any order: each word's places are sorted first.
    template <typename Visit>
    void forEachWord(Visit visit)
    {
        std::vector<Entry*> words;
        words.reserve(m_places.size());
        for (auto& entry : m_places)
            words.push_back(&entry);
        std::sort(words.begin(), words.end(), [](const Entry* a, const Entry* b) { return a->first < b->first; });
        for (Entry* entry : words) {
            auto& places = entry->second;
            if (!std::is_sorted(places.begin(), places.end()))
                std::sort(places.begin(), places.end());
            visit(entry->first, text::packOccurrences(places));
        }
    }
    std::size_t wordCount() const noexcept { return m_places.size(); }

private:
    using Places = std::unordered_map<std::string, std::vector<text::Occurrence>>;
    using Entry = Places::value_type;
    Places m_places;
};

// The index of `event`: its shown papers' titles, authors (a gap between two names, so that no
// phrase runs from one into the next), keywords, categories, abstracts and full papers. Parts of the papers are read on threads of their own;
// `stop` ends every part at its next paper, and what was made then is incomplete.
WordIndex wordIndex(const Event& event, std::stop_token stop = {});

// wordIndex() made on threads of its own while the build goes on: the engine meanwhile loads
// every other table. Gone before it is done, it stops the
// making at the next paper.
class WordIndexInMaking {
public:
    explicit WordIndexInMaking(const Event& event);
    ~WordIndexInMaking();
    WordIndexInMaking(const WordIndexInMaking&) = delete;
    WordIndexInMaking& operator=(const WordIndexInMaking&) = delete;

    // Waits for the index; throws what making it threw.
    WordIndex& get();
    // Whether get() would return at once, waiting at most `wait` for it.
    bool ready(std::chrono::milliseconds wait);

private:
    std::stop_source m_stop;
    std::future<WordIndex> m_making;
    std::optional<WordIndex> m_index;
};

} // namespace builder
