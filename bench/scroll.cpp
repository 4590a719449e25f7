// scroll-100k: the keys Page Down and End pressed on the title list of the main window, opened by
// its page, each followed by its repaint, against the same keys on a list of 100 rows. The list
// opens outside the timing; the figure is for the event of 100 000 papers, and the smaller
// events show how the cost grows.

#include "events.h"
#include "measure.h"
#include "program.h"
#include "screen.h"
#include "statements.h"

#include "pages/PaperList.h"
#include "widgets/panellist.h"

#include <QApplication>

#include <cstdio>
#include <exception>

namespace {

constexpr double target = 1.10;
// Ten pages down from the top, then the last row: every key moves the current row.
const std::initializer_list<Qt::Key> keys = {Qt::Key_PageDown, Qt::Key_PageDown, Qt::Key_PageDown,
                                             Qt::Key_PageDown, Qt::Key_PageDown, Qt::Key_PageDown,
                                             Qt::Key_PageDown, Qt::Key_PageDown, Qt::Key_PageDown,
                                             Qt::Key_PageDown, Qt::Key_End};

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    try {
        for (const auto& event : bench::syntheticEvents()) {
            bench::ProgramWindows program(event.database);
            auto& window = *program.window;
            auto& query = program.data.IBqryPesquisa;
            window.showPapersMenu();
            auto* list = window.paperList->DBCtrlGrid2;

            int titleRows = 0;
            const auto onTitleList = [&] {
                window.paperList->listAllByTitle();
                titleRows = query.expectedRowCount(); // the rows its scroll bar spans
                return bench::keysUntilPainted(list, keys);
            };
            const auto onHundredRows = [&] {
                query.clearSql();
                query.addSql(bench::everyPaper(100));
                query.open();
                window.paperList->showSearchResult();
                return bench::keysUntilPainted(list, keys);
            };
            const auto result = bench::compare(bench::repetitionsFromEnvironment(7), onTitleList, onHundredRows);
            char line[160];
            std::snprintf(line, sizeof line, "one key and repaint: %.3f ms on %d rows, %.3f ms on 100",
                          result.measured * 1e3 / static_cast<double>(keys.size()), titleRows,
                          result.baseline * 1e3 / static_cast<double>(keys.size()));
            bench::printGrowth("scroll-100k", event.papers, line);
            if (event.papers == bench::figurePapers)
                bench::printFigure("scroll-100k", result.ratio, target);
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bench_scroll: %s\n", error.what());
        return 1;
    }
    return 0;
}
