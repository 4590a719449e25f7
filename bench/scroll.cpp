// scroll-100k: the paper list of the main window moving its current row by one and repainting,
// holding 100 000 rows against holding 100, from the middle of the list.

#include "measure.h"
#include "painting.h"
#include "program.h"
#include "statements.h"

#include "pages/PaperList.h"
#include "widgets/panellist.h"

#include <QApplication>

#include <cstdio>
#include <exception>

namespace {

constexpr double target = 1.10;
constexpr int moves = 20; // down, then as many up

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    try {
        bench::ProgramWindows program;
        auto& window = *program.window;
        auto& query = program.data.IBqryPesquisa;
        window.show();
        window.paperList->showSearchResult(); // page 0, the list
        auto* list = window.paperList->DBCtrlGrid2;
        bench::PaintCounter counter(list);

        // Seconds of `moves` moves down and as many up, each repainted, from the middle row of
        // every paper up to `lastId`.
        const auto movesOver = [&](int lastId) {
            query.clearSql();
            query.addSql(bench::everyPaper(lastId));
            query.open();
            query.last();
            query.moveTo(query.recordCount() / 2);
            bench::settle();
            const int paintsBefore = counter.paints;
            const double seconds = bench::timed([&] {
                for (int i = 0; i < moves; ++i) {
                    query.next();
                    bench::settle();
                }
                for (int i = 0; i < moves; ++i) {
                    query.prior();
                    bench::settle();
                }
            });
            if (counter.paints - paintsBefore < 2 * moves)
                throw std::runtime_error("a move did not repaint the list");
            return seconds;
        };
        const auto result = bench::compare(bench::repetitionsFromEnvironment(7), [&] { return movesOver(0); },
                                           [&] { return movesOver(100); });
        std::printf("  %-28s one move and repaint: %.3f ms at 100 000 rows, %.3f ms at 100\n", "scroll-100k",
                    result.measured * 1e3 / (2 * moves), result.baseline * 1e3 / (2 * moves));
        bench::printFigure("scroll-100k", result.ratio, target);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bench_scroll: %s\n", error.what());
        return 1;
    }
    return 0;
}
