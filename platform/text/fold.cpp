#include "text/fold.h"

#include <array>

namespace text {
namespace {

constexpr char32_t kInvalid = 0xFFFD;

// Decodes the code point at `at`, moving past it; a byte that starts no valid sequence is
// kInvalid and moves one byte.
char32_t decode(std::string_view utf8, std::size_t& at)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(utf8[i]); };
    const unsigned char lead = byte(at);
    int length = 0;
    char32_t code = 0;
    if (lead < 0x80) {
        ++at;
        return lead;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
    } else {
        ++at;
        return kInvalid;
    }
    if (at + static_cast<std::size_t>(length) > utf8.size()) {
        ++at;
        return kInvalid;
    }
    for (int i = 1; i < length; ++i) {
        const unsigned char next = byte(at + static_cast<std::size_t>(i));
        if ((next & 0xC0) != 0x80) {
            ++at;
            return kInvalid;
        }
        code = (code << 6) | (next & 0x3F);
    }
    // Overlong forms, surrogates and code points past Unicode are not characters.
    constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kSmallest[length] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) {
        ++at;
        return kInvalid;
    }
    at += static_cast<std::size_t>(length);
    return code;
}

// U+00C0 to U+00FF: capitals, then small letters; "" for the two signs (× and ÷) among them.
constexpr std::array<const char*, 32> kLatin1Letters = {
    "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i", "i",
    "d", "n", "o", "o", "o", "o", "o", "",  "o", "u", "u", "u", "u", "y", "th", "ss",
};

// U+0100 to U+017F, one letter each; '*' marks the two spelt with two (Ĳ ĳ ij, Œ œ oe).
constexpr std::string_view kLatinExtendedA = "aaaaaaccccccccdd"
                                             "ddeeeeeeeeeegggg"
                                             "gggghhhhiiiiiiii"
                                             "ii**jjkkklllllll"
                                             "lllnnnnnnnnnoooo"
                                             "oo**rrrrrrssssss"
                                             "ssttttttuuuuuuuu"
                                             "uuuuwwyyyzzzzzzs";

enum class Kind { Separator, Mark, Letters };

struct Spelling {
    Kind kind = Kind::Separator;
    std::string_view letters;
};

Spelling spell(char32_t c)
{
    static constexpr std::string_view kAscii = "abcdefghijklmnopqrstuvwxyz0123456789";
    if (c >= 'a' && c <= 'z')
        return {Kind::Letters, kAscii.substr(c - 'a', 1)};
    if (c >= 'A' && c <= 'Z')
        return {Kind::Letters, kAscii.substr(c - 'A', 1)};
    if (c >= '0' && c <= '9')
        return {Kind::Letters, kAscii.substr(26 + (c - '0'), 1)};
    if (c >= 0xC0 && c <= 0xFF) {
        const std::string_view letters = kLatin1Letters[(c - 0xC0) % 32];
        if (c == 0xFF)
            return {Kind::Letters, "y"};
        return letters.empty() ? Spelling{} : Spelling{Kind::Letters, letters};
    }
    if (c >= 0x100 && c <= 0x17F) {
        const std::size_t index = c - 0x100;
        if (kLatinExtendedA[index] == '*')
            return {Kind::Letters, c < 0x150 ? "ij" : "oe"};
        return {Kind::Letters, kLatinExtendedA.substr(index, 1)};
    }
    if (c >= 0x300 && c <= 0x36F) // combining accents
        return {Kind::Mark, {}};
    switch (c) {
    case 0xAA: return {Kind::Letters, "a"}; // ª
    case 0xBA: return {Kind::Letters, "o"}; // º
    case 0xB9: return {Kind::Letters, "1"};
    case 0xB2: return {Kind::Letters, "2"};
    case 0xB3: return {Kind::Letters, "3"};
    case 0x192: return {Kind::Letters, "f"}; // ƒ
    default: return {};
    }
}

void addWord(std::vector<std::string>& words, std::string& word)
{
    if (word.empty())
        return;
    if (word.size() > kWordLength)
        word.resize(kWordLength);
    words.push_back(std::move(word));
    word.clear();
}

bool isOpeningQuote(char32_t c)
{
    return c == '"' || c == 0x201C || c == 0x201E;
}

bool isClosingQuote(char32_t c)
{
    return c == '"' || c == 0x201D;
}

bool isSpace(char32_t c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == 0xA0;
}

} // namespace

std::vector<std::string> foldedWords(std::string_view utf8)
{
    std::vector<std::string> words;
    std::string word;
    for (std::size_t at = 0; at < utf8.size();) {
        const auto spelling = spell(decode(utf8, at));
        switch (spelling.kind) {
        case Kind::Letters: word += spelling.letters; break;
        case Kind::Mark: break;
        case Kind::Separator: addWord(words, word); break;
        }
    }
    addWord(words, word);
    return words;
}

std::vector<Phrase> searchTerms(std::string_view utf8)
{
    std::vector<Phrase> terms;
    const auto addTerm = [&](std::size_t from, std::size_t to) {
        auto words = foldedWords(utf8.substr(from, to - from));
        if (!words.empty())
            terms.push_back(std::move(words));
    };
    std::size_t start = 0;
    bool quoted = false;
    for (std::size_t at = 0; at < utf8.size();) {
        const std::size_t here = at;
        const char32_t c = decode(utf8, at);
        if (quoted ? isClosingQuote(c) : isOpeningQuote(c) || isSpace(c)) {
            addTerm(start, here);
            start = at;
            if (!isSpace(c))
                quoted = !quoted;
        }
    }
    addTerm(start, utf8.size());
    return terms;
}

} // namespace text
