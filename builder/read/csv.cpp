/*
 * Splits a CSV text into records of fields in one pass and hands them to Table::fromRecords. The
 * separator is settled first, from the header line alone, and then holds for the whole text. A
 * quoted flag decides what each character means, while a line counter that also runs inside quotes
 * gives each record the line it starts on, for the messages.
 */
#include "builder/read/csv.h"

#include <algorithm>

namespace builder {
namespace {

// The separator the header line uses most: spreadsheets save ",", ";" or, as "Text CSV" with tabs, "\t".
QChar separatorOf(const QString& text)
{
    int commas = 0, semicolons = 0, tabs = 0;
    bool quoted = false;
    for (const QChar c : text) {
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        else if (!quoted && (c == QLatin1Char('\n') || c == QLatin1Char('\r')))
            break;
        else if (!quoted && c == QLatin1Char(','))
            ++commas;
        else if (!quoted && c == QLatin1Char(';'))
            ++semicolons;
        else if (!quoted && c == QLatin1Char('\t'))
            ++tabs;
    }
    // A tab must beat both others and a semicolon must beat the comma, so a one-column header gets
    // the comma; a;b;"c,d" counts two semicolons and no comma.
    if (tabs > commas && tabs > semicolons)
        return QLatin1Char('\t');
    return semicolons > commas ? QLatin1Char(';') : QLatin1Char(',');
}

} // namespace

std::optional<Table> parseCsv(const QString& text, const std::string& file, Diagnostics& diagnostics)
{
    const QChar separator = separatorOf(text);
    std::vector<TableRecord> rows;
    TableRecord record{1, {}};
    QString field;
    bool quoted = false;
    int line = 1;
    const auto endField = [&] {
        record.fields.append(field);
        field.clear();
    };
    // `line` has already moved past the break that ended this record, so the next one starts with
    // its own line number.
    const auto endRecord = [&] {
        endField();
        rows.push_back(std::move(record));
        record = {line, {}};
    };
    // Runs of plain characters are copied whole; the loop stops only at the characters that
    // mean something.
    const auto special = [&separator, &quoted](QChar c) {
        return c == QLatin1Char('"') || c == QLatin1Char('\n') || c == QLatin1Char('\r') || (!quoted && c == separator);
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        qsizetype run = i;
        while (run < text.size() && !special(text.at(run)))
            ++run;
        if (run > i) {
            field += QStringView(text).sliced(i, run - i);
            // The loop's ++i then lands on the character that stopped the run.
            i = run - 1;
            continue;
        }
        const QChar c = text.at(i);
        const bool lineBreak = c == QLatin1Char('\n') || c == QLatin1Char('\r');
        if (lineBreak) {
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            ++line;
        }
        if (quoted) {
            if (lineBreak)
                field += QLatin1Char('\n');
            else if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"'))
                field += text.at(++i);
            else
                quoted = false;
        } else if (c == QLatin1Char('"') && field.trimmed().isEmpty()) {
            field.clear();
            quoted = true;
        } else if (c == separator) {
            endField();
        } else if (lineBreak) {
            endRecord();
        } else {
            // Only a quote after other text gets here, and it stays as written: 5" keeps its mark.
            field += c;
        }
    }
    if (quoted) {
        diagnostics.error({file, record.line}, "aspas abertas neste registro não se fecham até o fim do arquivo");
        return std::nullopt;
    }
    // The last record needs no line break after it; a text that ends in one gives a final record
    // of one empty field.
    endRecord();
    return Table::fromRecords(std::move(rows), file, QString(), diagnostics);
}

} // namespace builder
