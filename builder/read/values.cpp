/*
 * Converts the text of single cells into numbers, dates and times, and formats such values back
 * for output. The parsers return nullopt for bad input and report nothing themselves;
 * clockComplaint() words the reason for a refused time. parseDateTime() builds on parseDate() and
 * parseClock(), and momentOf() joins their results into one comparable count of minutes. The
 * remaining functions look for control characters and tidy multi-line text.
 */
#include "builder/read/values.h"

#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <vector>

namespace builder {

std::optional<int> positiveInteger(const QString& text)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,10}$"));
    // The pattern keeps out signs, and its limit of ten digits means the number fits a qlonglong,
    // so the range check sees the true value: 2147483648 is refused, not wrapped.
    if (!digits.match(text).hasMatch())
        return std::nullopt;
    const qlonglong value = text.toLongLong();
    if (value < 1 || value > 2147483647)
        return std::nullopt;
    return static_cast<int>(value);
}

std::optional<QDate> parseDate(const QString& text)
{
    static const QRegularExpression iso(QStringLiteral("^([0-9]{4})-([0-9]{2})-([0-9]{2})$"));
    // A spreadsheet in Portuguese saves a date cell with two digits of the year: "20/08/24".
    static const QRegularExpression brazilian(QStringLiteral("^([0-9]{1,2})/([0-9]{1,2})/([0-9]{4}|[0-9]{2})$"));
    // A default QDate is invalid, so text matching neither pattern and impossible dates such as
    // "31/02/2024" are both refused by the one isValid() check.
    QDate date;
    if (const auto m = iso.match(text); m.hasMatch())
        date = QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    else if (const auto b = brazilian.match(text); b.hasMatch())
        date = QDate((b.captured(3).size() == 2 ? 2000 : 0) + b.captured(3).toInt(), b.captured(2).toInt(),
                     b.captured(1).toInt());
    if (!date.isValid())
        return std::nullopt;
    return date;
}

namespace {

// Shared by parseClock() and clockComplaint(), so that both judge the same text alike. It lets
// minutes up to 99 through, which leaves "8:75" to be refused for its minutes and not for its
// format.
const QRegularExpression& clockPattern()
{
    // Spreadsheets in English locales save a time cell on the 12-hour clock: "11:30:00 PM".
    static const QRegularExpression clock(
        QStringLiteral("^([0-9]{1,2}):([0-9]{2})(:[0-5][0-9])?(?:\\s*([AaPp])\\.?[Mm]\\.?)?$"));
    return clock;
}

// The hour on the 24-hour clock, or -1 for an hour the 12-hour clock lacks ("0:30 AM", "13:00 PM").
int hourOf(const QRegularExpressionMatch& m)
{
    const int hour = m.captured(1).toInt();
    const QString half = m.captured(4).toUpper();
    if (half.isEmpty())
        return hour;
    if (hour < 1 || hour > 12)
        return -1;
    // The remainder turns 12 into 0 before the afternoon's 12 is added: "12:15 AM" gives 0, "12:15
    // PM" gives 12 and "11:30 PM" gives 23.
    return hour % 12 + (half == QLatin1String("P") ? 12 : 0);
}

} // namespace

std::optional<int> parseClock(const QString& text, int maxHours)
{
    const auto m = clockPattern().match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const int hours = hourOf(m);
    const int minutes = m.captured(2).toInt();
    // The bound applies to the hour alone: with maxHours 24, "24:30" is accepted as 1470 minutes.
    if (hours < 0 || hours > maxHours || minutes > 59)
        return std::nullopt;
    return hours * 60 + minutes;
}

std::string clockComplaint(const QString& text, int maxHours)
{
    const auto m = clockPattern().match(text);
    if (!m.hasMatch())
        return " não está no formato HH:MM";
    const int hours = hourOf(m);
    // Meant for text parseClock() refused with the same maxHours: once the format and the hour are
    // found good, only the minutes can be at fault.
    return hours < 0 || hours > maxHours ? ": hora inválida" : ": minutos inválidos";
}

qint64 momentOf(const QDate& date, int minutes)
{
    // Minutes may run past 1440: 1470 on one day is the same moment as 30 on the next.
    return date.toJulianDay() * 24 * 60 + minutes;
}

std::optional<DateTime> parseDateTime(const QString& text)
{
    static const QRegularExpression moment(QStringLiteral(
        "^([0-9]{4}-[0-9]{2}-[0-9]{2})[T ]([0-9]{2}:[0-9]{2})(:[0-9]{2}(\\.[0-9]+)?)?(Z|[+-][0-9]{2}(:?[0-9]{2})?)?$"));
    const auto m = moment.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    // The pattern checks only the shape; these calls check the ranges, so "2014-02-30T10:00"
    // matches and is still refused.
    const auto date = parseDate(m.captured(1));
    const auto clock = parseClock(m.captured(2));
    if (!date || !clock)
        return std::nullopt;
    return DateTime{*date, *clock};
}

std::string clockText(int minutes)
{
    constexpr int kDay = 24 * 60;
    // The comparison is strict so that exactly 1440 stays "24:00".
    if (minutes > kDay)
        minutes %= kDay;
    return QStringLiteral("%1:%2")
        .arg(minutes / 60, 2, 10, QLatin1Char('0'))
        .arg(minutes % 60, 2, 10, QLatin1Char('0'))
        .toStdString();
}

std::string dayText(const QDate& date)
{
    static const std::array<const char*, 7> weekdays = {
        "SEGUNDA-FEIRA", "TERÇA-FEIRA", "QUARTA-FEIRA", "QUINTA-FEIRA",
        "SEXTA-FEIRA", "SÁBADO", "DOMINGO"};
    // Qt numbers the weekdays from 1 for Monday to 7 for Sunday. The date must be valid: an
    // invalid one has weekday 0, which would index outside the array.
    return date.toString(QStringLiteral("dd/MM/yyyy")).toStdString() + " - "
        + weekdays[static_cast<std::size_t>(date.dayOfWeek() - 1)];
}

std::string isoDate(const QDate& date)
{
    return date.toString(Qt::ISODate).toStdString();
}

bool isControlCharacter(char32_t c)
{
    // A "\r" counts as a control character, so text with Windows line breaks has to pass through
    // paragraphs() first if they are not to be reported.
    return (c < 0x20 && c != U'\n' && c != U'\t') || (c >= 0x7F && c < 0xA0);
}

std::string controlCharacterProblem(const std::string& label, const QString& text)
{
    std::vector<char32_t> found;
    // Each character is kept once, in the order of its first appearance.
    for (const char32_t c : text.toUcs4())
        if (isControlCharacter(c) && std::find(found.begin(), found.end(), c) == found.end())
            found.push_back(c);
    if (found.empty())
        return {};
    std::string list;
    for (const char32_t c : found)
        list += (list.empty() ? "U+" : ", U+") + QString::number(c, 16).toUpper().rightJustified(4, QLatin1Char('0')).toStdString();
    return label + ": " + list + (found.size() == 1 ? " é um caractere de controle" : " são caracteres de controle");
}

QString paragraphs(const QString& text)
{
    QString unified = text;
    // The pairs are replaced before the lone "\r", or each "\r\n" would become two line breaks and
    // add a blank line.
    unified.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = unified.split(QLatin1Char('\n'));
    for (QString& line : lines) {
        qsizetype end = line.size();
        while (end > 0 && line.at(end - 1).isSpace())
            --end;
        line.truncate(end);
    }
    // Lines holding only spaces are already empty after the trimming above, so they go as well;
    // blank lines between paragraphs stay.
    while (!lines.isEmpty() && lines.front().isEmpty())
        lines.removeFirst();
    while (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    return lines.join(QLatin1Char('\n'));
}

} // namespace builder
