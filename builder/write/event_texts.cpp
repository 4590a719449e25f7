/*
 * Turns the identity's stored strings into the Portuguese phrases that announce an event.
 * eventTexts() gathers them: it splits the name, puts the edition before its first half, and words
 * the dates, the place, the motto and the supporters. Each identity string is read through utf8(),
 * so the patterns and separators further on can count on single spaces and no blank ends. Nothing
 * here reports an error: a value that is absent or doesn't parse gives an empty text, or stays as
 * it was written.
 */
#include "builder/write/event_texts.h"

#include <QDate>
#include <QRegularExpression>

#include <array>
#include <utility>

namespace builder {

namespace {

// simplified() also turns line breaks and runs of blanks into one space, so a value of blanks
// alone counts as empty in the callers' isEmpty() tests.
QString utf8(const std::string& text)
{
    return QString::fromStdString(text).simplified();
}

// Greedy, from the largest value down; the pairs such as 9 and 4 stand in the table so that no
// digit repeats four times below 4000: 14 takes X, then IV. Zero or less gives an empty text.
QString roman(int number)
{
    static constexpr std::array<std::pair<int, const char*>, 13> digits{{{1000, "M"}, {900, "CM"}, {500, "D"},
                                                                         {400, "CD"}, {100, "C"}, {90, "XC"},
                                                                         {50, "L"}, {40, "XL"}, {10, "X"},
                                                                         {9, "IX"}, {5, "V"}, {4, "IV"}, {1, "I"}}};
    QString text;
    for (const auto& [value, digit] : digits)
        for (; number >= value; number -= value)
            text += QLatin1String(digit);
    return text;
}

// "7" in Roman numerals; an edition that is not a number as it was written.
QString editionText(const EventIdentity& identity)
{
    bool isNumber = false;
    // "7" gives VII; "7a" doesn't parse and "0" isn't positive, so both are kept as written.
    const int number = utf8(identity.edition).toInt(&isNumber);
    return isNumber && number > 0 ? roman(number) : utf8(identity.edition);
}

// The date must be valid: an invalid one has month 0, which would index outside the table.
// datesText() checks this first.
QString dateText(const QDate& date, bool withMonth, bool withYear)
{
    static const std::array<const char*, 12> months{"janeiro", "fevereiro", "março", "abril", "maio", "junho",
                                                    "julho", "agosto", "setembro", "outubro", "novembro",
                                                    "dezembro"};
    QString text = QString::number(date.day());
    if (withMonth)
        text += QStringLiteral(" de ") + QString::fromUtf8(months[std::size_t(date.month() - 1)]);
    if (withYear)
        text += QStringLiteral(" de ") + QString::number(date.year());
    return text;
}

// "18 a 21 de outubro de 2011", "30 de setembro a 2 de outubro de 2011", "18 de outubro de 2011".
QString datesText(const EventIdentity& identity)
{
    const QDate first = QDate::fromString(utf8(identity.firstDay), Qt::ISODate);
    QDate last = QDate::fromString(utf8(identity.lastDay), Qt::ISODate);
    if (!first.isValid())
        return QString();
    // A last day that is missing, unreadable, equal to the first or before it leaves a one-day
    // event.
    if (!last.isValid() || last <= first)
        return dateText(first, true, true);
    // The first day drops what it shares with the last. The month counts as shared only within one
    // year, so October 2011 to October 2012 prints month and year on both sides.
    const bool sameYear = first.year() == last.year();
    const bool sameMonth = sameYear && first.month() == last.month();
    return dateText(first, !sameMonth, !sameYear) + QStringLiteral(" a ") + dateText(last, true, true);
}

QString stateName(const QString& code)
{
    static const std::array<std::pair<const char*, const char*>, 27> states{{
        {"AC", "Acre"}, {"AL", "Alagoas"}, {"AP", "Amapá"}, {"AM", "Amazonas"}, {"BA", "Bahia"},
        {"CE", "Ceará"}, {"DF", "Distrito Federal"}, {"ES", "Espírito Santo"}, {"GO", "Goiás"},
        {"MA", "Maranhão"}, {"MT", "Mato Grosso"}, {"MS", "Mato Grosso do Sul"}, {"MG", "Minas Gerais"},
        {"PA", "Pará"}, {"PB", "Paraíba"}, {"PR", "Paraná"}, {"PE", "Pernambuco"}, {"PI", "Piauí"},
        {"RJ", "Rio de Janeiro"}, {"RN", "Rio Grande do Norte"}, {"RS", "Rio Grande do Sul"},
        {"RO", "Rondônia"}, {"RR", "Roraima"}, {"SC", "Santa Catarina"}, {"SP", "São Paulo"},
        {"SE", "Sergipe"}, {"TO", "Tocantins"},
    }};
    for (const auto& [state, name] : states)
        if (code == QLatin1String(state))
            return QString::fromUtf8(name);
    return QString();
}

// "Santa Aurora (RS)" as "Santa Aurora · Rio Grande do Sul" and "Santa Aurora, RS"; any other
// place as written.
std::pair<QString, QString> placeTexts(const EventIdentity& identity)
{
    QString place = utf8(identity.place);
    if (place.isEmpty())
        place = utf8(identity.city);
    // The lazy first group leaves the blanks before the parenthesis out of the town's name.
    static const QRegularExpression withState(QStringLiteral("^(.+?)\\s*\\(([A-Z]{2})\\)$"));
    const QRegularExpressionMatch match = withState.match(place);
    const QString state = match.hasMatch() ? stateName(match.captured(2)) : QString();
    // Two capitals that are no state's code, as in "Santa Aurora (XX)", also end here.
    if (state.isEmpty())
        return {place, place};
    return {match.captured(1) + QStringLiteral(" · ") + state, match.captured(1) + QStringLiteral(", ") + match.captured(2)};
}

std::vector<draw::Supporter> supporters(const EventIdentity& identity, const char* key)
{
    std::vector<draw::Supporter> marks;
    for (const QString& entry : listOf(moreText(identity, key))) {
        // Only the first " - " divides an entry: "ABC - Nome - Sul" gives "ABC" and "Nome - Sul".
        // A hyphen without spaces around it doesn't divide.
        const qsizetype dash = entry.indexOf(QStringLiteral(" - "));
        if (dash < 0)
            marks.push_back({entry, QString()});
        else
            marks.push_back({entry.left(dash).trimmed(), entry.mid(dash + 3).trimmed()});
    }
    return marks;
}

// The name split after its first linking word: "Congresso Brasileiro de" and
// "Agroecologia e Ambiente". A name without one is all subject.
std::pair<QString, QString> headingAndSubject(const QString& name)
{
    // Lazy, so the earliest linking word wins and stays in the heading: "Encontro da Rede de
    // Solos" gives "Encontro da" and "Rede de Solos".
    static const QRegularExpression linkingWord(QStringLiteral("^(.+? (?:de|do|da|dos|das|em|sobre|para)) (.+)$"),
                                                QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = linkingWord.match(name);
    if (match.hasMatch())
        return {match.captured(1), match.captured(2)};
    return {QString(), name};
}

} // namespace

QString moreText(const EventIdentity& identity, const char* key)
{
    const auto value = identity.more.find(key);
    return value == identity.more.end() ? QString() : utf8(value->second);
}

QStringList listOf(const QString& text)
{
    QStringList entries;
    for (const QString& entry : text.split(QLatin1Char(';')))
        if (!entry.trimmed().isEmpty())
            entries << entry.trimmed();
    return entries;
}

QString fullName(const EventIdentity& identity)
{
    const QString edition = editionText(identity);
    const QString name = utf8(identity.name);
    return edition.isEmpty() ? name : edition + QLatin1Char(' ') + name;
}

QString shortName(const EventIdentity& identity)
{
    const QString acronym = utf8(identity.acronym);
    return acronym.isEmpty() ? fullName(identity) : acronym;
}

draw::EventTexts eventTexts(const EventIdentity& identity)
{
    const auto [heading, subject] = headingAndSubject(utf8(identity.name));
    const QString edition = editionText(identity);
    const auto [place, placeShort] = placeTexts(identity);
    // The space goes in only when edition and heading both exist: edition 7 of "Agroecologia" has
    // the heading "VII" alone.
    return {
        .heading = edition.isEmpty() || heading.isEmpty() ? edition + heading : edition + QLatin1Char(' ') + heading,
        .subject = subject,
        .dates = datesText(identity),
        .place = place,
        .placeShort = placeShort,
        .motto = moreText(identity, "lema"),
        .organisers = supporters(identity, "organizadores"),
        .sponsors = supporters(identity, "patrocinadores"),
    };
}

} // namespace builder
