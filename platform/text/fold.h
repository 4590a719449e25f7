#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace text {

// The longest word the index holds, in characters. Longer words are cut to it, in the index and
// in what a visitor types alike, so they still find each other.
inline constexpr std::size_t kWordLength = 30;

// The words of a UTF-8 text, folded, in order (a word's place in the list is its position):
// lower case in every script; in Latin, Greek and Cyrillic without accents and other marks, with
// compatibility forms in their plain letters ("ﬁ" fi, "²" 2, "ª" a) and the letters that carry no
// accent to drop spelt in ASCII ("ß" ss, "æ" ae, "ł" l, "ø" o). Words end where Unicode's word
// boundaries put an end, and at anything but a letter, a digit or a mark, apostrophes and hyphens
// included, so "D'ÁVILA" is the two words "d" and "avila". Chinese and Japanese ideographs, which
// have no spaces between words, are one word each, so a name is found as a phrase of them.
// Bytes that are not UTF-8 end a word.
std::vector<std::string> foldedWords(std::string_view utf8);

// What a visitor types into the free search: every term must match a paper. A term is a
// phrase, its words in order and side by side; each word matches the words that begin with
// it. Text in double quotes ("..." or “...”) is one term; elsewhere each run of characters
// between spaces is one ("sant'anna" must find the two words side by side, "胡玮文" its three
// ideographs). Terms without words are dropped.
using Phrase = std::vector<std::string>;
std::vector<Phrase> searchTerms(std::string_view utf8);

} // namespace text
