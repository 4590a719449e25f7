#pragma once

#include "builder/diagnostics.h"
#include "builder/draft.h"

#include <filesystem>

namespace builder {

// A folder holding trabalhos.csv, programa.csv and evento.conf.
Draft readSpreadsheets(const std::filesystem::path& folder, Diagnostics& diagnostics);

} // namespace builder
