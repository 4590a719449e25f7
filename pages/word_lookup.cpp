/*
 * Answers a free search from an index of words, working on vectors indexed by title rank instead
 * of by paper number. The constructor loads the title order; each search then finds the best field
 * per paper for every term, adds up the weights, and turns the surviving ranks back into paper
 * numbers. The words read for a search pass through its steps in a map, which is kept afterwards
 * so that the next search can filter it instead of reading the database.
 */
#include "pages/word_lookup.h"

#include "dataset/query.h"

#include <algorithm>

namespace pages {

using text::Occurrence;
using text::WordField;

WordLookup::WordLookup(dataset::Query& words, dataset::Query& titleOrder) : m_words(words)
{
    titleOrder.close();
    titleOrder.open();
    // The record count covers all papers only once the last row has been fetched.
    titleOrder.last();
    const int papers = titleOrder.recordCount();
    const int idField = titleOrder.fieldIndex("ID_TRA");
    const int rankField = titleOrder.fieldIndex("ORDEM");
    m_paperOfRank.assign(static_cast<std::size_t>(papers), 0);
    m_rankOfPaper.reserve(static_cast<std::size_t>(papers));
    for (int row = 0; row < papers; ++row) {
        const int paper = std::stoi(titleOrder.text(row, idField));
        const int rank = std::stoi(titleOrder.text(row, rankField)) - 1; // numbered from 1
        // The rank becomes an index just below, so one outside 0 to papers - 1 must stop here.
        if (rank < 0 || rank >= papers)
            throw std::runtime_error("the title order of the free search's index is damaged");
        m_paperOfRank[static_cast<std::size_t>(rank)] = paper;
    }
    titleOrder.close();
    // Papers are mostly numbered from 1 on: a table by number then costs one read a place.
    const auto [least, most] = std::minmax_element(m_paperOfRank.begin(), m_paperOfRank.end());
    // The table is used when it needs no more than about four places a paper: with 1000 papers, a
    // highest number of 4003 still gives a table and 4004 gives the hash. Testing papers first
    // keeps the iterators of an empty order from being read.
    if (papers > 0 && *least >= 0 && *most / 4 <= papers) {
        m_rankByNumber.assign(static_cast<std::size_t>(*most) + 1, -1);
        for (int rank = 0; rank < papers; ++rank)
            m_rankByNumber[static_cast<std::size_t>(m_paperOfRank[static_cast<std::size_t>(rank)])] = rank;
    } else {
        m_rankOfPaper.reserve(static_cast<std::size_t>(papers));
        for (int rank = 0; rank < papers; ++rank)
            m_rankOfPaper.emplace(m_paperOfRank[static_cast<std::size_t>(rank)], rank);
    }
}

int WordLookup::rankOf(int paper) const
{
    // Only one of the two structures is filled; an empty table means that the hash holds the
    // ranks, or that there are no papers.
    if (!m_rankByNumber.empty())
        return paper >= 0 && static_cast<std::size_t>(paper) < m_rankByNumber.size()
                   ? m_rankByNumber[static_cast<std::size_t>(paper)]
                   : -1;
    const auto rank = m_rankOfPaper.find(paper);
    return rank == m_rankOfPaper.end() ? -1 : rank->second;
}

WordLookup::Words WordLookup::wordsStartingWith(const std::string& prefix)
{
    // A word of the last search that begins this one holds all its words.
    for (const auto& [before, words] : m_lastLooked) {
        // If "cas" was looked up before, the words for "casa" are filtered from its list without a
        // read. Any earlier prefix that fits will do, since each list is complete for its prefix.
        if (!prefix.starts_with(before))
            continue;
        auto found = std::make_shared<std::vector<Word>>();
        for (const auto& word : *words)
            if (word.word.starts_with(prefix))
                found->push_back(word);
        return found;
    }
    auto found = std::make_shared<std::vector<Word>>();
    m_words.close();
    m_words.setParam("PALAVRA", prefix);
    m_words.open();
    for (; !m_words.eof(); m_words.next())
        found->push_back({m_words.fieldText("PALAVRA"), m_words.fieldText("OCORRENCIAS")});
    m_words.close();
    return found;
}

const std::vector<WordLookup::Word>& WordLookup::wordsOf(const std::string& prefix, std::map<std::string, Words>& looked)
{
    // A new key starts as a null pointer, which means not looked up yet. A prefix without words
    // gets an empty list, not null, so it is not read again. The returned reference lives as long
    // as the map keeps that list.
    auto& words = looked[prefix];
    if (!words)
        words = wordsStartingWith(prefix);
    return *words;
}

std::vector<Occurrence> WordLookup::places(const std::string& prefix, std::map<std::string, Words>& looked)
{
    std::vector<Occurrence> found;
    for (const auto& word : wordsOf(prefix, looked))
        text::unpackOccurrences(word.places, found);
    // Papers by their title rank; papers outside the title order are not shown.
    std::erase_if(found, [this](Occurrence& place) {
        place.paper = rankOf(place.paper);
        return place.paper < 0;
    });
    return found;
}

std::vector<WordField> WordLookup::bestFields(const text::Phrase& phrase, std::map<std::string, Words>& looked)
{
    // End marks no match and must compare greater than every real field, because the smallest
    // field is kept as the best.
    std::vector<WordField> best(m_paperOfRank.size(), WordField::End);
    const auto keepBest = [&](const Occurrence& place) {
        if (const int rank = rankOf(place.paper); rank >= 0)
            best[static_cast<std::size_t>(rank)] = std::min(best[static_cast<std::size_t>(rank)], place.field);
    };
    // These places still carry paper numbers, so keepBest converts them; those from places() below
    // are ranks already.
    if (phrase.size() == 1) { // no positions to match: one word's places at a time
        std::vector<Occurrence> wordPlaces;
        for (const auto& word : wordsOf(phrase.front(), looked)) {
            wordPlaces.clear();
            text::unpackOccurrences(word.places, wordPlaces);
            std::for_each(wordPlaces.begin(), wordPlaces.end(), keepBest);
        }
        return best;
    }
    // The places of the phrase's last word so far where the words before stand just before it.
    auto matched = places(phrase.front(), looked);
    // The merge below walks both lists forward once, so both must be sorted; places() joins the
    // lists of several words and renumbers the papers, which leaves no order to rely on.
    std::sort(matched.begin(), matched.end());
    for (std::size_t word = 1; word < phrase.size() && !matched.empty(); ++word) {
        auto next = places(phrase[word], looked);
        std::sort(next.begin(), next.end());
        std::vector<Occurrence> joined;
        auto before = matched.begin();
        for (const auto& place : next) {
            // A place at position 5 continues the phrase only if the word before matched at
            // position 4 of the same paper and field. The later place is what gets kept, so the
            // next word is looked for at position 6.
            const Occurrence wanted{place.paper, place.field, place.position - 1};
            while (before != matched.end() && *before < wanted)
                ++before;
            if (before != matched.end() && *before == wanted)
                joined.push_back(place);
        }
        matched = std::move(joined);
    }
    for (const auto& place : matched)
        best[static_cast<std::size_t>(place.paper)] = std::min(best[static_cast<std::size_t>(place.paper)], place.field);
    return best;
}

std::vector<int> WordLookup::weights(const std::vector<text::Phrase>& terms)
{
    std::map<std::string, Words> looked;
    // Without terms every paper keeps weight 0 and so counts as found.
    std::vector<int> weight(m_paperOfRank.size(), 0);
    for (const auto& term : terms) {
        const auto best = bestFields(term, looked);
        for (std::size_t rank = 0; rank < weight.size(); ++rank) {
            if (weight[rank] < 0)
                continue;
            // A miss sets -1 for good, as the test above skips that paper for the remaining terms.
            // Weights must not be negative, or a match would read as a miss.
            weight[rank] = best[rank] == WordField::End ? -1 : weight[rank] + text::fieldWeight(best[rank]);
        }
    }
    // Replaced only after the last term, because wordsStartingWith reads the previous search's
    // words during the loop.
    m_lastLooked = std::move(looked);
    return weight;
}

int WordLookup::count(const std::vector<text::Phrase>& terms)
{
    const auto weight = weights(terms);
    // The same test as in rankedPapers, so the number equals the length of its list.
    return static_cast<int>(std::count_if(weight.begin(), weight.end(), [](int w) { return w >= 0; }));
}

std::vector<text::Phrase> WordLookup::termsBestIn(WordField field, const std::vector<text::Phrase>& terms, int paper)
{
    const int rank = rankOf(paper);
    if (rank < 0)
        return {};
    // Copying the map copies pointers, not word lists, and leaves the kept words unchanged by any
    // lookup made here.
    auto looked = m_lastLooked; // the search's own words, mostly
    std::vector<text::Phrase> found;
    for (const auto& term : terms)
        if (bestFields(term, looked)[static_cast<std::size_t>(rank)] == field)
            found.push_back(term);
    return found;
}

std::vector<int> WordLookup::rankedPapers(const std::vector<text::Phrase>& terms)
{
    const auto weight = weights(terms);
    std::vector<int> ranks;
    for (std::size_t rank = 0; rank < weight.size(); ++rank)
        if (weight[rank] >= 0)
            ranks.push_back(static_cast<int>(rank));
    // Title ranks are in order already: a stable sort by weight keeps titles in order within one.
    std::stable_sort(ranks.begin(), ranks.end(), [&weight](int a, int b) {
        // Heavier first: weights 2, 5, 2 at ranks 0, 1, 2 give the order 1, 0, 2.
        return weight[static_cast<std::size_t>(a)] > weight[static_cast<std::size_t>(b)];
    });
    std::vector<int> papers;
    papers.reserve(ranks.size());
    for (const int rank : ranks)
        papers.push_back(m_paperOfRank[static_cast<std::size_t>(rank)]);
    return papers;
}

} // namespace pages
