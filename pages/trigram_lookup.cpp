#include "pages/trigram_lookup.h"

#include "dataset/query.h"
#include "text/trigrams.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>
#include <string>

namespace pages {
namespace {

// A long text needs no more than a few trigrams to leave few papers; each costs a read.
constexpr std::size_t kMostTrigrams = 12;

// At most `most` of `all`, spread from its first to its last.
std::vector<std::string> spread(const std::vector<std::string>& all, std::size_t most)
{
    if (all.size() <= most)
        return all;
    std::vector<std::string> some;
    for (std::size_t i = 0; i < most; ++i)
        some.push_back(all[i * (all.size() - 1) / (most - 1)]);
    return some;
}

} // namespace

TrigramLookup::TrigramLookup(dataset::Query& byAuthorName, dataset::Query& byTitle, std::optional<int> papers)
    : m_byAuthorName(byAuthorName), m_byTitle(byTitle), m_mostPapers(kMostPapers)
{
    if (papers)
        m_mostPapers = std::clamp(static_cast<std::size_t>(std::max(*papers, 0)) / 64, kFewestPapers, kMostPapers);
}

std::optional<std::vector<int>> TrigramLookup::papersOf(dataset::Query& query, std::string_view trigram)
{
    query.close();
    query.setParam("TRIGRAMA", std::string(trigram));
    query.open();
    const auto packed = query.fieldText("TRABALHOS"); // no row: no paper
    query.close();
    try {
        return text::unpackPapers(packed);
    } catch (const std::runtime_error&) {
        return std::nullopt; // a damaged index narrows nothing: the search reads every text
    }
}

std::optional<std::vector<int>> TrigramLookup::fewPapers(Text text, std::string_view typed)
{
    const auto trigrams = spread(text::trigramsMatchesHold(typed), kMostTrigrams);
    if (trigrams.empty())
        return std::nullopt;
    auto& query = text == Text::AuthorNames ? m_byAuthorName : m_byTitle;
    std::optional<std::vector<int>> papers;
    for (const auto& trigram : trigrams) {
        auto holding = papersOf(query, trigram);
        if (!holding)
            return std::nullopt;
        if (!papers) {
            papers = std::move(holding);
        } else {
            std::vector<int> both;
            std::set_intersection(papers->begin(), papers->end(), holding->begin(), holding->end(),
                                  std::back_inserter(both));
            papers = std::move(both);
        }
        if (papers->empty())
            break;
    }
    if (papers->size() > m_mostPapers)
        return std::nullopt;
    return papers;
}

} // namespace pages
