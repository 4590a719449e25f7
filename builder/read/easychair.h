#pragma once
// EasyChair's data download: submission.csv and author.csv (or the same tables saved as .xlsx
// or .ods, or its Excel download holding both as sheets), with the event's evento.conf beside
// them and, optionally, its programa.csv.

#include "builder/event/diagnostics.h"
#include "builder/event/draft.h"

#include <filesystem>

namespace builder {

// Whether the folder holds EasyChair's two tables, or a single workbook and no trabalhos.
bool isEasyChairFolder(const std::filesystem::path& folder);

// Accepted submissions are shown papers, every other decision a paper that is not shown; the
// authors come from author.csv in their order, one person across papers by its "person #".
// Without a programme each category becomes one session on the event's first day.
Draft readEasyChair(const std::filesystem::path& folder, Diagnostics& diagnostics);

} // namespace builder
