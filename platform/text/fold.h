#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace text {

// The longest word the index holds. Longer words are cut to it, in the index and in what a
// visitor types alike, so they still find each other.
inline constexpr std::size_t kWordLength = 30;

// The words of a UTF-8 text, folded: accents dropped, lower case, the Latin letters beyond
// ASCII spelt in ASCII ("ß" ss, "æ" ae, "œ" oe, "ø" o, "ª" a, "²" 2). A word is a run of letters
// and digits; anything else ends it, apostrophes and hyphens included, so "D'ÁVILA" is the two
// words "d" and "avila". Combining accents (text typed decomposed) belong to their letter.
// Characters with no such spelling and bytes that are not UTF-8 end a word as well.
std::vector<std::string> foldedWords(std::string_view utf8);

// What a visitor types into the free search: every term must match a paper. A term is a
// phrase, its words in order and side by side; each word matches the words that begin with
// it. Text in double quotes ("..." or “...”) is one term; elsewhere each run of characters
// between spaces is one ("sant'anna" must find the two words side by side). Terms without
// words are dropped.
using Phrase = std::vector<std::string>;
std::vector<Phrase> searchTerms(std::string_view utf8);

} // namespace text
