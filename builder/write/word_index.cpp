#include "builder/write/word_index.h"

#include "text/fold.h"

namespace builder {

using text::WordField;

int WordIndex::add(int paperId, WordField field, std::string_view utf8, int firstPosition)
{
    int position = firstPosition;
    for (auto& word : text::foldedWords(utf8)) {
        auto places = m_places.find(word);
        if (places == m_places.end())
            places = m_places.emplace(std::move(word), std::vector<text::Occurrence>{}).first;
        places->second.push_back({paperId, field, position++});
    }
    return position;
}

WordIndex wordIndex(const Event& event)
{
    std::map<int, const std::string*> authorNames;
    for (const auto& author : event.authors)
        authorNames[author.id] = &author.name;
    std::map<int, const std::string*> categoryNames;
    for (const auto& category : event.categories)
        categoryNames[category.id] = &category.name;

    WordIndex index;
    for (const auto& paper : event.papers) {
        if (!paper.shown)
            continue;
        index.add(paper.id, WordField::Title, paper.title);
        int position = 0;
        for (const int author : paper.authorIds)
            if (const auto name = authorNames.find(author); name != authorNames.end())
                position = index.add(paper.id, WordField::Authors, *name->second, position) + 1;
        index.add(paper.id, WordField::Keywords, paper.keywords);
        if (const auto category = categoryNames.find(paper.categoryId); category != categoryNames.end())
            index.add(paper.id, WordField::Category, *category->second);
        index.add(paper.id, WordField::Abstract, paper.abstract);
        if (paper.fullPaper) {
            int fullTextPosition = 0; // from the first page to the last, one run of words
            for (const auto& page : paper.fullPaper->pageTexts)
                fullTextPosition = index.add(paper.id, WordField::FullText, page, fullTextPosition);
        }
    }
    return index;
}

} // namespace builder
