#pragma once
// The small values of the organiser's files, read as spreadsheets and schedule exports write them.

#include <QDate>
#include <QString>

#include <optional>
#include <string>

namespace builder {

// The format of a talk whose export names none.
inline const QString kUnnamedFormat = QStringLiteral("Apresentação");

// "12" -> 12; anything but a decimal integer from 1 to 2^31-1 -> nullopt.
std::optional<int> positiveInteger(const QString& text);
// "YYYY-MM-DD", "DD/MM/YYYY" or "DD/MM/YY" (day and month may have one digit; YY is 20YY).
std::optional<QDate> parseDate(const QString& text);
// "HH:MM" (an hour may have one digit; ":SS" after it is read and dropped), or the 12-hour
// "H:MM AM" / "H:MM:SS PM" -> minutes since midnight. maxHours bounds the hour: 23 for a clock time, more for a duration.
std::optional<int> parseClock(const QString& text, int maxHours = 23);
// Why parseClock refused `text`, to follow the quoted value: ": hora inválida", ": minutos
// inválidos" or " não está no formato HH:MM".
std::string clockComplaint(const QString& text, int maxHours = 23);
// A moment as schedules write it, "2014-12-28T00:15:00+01:00": the date and the clock as given,
// in the time zone written (which is read and dropped).
struct DateTime {
    QDate date;
    int minutes = 0; // since that day's midnight
};
std::optional<DateTime> parseDateTime(const QString& text);
// Minutes counted across days, so that times after midnight follow the day's last ones.
qint64 momentOf(const QDate& date, int minutes);
// 510 -> "08:30"; an end at midnight, 1440, -> "24:00"; later ends wrap into the next day,
// 1470 -> "00:30".
std::string clockText(int minutes);
// "20/08/2024 - TERÇA-FEIRA", as the programme pages list the days.
std::string dayText(const QDate& date);
std::string isoDate(const QDate& date);

// A control character (C0 or C1, DEL) other than a tab or a line break: no text holds one on purpose.
bool isControlCharacter(char32_t c);
// "título: U+0007 é um caractere de controle", naming each distinct control character of
// `text`, or empty when it has none.
std::string controlCharacterProblem(const std::string& label, const QString& text);

// Line breaks as "\n", trailing spaces of lines and blank lines at the ends dropped: paragraphs
// stay apart by their blank lines.
QString paragraphs(const QString& text);

} // namespace builder
