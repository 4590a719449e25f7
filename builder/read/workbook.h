#pragma once
// Spreadsheets as Excel (.xlsx) and LibreOffice (.ods) save them, read without a round through
// CSV: one sheet, each cell as the text a CSV export of it would hold, dates as AAAA-MM-DD and
// times as HH:MM taken from the cells' own types.

#include "builder/event/diagnostics.h"
#include "builder/read/table.h"

#include <QString>

#include <filesystem>
#include <optional>

namespace builder {

enum class SheetChoice {
    NamedElseFirst, // a spreadsheet saved as a workbook: its sheet may be named anyhow
    NamedOnly,      // one of several tables of one workbook
};

// The sheet named like `sheet` (case, accents and a plural "s" aside), else by `choice` the
// first one. nullopt, with an error naming `label`, when the file is no workbook of either
// kind or lacks a sheet it must have.
std::optional<Table> readWorkbook(const std::filesystem::path& path, const std::string& label, const QString& sheet,
                                  SheetChoice choice, Diagnostics& diagnostics);

} // namespace builder
