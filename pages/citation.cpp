#include "pages/citation.h"

#include "widgets/textfold.h"

#include <QStringConverter>
#include <QStringList>

namespace pages {
namespace {

// Stored names are upper case; these words stay lower case among the given names.
bool isParticle(const QString& word)
{
    static const QStringList particles{QStringLiteral("da"), QStringLiteral("de"), QStringLiteral("do"),
                                       QStringLiteral("dos"), QStringLiteral("das"), QStringLiteral("e")};
    return particles.contains(word.toLower());
}

// Written with the surname they follow ("ROCHA FILHO").
bool isGenerationalSuffix(const QString& word)
{
    static const QStringList suffixes{QStringLiteral("FILHO"), QStringLiteral("FILHA"), QStringLiteral("NETO"),
                                      QStringLiteral("NETA"), QStringLiteral("SOBRINHO"), QStringLiteral("SOBRINHA"),
                                      QStringLiteral("JÚNIOR"), QStringLiteral("JUNIOR"), QStringLiteral("JR."),
                                      QStringLiteral("JR")};
    return suffixes.contains(word.toUpper());
}

// "D'ÁVILA" -> "D'Ávila", "ANA-MARIA" -> "Ana-Maria".
QString titleCase(const QString& word)
{
    QString result = word.toLower();
    bool startsPart = true;
    for (QChar& character : result) {
        if (startsPart && character.isLetter())
            character = character.toUpper();
        startsPart = character == QLatin1Char('\'') || character == QChar(0x2019) || character == QLatin1Char('-');
    }
    return result;
}

QString titleCaseWords(const QStringList& words, bool particlesInLowerCase)
{
    QStringList result;
    for (const QString& word : words)
        result << (particlesInLowerCase && isParticle(word) ? word.toLower() : titleCase(word));
    return result.join(QLatin1Char(' '));
}

struct PersonName {
    QStringList surname; // stored words: the last one, with a generational suffix before it
    QStringList given;
};

PersonName personName(const QString& storedName)
{
    QStringList words = storedName.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const qsizetype surnameWords = words.size() >= 3 && isGenerationalSuffix(words.back()) ? 2 : 1;
    PersonName name;
    name.surname = words.mid(std::max<qsizetype>(0, words.size() - surnameWords));
    name.given = words.first(words.size() - name.surname.size());
    return name;
}

// "SURNAME, Given names", the surname in upper case (ABNT) or in title case (BibTeX, RIS).
QString invertedName(const QString& storedName, bool upperCaseSurname)
{
    const PersonName name = personName(storedName);
    const QString surname = upperCaseSurname ? name.surname.join(QLatin1Char(' ')).toUpper()
                                             : titleCaseWords(name.surname, false);
    if (name.given.isEmpty())
        return surname;
    return surname + QStringLiteral(", ") + titleCaseWords(name.given, true);
}

struct AuthorList {
    QStringList names; // stored names
    bool cut = false;  // the stored text ended in "et al.": there were more
};

AuthorList authorList(const QString& storedAuthors)
{
    AuthorList list;
    for (QString name : storedAuthors.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        name = name.simplified();
        if (name.endsWith(QStringLiteral("et al."), Qt::CaseInsensitive)) {
            list.cut = true;
            name.chop(6);
            name = name.simplified();
        }
        if (!name.isEmpty())
            list.names << name;
    }
    return list;
}

bool endsSentence(const QString& text)
{
    return text.endsWith(QLatin1Char('.')) || text.endsWith(QLatin1Char('?')) || text.endsWith(QLatin1Char('!'));
}

// Joins a reference's parts with ". ", except after a part that already ends a sentence.
QString sentences(const QStringList& parts)
{
    QString text;
    for (const QString& part : parts) {
        if (part.isEmpty())
            continue;
        if (!text.isEmpty())
            text += endsSentence(text) ? QStringLiteral(" ") : QStringLiteral(". ");
        text += part;
    }
    return endsSentence(text) ? text : text + QLatin1Char('.');
}

QString joined(const QStringList& parts, const QString& separator)
{
    QStringList present;
    for (const QString& part : parts)
        if (!part.isEmpty())
            present << part;
    return present.join(separator);
}

// "Anais do 7º Congresso ...": the proceedings' own title, for BibTeX and RIS.
QString proceedingsTitle(const CitedEvent& event)
{
    const bool ordinal = !event.edition.isEmpty() &&
                         std::all_of(event.edition.begin(), event.edition.end(), [](QChar c) { return c.isDigit(); });
    const QString edition = ordinal ? event.edition + QChar(0x00BA) : event.edition;
    return joined({QStringLiteral("Anais do"), edition, event.name}, QStringLiteral(" "));
}

// A BibTeX field's text, which BibTeX reads back as written and LaTeX prints as written: its
// special characters as LaTeX commands and, where asked, each capital in braces so that styles
// keep it. BibTeX counts every brace, a backslash before one or not: a lone one is spelled out.
QString bibtexText(const QString& text, bool protectCapitals)
{
    QString result;
    for (const QChar character : text) {
        if (QStringLiteral("&%$#_").contains(character))
            result += QLatin1Char('\\') + character;
        else if (character == QLatin1Char('{'))
            result += QStringLiteral("\\textbraceleft{}");
        else if (character == QLatin1Char('}'))
            result += QStringLiteral("\\textbraceright{}");
        else if (character == QLatin1Char('\\'))
            result += QStringLiteral("\\textbackslash{}");
        else if (character == QLatin1Char('^'))
            result += QStringLiteral("\\textasciicircum{}");
        else if (character == QLatin1Char('~'))
            result += QStringLiteral("\\textasciitilde{}");
        else if (protectCapitals && character.isUpper())
            result += QLatin1Char('{') + character + QLatin1Char('}');
        else
            result += character;
    }
    return result;
}

// An author as BibTeX reads names, "Surname, Given names": a word that BibTeX would take for
// the end of a name ("and", in any case) or for a part of one (a comma) in braces.
QString bibtexName(const QString& storedName)
{
    const PersonName name = personName(storedName);
    const auto words = [](const QStringList& stored, bool particlesInLowerCase) {
        QStringList written;
        for (const QString& word : titleCaseWords(stored, particlesInLowerCase).split(QLatin1Char(' '))) {
            const QString text = bibtexText(word, false);
            const bool separator = word.compare(QLatin1String("and"), Qt::CaseInsensitive) == 0 ||
                                   word.contains(QLatin1Char(','));
            written << (separator ? QLatin1Char('{') + text + QLatin1Char('}') : text);
        }
        return written.join(QLatin1Char(' '));
    };
    const QString surname = words(name.surname, false);
    return name.given.isEmpty() ? surname : surname + QStringLiteral(", ") + words(name.given, true);
}

QString bibtexKey(const AuthorList& authors, const CitedPaper& paper, const CitedEvent& event)
{
    QString surname;
    if (!authors.names.isEmpty())
        for (const QChar character : widgets::foldedForSearch(personName(authors.names.front()).surname.join(QString())))
            if (character >= QLatin1Char('a') && character <= QLatin1Char('z'))
                surname += character;
    return (surname.isEmpty() ? QStringLiteral("trabalho") : surname) + event.year + QLatin1Char('-') + paper.id;
}

} // namespace

std::optional<CitedEvent> citedEvent(const EventIdentity& identity)
{
    bool valid = true;
    const auto text = [&valid](const std::string& bytes) {
        // Stateless: a character cut short at a text's end is an error, not the start of the next text.
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString decoded = decoder(QByteArrayView(bytes));
        valid = valid && !decoder.hasError();
        return decoded;
    };
    CitedEvent event{text(identity.name), text(identity.edition), text(identity.city), text(identity.year),
                     text(identity.isbn)};
    if (!valid)
        return std::nullopt;
    return event;
}

QString abntName(const QString& storedName)
{
    return invertedName(storedName, true);
}

QString citedTitle(const QString& storedTitle)
{
    QString title = storedTitle.simplified().toLower();
    for (QChar& character : title) {
        if (character.isLetterOrNumber()) {
            character = character.toUpper();
            break;
        }
    }
    return title;
}

QString citedTitle(const CitedPaper& paper)
{
    return paper.writtenTitle.isEmpty() ? citedTitle(paper.title) : paper.writtenTitle.simplified();
}

QString abntReference(const CitedPaper& paper, const CitedEvent& event)
{
    const AuthorList authors = authorList(paper.authors);
    QString names;
    if (authors.names.size() > 3 || (authors.cut && !authors.names.isEmpty())) {
        names = abntName(authors.names.front()) + QStringLiteral(" et al.");
    } else {
        QStringList inverted;
        for (const QString& name : authors.names)
            inverted << abntName(name);
        names = inverted.join(QStringLiteral("; "));
    }
    QString title = citedTitle(paper);
    if (names.isEmpty()) { // the entry is the title, its first word in capitals
        const qsizetype space = title.indexOf(QLatin1Char(' '));
        const qsizetype firstWord = space < 0 ? title.size() : space;
        title = title.left(firstWord).toUpper() + title.mid(firstWord);
    }
    const QString edition = event.edition.isEmpty() ? QString() : event.edition + QLatin1Char('.');
    const QString meeting = QStringLiteral("In: ") +
                            joined({event.name.toUpper(), edition, event.year, event.city}, QStringLiteral(", "));
    // Where and when the proceedings came out: unknown ones as ABNT marks them.
    const QString imprint = (event.city.isEmpty() ? QStringLiteral("[S. l.]") : event.city) + QStringLiteral(": ") +
                            (event.year.isEmpty() ? QStringLiteral("[s. d.]") : event.year);
    return sentences({names, title, meeting, QStringLiteral("Anais [...]"), imprint});
}

QString bibtexReference(const CitedPaper& paper, const CitedEvent& event)
{
    const AuthorList authors = authorList(paper.authors);
    QStringList names;
    for (const QString& name : authors.names)
        names << bibtexName(name);
    if (authors.cut)
        names << QStringLiteral("others");
    QString entry = QStringLiteral("@inproceedings{") + bibtexKey(authors, paper, event) + QStringLiteral(",\n");
    const auto field = [&entry](const char* name, const QString& value) {
        if (!value.isEmpty())
            entry += QStringLiteral("  %1 = {%2},\n").arg(QLatin1String(name), value);
    };
    field("author", names.join(QStringLiteral(" and ")));
    field("title", bibtexText(citedTitle(paper), true));
    field("booktitle", bibtexText(proceedingsTitle(event), true));
    field("address", bibtexText(event.city, false));
    field("year", bibtexText(event.year, false));
    field("isbn", bibtexText(event.isbn, false));
    return entry + QStringLiteral("}\n");
}

QString risReference(const CitedPaper& paper, const CitedEvent& event)
{
    QString record;
    const auto tag = [&record](const char* name, const QString& value) {
        if (!value.isEmpty())
            record += QStringLiteral("%1  - %2\r\n").arg(QLatin1String(name), value);
    };
    tag("TY", QStringLiteral("CPAPER"));
    for (const QString& name : authorList(paper.authors).names)
        tag("AU", invertedName(name, false));
    tag("TI", citedTitle(paper));
    tag("T2", proceedingsTitle(event));
    tag("CY", event.city);
    tag("PY", event.year);
    tag("SN", event.isbn);
    return record + QStringLiteral("ER  - \r\n");
}

} // namespace pages
