#pragma once

#include "builder/event/diagnostics.h"
#include "builder/event/draft.h"
#include "builder/event/event.h"

#include "files/viewer_limits.h"

#include <cstddef>
#include <filesystem>
#include <map>
#include <stop_token>
#include <string>
#include <vector>

namespace builder {

// The most a full paper may weigh by default, and at all: the viewer reads no bigger one.
inline constexpr std::size_t kDefaultFullPaperMegabytes = 50;
inline constexpr std::size_t kLargestFullPaperMegabytes = files::fullPaperLimit / (1024 * 1024);

// The full papers of the draft's shown papers, by paper id: pdf/<id>.pdf in `folder`, or the file
// its spreadsheet's "pdf" column names, relative to `folder` and inside it. Each is opened and its
// text read, a few at once; one that is missing, damaged, protected, empty or larger than
// `maxBytes` is a warning naming its paper, and the paper goes without. A paper that is not shown
// gets none, and a file of pdf/ that belongs to no paper is a warning too. The warnings come in
// the papers' order. Once `stop` is asked, the reading ends at its next file and what it gives
// is incomplete.
std::map<int, FullPaper> readFullPapers(const std::filesystem::path& folder, const Draft& draft, std::size_t maxBytes,
                                        Diagnostics& diagnostics, std::stop_token stop = {});

} // namespace builder
