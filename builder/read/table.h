#pragma once
// A spreadsheet as the readers hand it on: a header row naming the columns and the records
// below it, whether it was saved as CSV or read from a workbook's sheet.

#include "builder/event/diagnostics.h"

#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <vector>

namespace builder {

struct TableRecord {
    int line = 0; // the CSV line where the record starts, or the sheet's row number
    QStringList fields;
};

class Table {
public:
    // The first record is the header; records of blank fields only are left out. `sheet` is
    // empty for a CSV file and names the workbook's sheet otherwise, for cell references.
    // nullopt after an error (no header, a record wider than the header).
    static std::optional<Table> fromRecords(std::vector<TableRecord> records, const std::string& file,
                                            const QString& sheet, Diagnostics& diagnostics);

    // Binds the columns by their header names, compared without case and accents; reports each
    // required one that is missing and any name given twice.
    bool bindColumns(const std::vector<QString>& required, const std::vector<QString>& optional,
                     Diagnostics& diagnostics);
    bool has(const QString& column) const { return m_bound.count(column) != 0; }
    // The field without surrounding spaces; empty where the column or the field is missing.
    QString value(const TableRecord& record, const QString& column) const;

    const std::vector<TableRecord>& records() const { return m_records; }
    SourceLocation header() const { return where(m_headerLine, 0); }
    // The record's place: its line in a CSV file, its first cell (or the column's) in a sheet.
    SourceLocation where(const TableRecord& record, const QString& column = {}) const;

private:
    SourceLocation where(int line, qsizetype column) const;

    std::string m_file;
    QString m_sheet;
    int m_headerLine = 1;
    QStringList m_header;
    std::map<QString, qsizetype> m_bound;
    std::vector<TableRecord> m_records;
};

// "Palavras-chave" -> "palavras_chave", "Submission #" -> "submission_#": lower case, accents
// dropped, other signs but "#" as "_".
QString columnKey(const QString& header);

} // namespace builder
