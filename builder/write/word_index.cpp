/*
 * Builds the word index by splitting the papers into parts, indexing each separately and merging
 * the results into the first. PaperIndexer is shared by the parts and only read, while each part
 * writes to an index of its own, so no lock is needed. A stop request from outside and a failure
 * in one part both end up in the same stop source, which each part checks before a paper.
 * WordIndexInMaking runs all this in the background; the event must outlive it.
 */
#include "builder/write/word_index.h"

#include "builder/event/in_parts.h"
#include "text/fold.h"

#include <future>

namespace builder {

using text::WordField;

int WordIndex::add(int paperId, WordField field, std::string_view utf8, int firstPosition)
{
    int position = firstPosition;
    for (auto& word : text::foldedWords(utf8))
        m_places[std::move(word)].push_back({paperId, field, position++});
    return position;
}

void WordIndex::merge(WordIndex&& other)
{
    for (auto& [word, places] : other.m_places) {
        auto& into = m_places[word];
        // A word new to this index takes over the whole list without copying. Appended lists may
        // leave the places unsorted, which forEachWord() puts right.
        if (into.empty())
            into = std::move(places);
        else
            into.insert(into.end(), places.begin(), places.end());
    }
    other.m_places.clear();
}

namespace {

class PaperIndexer {
public:
    explicit PaperIndexer(const Event& event)
    {
        for (const auto& author : event.authors)
            m_authorNames[author.id] = &author.name;
        for (const auto& category : event.categories)
            m_categoryNames[category.id] = &category.name;
    }

    void add(WordIndex& index, const Paper& paper) const
    {
        if (!paper.shown)
            return;
        index.add(paper.id, WordField::Title, paper.title);
        int position = 0;
        // The extra 1 makes the gap between names: a two-word name takes positions 0 and 1, and
        // the next one starts at 3.
        for (const int author : paper.authorIds)
            if (const auto name = m_authorNames.find(author); name != m_authorNames.end())
                position = index.add(paper.id, WordField::Authors, *name->second, position) + 1;
        index.add(paper.id, WordField::Keywords, paper.keywords);
        if (const auto category = m_categoryNames.find(paper.categoryId); category != m_categoryNames.end())
            index.add(paper.id, WordField::Category, *category->second);
        index.add(paper.id, WordField::Abstract, paper.abstract);
        if (paper.fullPaper) {
            int fullTextPosition = 0; // from the first page to the last, one run of words
            for (const auto& page : paper.fullPaper->pageTexts)
                fullTextPosition = index.add(paper.id, WordField::FullText, page, fullTextPosition);
        }
    }

private:
    std::unordered_map<int, const std::string*> m_authorNames;
    std::unordered_map<int, const std::string*> m_categoryNames;
};

} // namespace

WordIndex wordIndex(const Event& event, std::stop_token stop)
{
    const PaperIndexer indexer(event);
    // One part that fails ends the others too, at their next paper.
    std::stop_source ended;
    const std::stop_callback endWithStop(stop, [&ended] { ended.request_stop(); });
    const auto indexOf = [&](std::size_t from, std::size_t to) {
        WordIndex index;
        try {
            for (std::size_t i = from; i < to && !ended.stop_requested(); ++i)
                indexer.add(index, event.papers[i]);
        } catch (...) {
            // Ends the other parts early; the rethrown exception still reaches the caller through
            // inParts().
            ended.request_stop();
            throw;
        }
        return index;
    };
    constexpr std::size_t papersPerPart = 4000;
    auto parts = inParts(event.papers.size(), papersPerPart, indexOf);
    // Relies on at least one part coming back, even for an event without papers.
    WordIndex index = std::move(parts.front());
    for (std::size_t part = 1; part < parts.size(); ++part)
        index.merge(std::move(parts[part]));
    return index;
}

WordIndexInMaking::WordIndexInMaking(const Event& event)
    : m_making(std::async(std::launch::async, [&event, stop = m_stop.get_token()] { return wordIndex(event, stop); }))
{
}

WordIndexInMaking::~WordIndexInMaking()
{
    // The stop comes before the wait, which would otherwise last for the whole indexing. The wait
    // itself is needed because the task still reads the event.
    m_stop.request_stop();
    if (m_making.valid())
        m_making.wait();
}

bool WordIndexInMaking::ready(std::chrono::milliseconds wait)
{
    // After get() the future is no longer valid, so the stored index must be tested first.
    return m_index || m_making.wait_for(wait) == std::future_status::ready;
}

WordIndex& WordIndexInMaking::get()
{
    // A future gives its result only once; keeping it lets get() be called again.
    if (!m_index)
        m_index.emplace(m_making.get());
    return *m_index;
}

} // namespace builder
