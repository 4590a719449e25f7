#pragma once
// The builder's input side: reads the organiser's files and hands back the checked event.
//
//   ReadResult result = builder::readEvent(input, options);
//   for (const std::string& line : result.report()) std::cerr << line << '\n';
//   if (!result.ok()) return 1;   // write nothing
//   ... write result.event ...
//
// INPUT is a frab schedule (XML or JSON, told apart by its first character) or a folder with
// trabalhos.csv, programa.csv and evento.conf; beside either, pdf/ may hold the full papers. Every problem found is reported, not just the
// first; while there are errors the event is incomplete and must not be written. Warnings
// (a paper in no session, a session without papers, ...) do not stop the build.

#include "builder/assemble/abstract_markup.h"
#include "builder/event/diagnostics.h"
#include "builder/event/event.h"
#include "builder/read/full_papers.h"

#include <filesystem>
#include <string>
#include <vector>

namespace builder {

struct ReadOptions {
    // How long after one event ends the next may start and still belong to its session
    // (schedules only: spreadsheets name their sessions).
    int sessionGapMinutes = 30;
    // How the abstracts are written; Auto: HTML or Markdown in a schedule, told by what most of
    // them hold, plain text in spreadsheets.
    AbstractFormat abstractFormat = AbstractFormat::Auto;
    // The largest full paper (pdf/<id>.pdf beside the input) taken into the folder.
    std::size_t maxFullPaperBytes = kDefaultFullPaperMegabytes * 1024 * 1024;
};

struct ReadResult {
    Event event;
    std::vector<Diagnostic> errors;   // "FILE:LINE: message", by file and line
    std::vector<Diagnostic> warnings;

    bool ok() const { return errors.empty(); }
    // The lines to print, alike messages grouped (see reportLines).
    std::vector<std::string> report() const;
};

ReadResult readEvent(const std::filesystem::path& input, const ReadOptions& options);

} // namespace builder
