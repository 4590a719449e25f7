#pragma once

#include "builder/event/event.h"

#include <string>
#include <string_view>
#include <vector>

namespace builder {

// The free search's index (PALAVRAS_TRABALHO): one row per word of each shown paper, folded as
// the viewer folds what visitors type (text/fold.h), with the field it is in and its place
// there. The viewer ranks a match by the field, the lowest number first. The full paper's words
// follow one another from its first page to its last.
enum class WordField { Title = 1, Authors = 2, Keywords = 3, Category = 4, Abstract = 5, FullText = 6 };

struct IndexedWord {
    int paperId = 0;
    WordField field = WordField::Title;
    int position = 0;
    std::string word;
};

// Adds the words of `utf8`, numbered from `firstPosition`; returns the position after the last.
int appendWords(std::vector<IndexedWord>& rows, int paperId, WordField field, std::string_view utf8,
                int firstPosition = 0);

// Every row of the index of `event`: its shown papers' titles, authors (a gap between two
// names, so that no phrase runs from one into the next), keywords, categories, abstracts and
// full papers.
std::vector<IndexedWord> indexedWords(const Event& event);

} // namespace builder
