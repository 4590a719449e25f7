#pragma once

#include "builder/event/diagnostics.h"
#include "builder/event/draft.h"

#include <filesystem>

namespace builder {

// A folder holding trabalhos.csv, programa.csv and evento.conf.
Draft readSpreadsheets(const std::filesystem::path& folder, Diagnostics& diagnostics);

} // namespace builder
