/*
 * Turns the input path into a Draft with the reader that suits it, then has assembleEvent make the
 * Event while a second thread reads the full papers from the same draft. A reader that cannot go
 * on returns no draft, so the event stays empty and only the diagnostics come back. The thread
 * reports into its own Diagnostics, merged after it ends, so the two threads never write to the
 * same one.
 */
#include "builder/assemble/read_event.h"

#include "builder/assemble/assemble.h"
#include "builder/read/easychair.h"
#include "builder/read/full_papers.h"
#include "builder/read/indico.h"
#include "builder/read/schedule.h"
#include "builder/read/spreadsheets.h"
#include "builder/read/text_file.h"

#include <future>
#include <map>
#include <stop_token>
#include <system_error>

namespace builder {
namespace {

// A schedule export starts with "<" (XML) or "{" (JSON), after any byte-order mark and spaces;
// Indico's export is JSON of its own shape.
std::optional<Draft> readSchedule(const std::filesystem::path& input, const ReadOptions& options,
                                  Diagnostics& diagnostics)
{
    const std::string file = input.filename().string();
    const auto bytes = readBytes(input, file, diagnostics);
    if (!bytes)
        return std::nullopt;
    QByteArrayView content(*bytes);
    // Spaces are trimmed after the UTF-8 mark goes, as trimmed() would not remove it and the
    // first-character tests would fail. Only this view is cut: the readers get all the bytes.
    if (content.startsWith("\xEF\xBB\xBF"))
        content = content.sliced(3);
    content = content.trimmed();
    // Tested before the general JSON branch below, because both kinds of export start with "{".
    if (content.startsWith('{') && isIndicoExport(*bytes))
        return readIndico(input, *bytes, options.sessionGapMinutes, diagnostics);
    std::optional<Schedule> schedule;
    if (content.startsWith('<'))
        schedule = readScheduleXml(*bytes, file, diagnostics);
    else if (content.startsWith('{'))
        schedule = readScheduleJson(*bytes, file, diagnostics);
    else
        diagnostics.error({file, 1}, "não é uma programação XML nem JSON; para planilhas, indique a pasta que tem "
                                     "trabalhos.csv, programa.csv e evento.conf");
    if (!schedule)
        return std::nullopt;
    return draftFromSchedule(*schedule, options.sessionGapMinutes, file, diagnostics);
}

} // namespace

std::vector<std::string> ReadResult::report() const
{
    return reportLines(errors, warnings);
}

ReadResult readEvent(const std::filesystem::path& input, const ReadOptions& options)
{
    Diagnostics diagnostics;
    std::error_code error;
    std::optional<Draft> draft;
    if (std::filesystem::is_directory(input, error))
        draft = isEasyChairFolder(input) ? readEasyChair(input, diagnostics) : readSpreadsheets(input, diagnostics);
    else if (std::filesystem::exists(input, error))
        draft = readSchedule(input, options, diagnostics);
    else
        diagnostics.error({input.string(), 0}, "não existe");

    ReadResult result;
    if (draft) {
        // Only for an event without errors: reading every PDF is the longest part of the
        // reading. They are read while the event is assembled, and left when that finds errors.
        const auto folder = std::filesystem::is_directory(input, error) ? input : input.parent_path();
        // Declared before the future, with the stop source: a future from std::async waits in its
        // destructor, so what the thread refers to outlives it even during an exception.
        Diagnostics fullPaperProblems;
        std::stop_source unwanted;
        std::future<std::map<int, FullPaper>> fullPapers;
        if (!diagnostics.hasErrors())
            fullPapers = std::async(std::launch::async, [&] {
                return readFullPapers(folder, *draft, options.maxFullPaperBytes, fullPaperProblems, unwanted.get_token());
            });
        try {
            result.event = assembleEvent(*draft, options.abstractFormat, diagnostics);
        } catch (...) {
            // Unwinding destroys the future, which waits for the thread; the stop request shortens
            // that wait.
            unwanted.request_stop();
            throw;
        }
        if (diagnostics.hasErrors())
            unwanted.request_stop();
        // get() waits for the thread even after a stop request and rethrows what it threw. Without
        // a thread the future is invalid and must not be asked.
        auto read = fullPapers.valid() ? fullPapers.get() : std::map<int, FullPaper>();
        if (!diagnostics.hasErrors()) {
            diagnostics.take(std::move(fullPaperProblems));
            for (Paper& paper : result.event.papers)
                if (auto found = read.find(paper.id); found != read.end())
                    paper.fullPaper = std::move(found->second);
        }
    }
    result.errors = diagnostics.errors();
    result.warnings = diagnostics.warnings();
    return result;
}

} // namespace builder
