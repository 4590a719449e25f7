#pragma once
// Spreadsheets saved as CSV: "," or ";" between fields (whichever the header line uses more),
// CRLF or LF, fields in double quotes holding separators, doubled quotes and line breaks.

#include "builder/event/diagnostics.h"

#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <vector>

namespace builder {

struct CsvRecord {
    int line = 0; // where the record starts
    QStringList fields;
};

class CsvTable {
public:
    // nullopt after an error (an unclosed quote, a record wider than the header).
    static std::optional<CsvTable> parse(const QString& text, const std::string& file,
                                         Diagnostics& diagnostics);

    // Binds the columns by their header names, compared without case and accents; reports each
    // required one that is missing and any name given twice.
    bool bindColumns(const std::vector<QString>& required, const std::vector<QString>& optional,
                     Diagnostics& diagnostics);
    bool has(const QString& column) const { return m_bound.count(column) != 0; }
    // The field without surrounding spaces; empty where the column or the field is missing.
    QString value(const CsvRecord& record, const QString& column) const;

    const std::vector<CsvRecord>& records() const { return m_records; }
    SourceLocation header() const { return {m_file, m_headerLine}; }

private:
    std::string m_file;
    int m_headerLine = 1;
    QStringList m_header;
    std::map<QString, qsizetype> m_bound;
    std::vector<CsvRecord> m_records;
};

// "Palavras-chave" -> "palavras_chave": lower case, accents dropped, other signs as "_".
QString columnKey(const QString& header);

} // namespace builder
