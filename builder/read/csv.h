#pragma once
// Spreadsheets saved as CSV: "," or ";" between fields (whichever the header line uses more),
// CRLF or LF, fields in double quotes holding separators, doubled quotes and line breaks.

#include "builder/event/diagnostics.h"
#include "builder/read/table.h"

#include <QString>

#include <optional>

namespace builder {

// nullopt after an error (an unclosed quote, an empty file, a record wider than the header).
std::optional<Table> parseCsv(const QString& text, const std::string& file, Diagnostics& diagnostics);

} // namespace builder
