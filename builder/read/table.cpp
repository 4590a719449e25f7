/*
 * Turns raw records from a CSV file or a workbook sheet into a Table whose fields are looked up by
 * column name. fromRecords() settles the header and refuses records too wide for it, then
 * bindColumns() maps normalised header names to column positions. Until a column is bound, value()
 * gives an empty string for it and where() points at the record's first cell.
 */
#include "builder/read/table.h"

#include <algorithm>

namespace builder {
namespace {

// A record with no fields at all counts as blank too, since all_of is true for an empty list.
bool isBlank(const QStringList& fields)
{
    return std::all_of(fields.begin(), fields.end(), [](const QString& f) { return f.trimmed().isEmpty(); });
}

qsizetype filledFields(const QStringList& fields)
{
    return std::count_if(fields.begin(), fields.end(), [](const QString& f) { return !f.trimmed().isEmpty(); });
}

// 0 -> "A", 25 -> "Z", 26 -> "AA", as spreadsheets name their columns.
std::string columnLetters(qsizetype column)
{
    std::string letters;
    // The letters have no zero digit, hence the shift by one at each step. Column 27 starts as n =
    // 28, gives "B", goes on with n = 1, gives "A" and ends as "AB".
    for (qsizetype n = column + 1; n > 0; n = (n - 1) / 26)
        letters.insert(letters.begin(), static_cast<char>('A' + (n - 1) % 26));
    return letters;
}

} // namespace

QString columnKey(const QString& header)
{
    QString key;
    // Decomposing first splits "í" into "i" and a combining mark, and the mark is then dropped
    // without leaving a "_".
    for (const QChar c : header.normalized(QString::NormalizationForm_D).toLower()) {
        if (c.isLetterOrNumber() || c == QLatin1Char('#')) // "#" names EasyChair's numbers
            key += c;
        else if (c.category() != QChar::Mark_NonSpacing && !key.isEmpty() && !key.endsWith(QLatin1Char('_')))
            key += QLatin1Char('_');
    }
    // A run of signs leaves one "_" and a leading one none, but a closing sign still adds its own:
    // "Nome (completo)" reaches here as "nome_completo_".
    while (key.endsWith(QLatin1Char('_')))
        key.chop(1);
    return key;
}

bool Table::bindColumns(const std::vector<QString>& required, const std::vector<QString>& optional,
                        Diagnostics& diagnostics)
{
    bool ok = true;
    std::map<QString, qsizetype> byKey;
    for (qsizetype i = 0; i < m_header.size(); ++i) {
        const QString key = columnKey(m_header.at(i));
        if (key.isEmpty())
            continue;
        // emplace keeps the first column of that name, and the scan goes on so that one pass
        // reports each repetition.
        if (!byKey.emplace(key, i).second) {
            diagnostics.error(header(), "a coluna \"" + key.toStdString() + "\" aparece duas vezes no cabeçalho");
            ok = false;
        }
    }
    for (const auto* names : {&required, &optional})
        for (const QString& name : *names) {
            // The names asked for are compared as they are, so callers must give them already in
            // the form columnKey() produces. A missing optional column just stays unbound, and
            // has() tells so.
            if (const auto found = byKey.find(name); found != byKey.end())
                m_bound[name] = found->second;
            else if (names == &required) {
                diagnostics.error(header(), "falta a coluna \"" + name.toStdString() + "\"");
                ok = false;
            }
        }
    return ok;
}

QString Table::value(const TableRecord& record, const QString& column) const
{
    const auto bound = m_bound.find(column);
    // A record may be shorter than the header; its missing fields read as empty.
    if (bound == m_bound.end() || bound->second >= record.fields.size())
        return {};
    return record.fields.at(bound->second).trimmed();
}


std::optional<Table> Table::fromRecords(std::vector<TableRecord> records, const std::string& file,
                                        const QString& sheet, Diagnostics& diagnostics)
{
    // Blank records go first, so that an empty row between a title and the header doesn't hide the
    // header from the check below.
    std::erase_if(records, [](const TableRecord& record) { return isBlank(record.fields); });
    if (records.empty()) {
        diagnostics.error({file, sheet.isEmpty() ? 1 : 0}, "o arquivo está vazio: falta a linha de cabeçalho");
        return std::nullopt;
    }
    Table table;
    // The file and sheet must be set before the first call to where(), which builds its locations
    // from them.
    table.m_file = file;
    table.m_sheet = sheet;
    // A title over the columns (a merged cell, saved in its first one) is no header: every table
    // read names several columns.
    while (records.size() > 1 && filledFields(records.front().fields) == 1 && filledFields(records[1].fields) > 1) {
        diagnostics.warning(table.where(records.front().line, 0),
                            "\"" + records.front().fields.join(QString()).trimmed().toStdString()
                                + "\" parece um título acima do cabeçalho: a linha fica de fora");
        records.erase(records.begin());
    }
    table.m_headerLine = records.front().line;
    table.m_header = records.front().fields;
    bool ok = true;
    for (auto row = records.begin() + 1; row != records.end(); ++row) {
        const qsizetype width = table.m_header.size();
        // Extra fields are tolerated while blank. The first filled one is reported, once per
        // record, and later records are still checked before the table is refused.
        for (qsizetype column = width; column < row->fields.size(); ++column)
            if (!row->fields.at(column).trimmed().isEmpty()) {
                diagnostics.error(table.where(row->line, column),
                                  "o registro tem " + std::to_string(row->fields.size()) + " campos e o cabeçalho só "
                                      + std::to_string(width));
                ok = false;
                break;
            }
        table.m_records.push_back(std::move(*row));
    }
    if (!ok)
        return std::nullopt;
    return table;
}

SourceLocation Table::where(const TableRecord& record, const QString& column) const
{
    const auto bound = m_bound.find(column);
    return where(record.line, bound == m_bound.end() ? 0 : bound->second);
}

SourceLocation Table::where(int line, qsizetype column) const
{
    if (m_sheet.isEmpty())
        return {m_file, line};
    return {m_file, line, m_sheet.toStdString() + "!" + columnLetters(column) + std::to_string(line)};
}

} // namespace builder
