#pragma once

#include "text/fold.h"
#include "text/word_postings.h"

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace dataset {
class Query;
}

namespace pages {

// The free search's index as the database holds it: each distinct word with its places
// (text/word_postings.h), and the papers a search may show in the order of their titles. The
// words that begin with each typed word are read through the dictionary's key and intersected
// here, term by term.
class WordLookup {
public:
    // `words` reads the words that begin with :PALAVRA; `titleOrder` numbers the papers, read
    // once here.
    WordLookup(dataset::Query& words, dataset::Query& titleOrder);

    // The papers where every term matches, best first: each term weighs by the best field it
    // matches in (text::fieldWeight), then by title.
    std::vector<int> rankedPapers(const std::vector<text::Phrase>& terms);
    int count(const std::vector<text::Phrase>& terms);
    // The terms whose best match in `paper` is in `field`.
    std::vector<text::Phrase> termsBestIn(text::WordField field, const std::vector<text::Phrase>& terms, int paper);

private:
    struct Word {
        std::string word;
        std::string places; // packed
    };
    using Words = std::shared_ptr<const std::vector<Word>>;

    // Each paper's rank in the title order: its terms' weights added up, or -1 where a term misses.
    std::vector<int> weights(const std::vector<text::Phrase>& terms);
    // The best field of each paper, by title rank, where the term matches; End where it does not.
    std::vector<text::WordField> bestFields(const text::Phrase& phrase, std::map<std::string, Words>& looked);
    // The places of the words that begin with `prefix`, each paper given as its title rank.
    std::vector<text::Occurrence> places(const std::string& prefix, std::map<std::string, Words>& looked);
    // The words that begin with `prefix`, read once for one search.
    const std::vector<Word>& wordsOf(const std::string& prefix, std::map<std::string, Words>& looked);
    Words wordsStartingWith(const std::string& prefix);
    int rankOf(int paper) const; // -1 for a paper no search shows

    dataset::Query& m_words;
    std::vector<int> m_paperOfRank;
    // A paper's title rank by its number: a table when the numbers are few, else a hash.
    std::vector<int> m_rankByNumber;
    std::unordered_map<int, int> m_rankOfPaper;
    // The words each typed word of the last search began: the next keystroke mostly lengthens
    // one, and finds its words among them.
    std::map<std::string, Words> m_lastLooked;
};

} // namespace pages
