#pragma once

#include "builder/event/diagnostics.h"
#include "builder/event/draft.h"
#include "builder/event/event.h"

#include "files/viewer_limits.h"

#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace builder {

// The most a full paper may weigh by default, and at all: the viewer reads no bigger one.
inline constexpr std::size_t kDefaultFullPaperMegabytes = 50;
inline constexpr std::size_t kLargestFullPaperMegabytes = files::fullPaperLimit / (1024 * 1024);

// The full papers of the draft's shown papers, by paper id: pdf/<id>.pdf in `folder`, or the file
// its spreadsheet's "pdf" column names, relative to `folder` and inside it. Each is opened and its
// text read; one that is missing, damaged, protected, empty or larger than `maxBytes` is a
// warning naming its paper, and the paper goes without. A paper that is not shown gets none, and
// a file of pdf/ that belongs to no paper is a warning too.
std::map<int, FullPaper> readFullPapers(const std::filesystem::path& folder, const Draft& draft, std::size_t maxBytes,
                                        Diagnostics& diagnostics);

// The text of each page of `paper` (UTF-8), from its file read again; nothing when the file no
// longer reads as the PDF that was checked. The PDF module reads one document at a time, however
// many threads ask.
std::optional<std::vector<std::string>> fullPaperPageTexts(const FullPaper& paper);

} // namespace builder
