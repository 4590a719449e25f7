// ui-*: what a visitor waits for, through the program's real widgets on the offscreen platform:
// from the release of a page's button until the result has painted, against the bare
// client-library loop over the fastest statement that gives the same rows (bench/fastest.h) on
// the same database, the rows compared value by value (bench/rows_hash.h). memory-title-list:
// the peak resident memory of the whole program with the title list open, over the same program
// holding the fastest statement's rows for the same first screen.
//
//   bench_ui                             every figure, at each size of the synthetic event
//   bench_ui --memory program|limit DB   one memory measurement: prints the peak kB and the rows

#include "bare_client.h"
#include "child.h"
#include "events.h"
#include "fastest.h"
#include "measure.h"
#include "program.h"
#include "rows_hash.h"
#include "screen.h"
#include "statements.h"

#include "pages/Authors.h"
#include "pages/PaperList.h"
#include "pages/Search.h"
#include "widgets/dbgrid.h"
#include "widgets/edit.h"
#include "widgets/label.h"
#include "widgets/pagecontrol.h"
#include "widgets/speedbutton.h"
#include "widgets/panellist.h"
#include "widgets/text.h"

#include <QApplication>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>

namespace {

constexpr double timeTarget = 1.30;
constexpr double memoryTarget = 1.20;

struct Action {
    std::string name;
    std::function<double()> program; // seconds, through the widgets
    std::function<double()> limit;   // seconds, the bare loop
    std::function<void()> checkRows; // after a round of both: the same number of rows
};

void requireSameRows(const std::string& name, int programRows, long limitRows)
{
    if (programRows != limitRows)
        throw std::runtime_error(name + ": the program holds " + std::to_string(programRows)
                                 + " rows, the fastest statement gives " + std::to_string(limitRows));
}

// The rows the program's query holds, value by value in their order, against as many first rows
// of the fastest statement: its time stands for the program's only if they are the same.
void requireSameValues(const std::string& name, const dataset::Query& query, bench::BareClient& bare,
                       const std::string& fastestSql, const std::vector<std::string>& parameters = {})
{
    const int rows = query.recordCount();
    const auto limit = bare.hashFirst(fastestSql, rows, parameters);
    requireSameRows(name, rows, limit.rows);
    std::vector<int> fields;
    for (const auto& column : limit.columns)
        fields.push_back(query.fieldIndex(column));
    bench::RowsHash program;
    for (int row = 0; row < rows; ++row) {
        for (const int field : fields)
            program.value(query.text(row, field));
        program.endRow();
    }
    if (program.result() != limit.rowsHash)
        throw std::runtime_error(name + ": the program's " + std::to_string(rows)
                                 + " rows are not the fastest statement's (their hashes differ)");
}

void measureTimes(const bench::SyntheticEvent& event, int repetitions)
{
    bench::ProgramWindows program(event.database);
    // The statements' loop attaches with the program's page cache: the fastest this engine gives.
    bench::BareClient bare(event.database, TdtmMain::cachePages);
    auto& window = *program.window;
    auto& data = program.data;
    window.showPapersMenu();
    bench::settle();

    auto& search = *window.search;
    // The form opened afresh, its label empty, so that the count paints anew.
    const auto searchFor = [&](const std::string& author) {
        search.openForm();
        search.edtAutor->setText(widgets::fromDatabase(author));
        return bench::pressUntilPainted(search.SpeedButton6, search.lblResultado);
    };
    // A name far down the authors list, seldom part of another one, as bench_fetch chooses it.
    const std::string rareAuthor = bench::longNameFrom(window, data, event.papers * 3 / 4);
    bench::BareClient::Fetched fetched;
    std::vector<Action> actions;
    for (const auto& [name, author] : {std::pair<std::string, std::string>{"ui-search-author-common", "SILVA"},
                                       std::pair<std::string, std::string>{"ui-search-author-rare", rareAuthor}}) {
        actions.push_back({name, [&, author] { return searchFor(author); },
                           [&, author] {
                               return bench::timed([&] {
                                   fetched = bare.fetchAll(bench::fastest::searchByAuthor, {"%" + author + "%"});
                               });
                           },
                           [&, name, author] {
                               requireSameRows(name, data.IBqryPesquisa.recordCount(), fetched.rows);
                               requireSameValues(name, data.IBqryPesquisa, bare, bench::fastest::searchByAuthor,
                                                 {"%" + author + "%"});
                           }});
    }
    // The count against the engine's count of the same rows, and one bare repaint of the label.
    actions.push_back({"ui-search-all", [&] { return searchFor(""); },
                       [&] {
                           return bench::timed([&] {
                               bare.fetchAll(bench::fastest::searchAllCount);
                               search.lblResultado->repaint();
                           });
                       },
                       [&] {
                           const int counted = search.lblResultado->text().split(QLatin1Char(' ')).front().toInt();
                           requireSameRows("ui-search-all", counted, bare.fetchAll(bench::fastest::searchAll).rows);
                       }});
    // The authors list closed again each time, so that the press opens it; its first screen
    // against the same rows of the fastest statement and one bare repaint of the same page.
    actions.push_back({"ui-authors-first-screen",
                       [&] {
                           data.IBqryAutores.close();
                           window.pgcMain->selectPage(TfrmMain::tbsPrincipal);
                           return bench::pressUntilPainted(window.SpeedButton1, window.authors->DBGrid1->viewport());
                       },
                       [&] {
                           const int shown = data.IBqryAutores.recordCount();
                           window.pgcMain->selectPage(TfrmMain::tbAutores);
                           bench::markWhole(*window.pgcMain->page(TfrmMain::tbAutores));
                           bench::PaintCounter counter(window.authors->DBGrid1->viewport());
                           const double seconds = bench::timed([&] {
                               fetched = bare.fetchFirst(bench::fastest::authors, shown);
                               bench::paintMarked(window); // one bare repaint of the same page
                           });
                           if (counter.paints == 0)
                               throw std::runtime_error("ui-authors-first-screen: the bare repaint painted no grid");
                           return seconds;
                       },
                       [&] {
                           requireSameValues("ui-authors-first-screen", data.IBqryAutores, bare, bench::fastest::authors);
                       }});

    // Ctrl+End on the authors list, opened afresh each time, against its last screen by the
    // names' descending index and one bare repaint of the grid.
    auto* authorsGrid = window.authors->DBGrid1;
    actions.push_back({"ui-authors-end",
                       [&] {
                           data.IBqryAutores.close();
                           window.pgcMain->selectPage(TfrmMain::tbsPrincipal);
                           window.authors->openList();
                           authorsGrid->setFocus();
                           bench::settle();
                           bench::PaintCounter counter(authorsGrid->viewport());
                           return bench::timed([&] {
                               QTest::keyClick(authorsGrid, Qt::Key_End, Qt::ControlModifier);
                               bench::waitForPaint(counter, 0);
                           });
                       },
                       [&] {
                           const int shown = authorsGrid->viewport()->height() / authorsGrid->rowHeight(0) + 2;
                           return bench::timed([&] {
                               fetched = bare.fetchFirst(bench::fastest::authorsFromTheEnd, shown);
                               authorsGrid->viewport()->repaint();
                           });
                       },
                       [&] {
                           requireSameRows("ui-authors-end", data.IBqryAutores.recordCount(),
                                           bare.fetchAll(bench::fastest::authors).rows);
                       }});

    // The title list closed again each time, so that the press opens it; its first screen
    // against the same rows of the fastest statement and one bare repaint of the page the press
    // shows: the list, and the navigation bar with its navigator beneath it.
    actions.push_back({"ui-title-list-first-screen",
                       [&] {
                           data.IBqryPesquisa.close();
                           window.pgcMain->selectPage(TfrmMain::tbsPrincipal);
                           return bench::pressUntilPainted(window.SpeedButton2, window.paperList->DBCtrlGrid2);
                       },
                       [&] {
                           const int shown = data.IBqryPesquisa.recordCount();
                           window.pgcMain->selectPage(TfrmMain::tbGrid);
                           bench::markWhole(*window.pgcMain->page(TfrmMain::tbGrid));
                           bench::PaintCounter counter(window.paperList->DBCtrlGrid2);
                           const double seconds = bench::timed([&] {
                               fetched = bare.fetchFirst(bench::fastest::titleList, shown);
                               bench::paintMarked(window);
                           });
                           if (counter.paints == 0)
                               throw std::runtime_error("ui-title-list-first-screen: the bare repaint painted no list");
                           return seconds;
                       },
                       [&] {
                           requireSameValues("ui-title-list-first-screen", data.IBqryPesquisa, bare, bench::fastest::titleList);
                       }});

    for (const auto& action : actions) {
        if (!bench::selected(action.name))
            continue;
        action.program();
        const auto result = bench::compare(repetitions, action.program, action.limit);
        action.checkRows();
        char line[160];
        std::snprintf(line, sizeof line, "program %9.2f ms  fastest statement %9.2f ms  ratio %.2f",
                      result.measured * 1e3, result.baseline * 1e3, result.ratio);
        bench::printGrowth(action.name, event.papers, line);
        if (event.papers == bench::figurePapers)
            bench::printFigure(action.name, result.ratio, timeTarget);
    }
}

long long peakKilobytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stoll(line.substr(6));
    throw std::runtime_error("no VmHWM in /proc/self/status");
}

// The whole program with the title list on its page: opened by its button, or holding the
// fastest statement's rows in the same query.
int measureMemoryOnce(bool byTheProgram, const std::string& database)
{
    bench::ProgramWindows program(database);
    auto& window = *program.window;
    auto& query = program.data.IBqryPesquisa;
    window.showPapersMenu();
    bench::settle();
    auto* list = window.paperList->DBCtrlGrid2;
    if (byTheProgram) {
        bench::pressUntilPainted(window.SpeedButton2, list);
    } else {
        bench::PaintCounter counter(list);
        query.clearSql();
        query.addSql(bench::fastest::titleList);
        // The rows the list holds on its first screen, as the program's own press leaves it:
        // the count known beforehand, the rows fetched as the list shows them.
        if (const auto rows = program.data.titleListRows())
            query.expectRows(*rows);
        query.open();
        window.paperList->showSearchResult();
        bench::waitForPaint(counter, 0);
    }
    std::printf("%lld %d\n", peakKilobytes(), query.recordCount());
    return 0;
}

struct Peak {
    double kilobytes = 0;
    int rows = 0;
};

Peak peakInChild(const char* self, const char* side, const std::string& database)
{
    const auto report = bench::runChild(self, {"--memory", side, database}, bench::currentEnvironment(), STDOUT_FILENO);
    Peak peak;
    if (std::sscanf(report.text.c_str(), "%lf %d", &peak.kilobytes, &peak.rows) != 2)
        throw std::runtime_error("a memory measurement failed");
    return peak;
}

void measureMemory(const bench::SyntheticEvent& event, int repetitions)
{
    const char* self = "/proc/self/exe";
    std::vector<double> ratios, programPeaks, limitPeaks;
    for (int round = 0; round < repetitions; ++round) {
        const Peak byProgram = peakInChild(self, "program", event.database);
        const Peak byLimit = peakInChild(self, "limit", event.database);
        requireSameRows("memory-title-list", byProgram.rows, byLimit.rows);
        ratios.push_back(byProgram.kilobytes / byLimit.kilobytes);
        programPeaks.push_back(byProgram.kilobytes);
        limitPeaks.push_back(byLimit.kilobytes);
    }
    char line[160];
    std::snprintf(line, sizeof line, "program %9.1f MB  fastest statement %9.1f MB  ratio %.2f",
                  bench::median(programPeaks) / 1e3, bench::median(limitPeaks) / 1e3, bench::median(ratios));
    bench::printGrowth("memory-title-list", event.papers, line);
    if (event.papers == bench::figurePapers)
        bench::printFigure("memory-title-list", bench::median(ratios), memoryTarget);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const bool once = argc == 4 && std::strcmp(argv[1], "--memory") == 0
                      && (std::strcmp(argv[2], "program") == 0 || std::strcmp(argv[2], "limit") == 0);
    if (argc != 1 && !once) {
        std::fprintf(stderr, "usage: %s [--memory program|limit DATABASE]\n", argv[0]);
        return 2;
    }
    QApplication application(argc, argv);
    try {
        if (once)
            return measureMemoryOnce(std::strcmp(argv[2], "program") == 0, argv[3]);
        for (const auto& event : bench::syntheticEvents())
            measureTimes(event, bench::repetitionsFromEnvironment(5));
        for (const auto& event : bench::syntheticEvents())
            if (bench::selected("memory-title-list"))
                measureMemory(event, bench::repetitionsFromEnvironment(5));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bench_ui: %s\n", error.what());
        return 1;
    }
    return 0;
}
