#include "builder/read/csv.h"

#include <algorithm>

namespace builder {
namespace {

QChar separatorOf(const QString& text)
{
    int commas = 0, semicolons = 0;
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
    }
    return semicolons > commas ? QLatin1Char(';') : QLatin1Char(',');
}

bool isBlank(const QStringList& fields)
{
    return std::all_of(fields.begin(), fields.end(), [](const QString& f) { return f.trimmed().isEmpty(); });
}

} // namespace

QString columnKey(const QString& header)
{
    QString key;
    for (const QChar c : header.normalized(QString::NormalizationForm_D).toLower()) {
        if (c.isLetterOrNumber())
            key += c;
        else if (c.category() != QChar::Mark_NonSpacing && !key.isEmpty() && !key.endsWith(QLatin1Char('_')))
            key += QLatin1Char('_');
    }
    while (key.endsWith(QLatin1Char('_')))
        key.chop(1);
    return key;
}

std::optional<CsvTable> CsvTable::parse(const QString& text, const std::string& file,
                                        Diagnostics& diagnostics)
{
    const QChar separator = separatorOf(text);
    std::vector<CsvRecord> rows;
    CsvRecord record{1, {}};
    QString field;
    bool quoted = false;
    int line = 1;
    const auto endField = [&] {
        record.fields.append(field);
        field.clear();
    };
    const auto endRecord = [&] {
        endField();
        if (!isBlank(record.fields))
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
            field += c;
        }
    }
    if (quoted) {
        diagnostics.error({file, record.line}, "aspas abertas neste registro não se fecham até o fim do arquivo");
        return std::nullopt;
    }
    endRecord();
    if (rows.empty()) {
        diagnostics.error({file, 1}, "o arquivo está vazio: falta a linha de cabeçalho");
        return std::nullopt;
    }

    CsvTable table;
    table.m_file = file;
    table.m_headerLine = rows.front().line;
    table.m_header = rows.front().fields;
    bool ok = true;
    for (auto row = rows.begin() + 1; row != rows.end(); ++row) {
        const auto extra = std::find_if(row->fields.begin() + std::min(row->fields.size(), table.m_header.size()),
                                        row->fields.end(), [](const QString& f) { return !f.trimmed().isEmpty(); });
        if (extra != row->fields.end()) {
            diagnostics.error({file, row->line}, "o registro tem " + std::to_string(row->fields.size())
                              + " campos e o cabeçalho só " + std::to_string(table.m_header.size()));
            ok = false;
        }
        table.m_records.push_back(std::move(*row));
    }
    if (!ok)
        return std::nullopt;
    return table;
}

bool CsvTable::bindColumns(const std::vector<QString>& required, const std::vector<QString>& optional,
                           Diagnostics& diagnostics)
{
    bool ok = true;
    std::map<QString, qsizetype> byKey;
    for (qsizetype i = 0; i < m_header.size(); ++i) {
        const QString key = columnKey(m_header.at(i));
        if (key.isEmpty())
            continue;
        if (!byKey.emplace(key, i).second) {
            diagnostics.error(header(), "a coluna \"" + key.toStdString() + "\" aparece duas vezes no cabeçalho");
            ok = false;
        }
    }
    for (const auto* names : {&required, &optional})
        for (const QString& name : *names) {
            if (const auto found = byKey.find(name); found != byKey.end())
                m_bound[name] = found->second;
            else if (names == &required) {
                diagnostics.error(header(), "falta a coluna \"" + name.toStdString() + "\"");
                ok = false;
            }
        }
    return ok;
}

QString CsvTable::value(const CsvRecord& record, const QString& column) const
{
    const auto bound = m_bound.find(column);
    if (bound == m_bound.end() || bound->second >= record.fields.size())
        return {};
    return record.fields.at(bound->second).trimmed();
}

} // namespace builder
