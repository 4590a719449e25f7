#pragma once

#include "builder/event/diagnostics.h"
#include "builder/event/draft.h"
#include "builder/read/table.h"

#include <filesystem>
#include <optional>

namespace builder {

// A folder holding trabalhos and programa (each .csv, .xlsx or .ods) and evento.conf.
Draft readSpreadsheets(const std::filesystem::path& folder, Diagnostics& diagnostics);

// The folder's spreadsheet `name` (name.csv, .xlsx or .ods, case aside), or nullopt.
std::optional<std::filesystem::path> findSpreadsheet(const std::filesystem::path& folder, const QString& name);

// That spreadsheet read, with its columns bound; nullopt after an error (one when it is missing).
std::optional<Table> readSpreadsheet(const std::filesystem::path& folder, const QString& name,
                                     const std::vector<QString>& required, const std::vector<QString>& optional,
                                     Diagnostics& diagnostics);

// The sessions of programa (.csv, .xlsx or .ods) into `draft`, whose papers are already read.
void readProgramme(const std::filesystem::path& folder, Draft& draft, Diagnostics& diagnostics);

} // namespace builder
