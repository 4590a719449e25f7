#include "text/fold.h"

#include <QList>
#include <QString>
#include <QTextBoundaryFinder>

#include <optional>
#include <unordered_map>

namespace text {
namespace {

// The scripts whose marks are accents to read past; Common and Inherited hold the signs,
// digits and combining marks they share.
bool dropsMarks(QChar::Script script)
{
    switch (script) {
    case QChar::Script_Latin:
    case QChar::Script_Greek:
    case QChar::Script_Cyrillic:
    case QChar::Script_Common:
    case QChar::Script_Inherited: return true;
    default: return false;
    }
}

// The scripts whose words are written without spaces between them.
bool writtenWithoutSpaces(QChar::Script script)
{
    switch (script) {
    case QChar::Script_Han:
    case QChar::Script_Hiragana:
    case QChar::Script_Katakana:
    case QChar::Script_Thai:
    case QChar::Script_Lao:
    case QChar::Script_Khmer:
    case QChar::Script_Myanmar: return true;
    default: return false;
    }
}

bool isMark(char32_t c)
{
    const auto category = QChar::category(c);
    return category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining
           || category == QChar::Mark_Enclosing;
}

bool isWordCharacter(char32_t c)
{
    return QChar::isLetterOrNumber(c) || isMark(c);
}

// The Latin letters that no decomposition takes to a plain one, in their folded (lower) case.
QStringView plainSpelling(char32_t c)
{
    switch (c) {
    case U'ß': return u"ss";
    case U'æ': return u"ae";
    case U'œ': return u"oe";
    case U'ĳ': return u"ij";
    case U'þ': return u"th";
    case U'ø': return u"o";
    case U'ł': case U'ŀ': return u"l";
    case U'đ': case U'ð': return u"d";
    case U'ħ': return u"h";
    case U'ı': return u"i";
    case U'ŧ': return u"t";
    case U'ĸ': return u"k";
    case U'ŋ': return u"n";
    case U'ƒ': return u"f";
    default: return {};
    }
}

// What one word character that is not a mark adds to a word, the same wherever it stands:
// its folded characters, kEndWord where a part of it ends the word ("½" is 1⁄2), and whether
// the marks that follow it are read past.
constexpr char32_t kEndWord = 0;
struct CharacterFold {
    std::u32string characters;
    bool dropMarks = true;
};

CharacterFold foldCharacter(char32_t c)
{
    CharacterFold fold;
    fold.dropMarks = dropsMarks(QChar::script(c));
    const auto appendFolded = [&fold](const QString& text) {
        for (const char32_t folded : text.toCaseFolded().toUcs4())
            fold.characters += folded;
    };
    if (!fold.dropMarks) {
        appendFolded(QString::fromUcs4(&c, 1));
        return fold;
    }
    const QString plain = QString::fromUcs4(&c, 1).normalized(QString::NormalizationForm_KD);
    for (const char32_t part : plain.toUcs4()) {
        if (isMark(part))
            continue;
        if (!QChar::isLetterOrNumber(part)) {
            fold.characters += kEndWord;
            continue;
        }
        const QString folded = QString::fromUcs4(&part, 1).toCaseFolded();
        const QStringView spelt = folded.size() == 1 ? plainSpelling(folded.front().unicode()) : QStringView();
        appendFolded(spelt.isEmpty() ? folded : spelt.toString());
    }
    return fold;
}

// The folds of the characters met so far: a text repeats few of them, and Qt's normalisation
// and case tables are slow to ask one character at a time. One per thread, as the viewer may
// fold off its window's thread.
const CharacterFold& cachedFold(char32_t c)
{
    thread_local std::unordered_map<char32_t, CharacterFold> folds;
    auto found = folds.find(c);
    if (found == folds.end())
        found = folds.emplace(c, foldCharacter(c)).first;
    return found->second;
}

class Folder {
public:
    explicit Folder(std::vector<std::string>& words) : m_words(words) {}

    // One character of a word; anything else ends the word.
    void add(char32_t c)
    {
        if (c < 0x80) { // most text: its fold is its lower case
            const bool upper = c >= 'A' && c <= 'Z';
            if (!upper && !(c >= 'a' && c <= 'z') && !(c >= '0' && c <= '9')) {
                endWord();
                return;
            }
            append(upper ? c - 'A' + 'a' : c);
            m_dropMarks = true;
            return;
        }
        if (!isWordCharacter(c)) {
            endWord();
            return;
        }
        if (isMark(c)) {
            if (!m_dropMarks)
                append(c);
            return;
        }
        const CharacterFold& fold = cachedFold(c);
        m_dropMarks = fold.dropMarks;
        for (const char32_t folded : fold.characters) {
            if (folded == kEndWord)
                endWord();
            else
                append(folded);
        }
    }

    void endWord()
    {
        if (!m_word.empty())
            m_words.push_back(m_word);
        m_word.clear();
        m_length = 0;
    }

private:
    // In UTF-8, as the index stores it.
    void append(char32_t c)
    {
        if (m_length == kWordLength)
            return;
        if (c < 0x80) {
            m_word += static_cast<char>(c);
        } else if (c < 0x800) {
            m_word += static_cast<char>(0xC0 | (c >> 6));
            m_word += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            m_word += static_cast<char>(0xE0 | (c >> 12));
            m_word += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            m_word += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            m_word += static_cast<char>(0xF0 | (c >> 18));
            m_word += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            m_word += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            m_word += static_cast<char>(0x80 | (c & 0x3F));
        }
        ++m_length;
    }

    std::vector<std::string>& m_words;
    std::string m_word;
    std::size_t m_length = 0;
    bool m_dropMarks = true;
};

bool isOpeningQuote(char32_t c)
{
    return c == '"' || c == 0x201C || c == 0x201E;
}

bool isClosingQuote(char32_t c)
{
    return c == '"' || c == 0x201D;
}

} // namespace

std::vector<std::string> foldedWords(std::string_view utf8)
{
    const QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    std::vector<std::string> words;
    Folder folder(words);
    std::optional<QTextBoundaryFinder> boundaries; // made where first needed: it reads the whole text
    bool spaceless = false;
    for (qsizetype at = 0; at < text.size();) {
        const bool pair = text.at(at).isHighSurrogate() && at + 1 < text.size() && text.at(at + 1).isLowSurrogate();
        const char32_t c = pair ? QChar::surrogateToUcs4(text.at(at), text.at(at + 1)) : text.at(at).unicode();
        // Where words are not spaced, the boundaries are all there is to go by; elsewhere they
        // would part "m²" and "1ª", which a reader sees as one.
        const bool here = writtenWithoutSpaces(QChar::script(c));
        if (here || spaceless) {
            if (!boundaries)
                boundaries.emplace(QTextBoundaryFinder::Word, text);
            boundaries->setPosition(at);
            if (boundaries->isAtBoundary())
                folder.endWord();
        }
        if (!isMark(c))
            spaceless = here;
        folder.add(c);
        at += pair ? 2 : 1;
    }
    folder.endWord();
    return words;
}

std::vector<Phrase> searchTerms(std::string_view utf8)
{
    const std::u32string typed = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())).toStdU32String();
    std::vector<Phrase> terms;
    const auto addTerm = [&](std::size_t from, std::size_t to) {
        auto words = foldedWords(QString::fromStdU32String(typed.substr(from, to - from)).toStdString());
        if (!words.empty())
            terms.push_back(std::move(words));
    };
    std::size_t start = 0;
    bool quoted = false;
    for (std::size_t at = 0; at < typed.size(); ++at) {
        const char32_t c = typed[at];
        const bool space = QChar::isSpace(c);
        if (quoted ? isClosingQuote(c) : isOpeningQuote(c) || space) {
            addTerm(start, at);
            start = at + 1;
            if (!space)
                quoted = !quoted;
        }
    }
    addTerm(start, typed.size());
    return terms;
}

} // namespace text
