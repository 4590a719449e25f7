#include "builder/write/word_index.h"

#include "text/fold.h"

#include <map>

namespace builder {

int appendWords(std::vector<IndexedWord>& rows, int paperId, WordField field, std::string_view utf8, int firstPosition)
{
    int position = firstPosition;
    for (auto& word : text::foldedWords(utf8))
        rows.push_back({paperId, field, position++, std::move(word)});
    return position;
}

std::vector<IndexedWord> indexedWords(const Event& event)
{
    std::map<int, const std::string*> authorNames;
    for (const auto& author : event.authors)
        authorNames[author.id] = &author.name;
    std::map<int, const std::string*> categoryNames;
    for (const auto& category : event.categories)
        categoryNames[category.id] = &category.name;

    std::vector<IndexedWord> rows;
    for (const auto& paper : event.papers) {
        if (!paper.shown)
            continue;
        appendWords(rows, paper.id, WordField::Title, paper.title);
        int position = 0;
        for (const int author : paper.authorIds)
            if (const auto name = authorNames.find(author); name != authorNames.end())
                position = appendWords(rows, paper.id, WordField::Authors, *name->second, position) + 1;
        appendWords(rows, paper.id, WordField::Keywords, paper.keywords);
        if (const auto category = categoryNames.find(paper.categoryId); category != categoryNames.end())
            appendWords(rows, paper.id, WordField::Category, *category->second);
        appendWords(rows, paper.id, WordField::Abstract, paper.abstract);
        if (paper.fullPaper) {
            int fullTextPosition = 0;
            for (const auto& page : paper.fullPaper->pageTexts)
                fullTextPosition = appendWords(rows, paper.id, WordField::FullText, page, fullTextPosition);
        }
    }
    return rows;
}

} // namespace builder
