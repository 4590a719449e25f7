// The free search on the synthetic events, as a visitor types "manejo solo" into the bar:
// - ui-free-search-keystroke: the last key until the bar has painted its count (the pause in
//   typing left out: it is the bar's own wait), against the index's look-up and intersection
//   alone for the same text, in the same state;
// - ui-free-search-enter: Enter until the paper list has painted, against the ranked papers of
//   the look-up, the bare client-library loop over the list's statement for the first screen's
//   papers and one bare repaint of the list;
// - free-search-blocks-ms: the longest the window does not answer while the 16 letters of
//   "manejo solo milh" are typed one by one, each key handled and then counted (the most a
//   pause could cost); one line at each size of event.

#include "bare_client.h"
#include "measure.h"
#include "painting.h"
#include "program.h"

#include "data/program_folder.h"
#include "pages/FreeSearch.h"
#include "pages/PaperList.h"
#include "pages/word_lookup.h"
#include "text/fold.h"
#include "widgets/label.h"
#include "widgets/panel.h"
#include "widgets/panellist.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <string>

namespace {

constexpr double target = 1.30;
constexpr double mostBlockedMilliseconds = 50;
const QString kBefore = QStringLiteral("manejo sol"); // the last key makes it "manejo solo"
const QString kTyped = QStringLiteral("manejo solo milh");

void pressKey(QWidget* widget, const QString& letter)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, letter);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, letter);
    QCoreApplication::sendEvent(widget, &press);
    QCoreApplication::sendEvent(widget, &release);
}

struct Bar {
    explicit Bar(bench::ProgramWindows& program) : bar(*program.window->freeSearch)
    {
        program.window->show();
        bar.open();
        if (bar.pnlBuscaLivre->isHidden())
            throw std::runtime_error("the synthetic event has no word index");
    }

    void setQuietly(const QString& text)
    {
        const QSignalBlocker quiet(bar.edtBuscaLivre);
        bar.edtBuscaLivre->setText(text);
    }

    // Seconds from the last key to the painted count.
    double keystroke()
    {
        setQuietly(kBefore);
        bar.lblContagem->setText(QString());
        bench::settle();
        bench::PaintCounter counter(bar.lblContagem);
        const double seconds = bench::timed([&] {
            pressKey(bar.edtBuscaLivre, QStringLiteral("o"));
            bar.countNow();
            bench::settle();
        });
        if (counter.paints == 0 || bar.lblContagem->text().isEmpty())
            throw std::runtime_error("the keystroke painted no count");
        return seconds;
    }

    // Seconds from Enter to the painted paper list, with kBefore + "o" counted.
    double enter(QWidget* list)
    {
        bar.open();
        bar.edtBuscaLivre->setText(kBefore + QStringLiteral("o"));
        bar.countNow();
        bench::settle();
        bench::PaintCounter counter(list);
        const double seconds = bench::timed([&] {
            QTest::keyClick(bar.edtBuscaLivre, Qt::Key_Return);
            bench::settle();
        });
        if (counter.paints == 0 || bar.pnlBuscaLivre->isVisible())
            throw std::runtime_error("Enter painted no list");
        return seconds;
    }

    // The longest seconds one letter keeps the window, typing kTyped from nothing.
    double mostBlocked()
    {
        setQuietly(QString());
        bench::settle();
        double longest = 0;
        for (const QChar letter : kTyped)
            longest = std::max(longest, bench::timed([&] {
                pressKey(bar.edtBuscaLivre, QString(letter));
                bar.countNow();
                bench::settle();
            }));
        return longest;
    }

    pages::FreeSearch& bar;
};

std::string sizeName(int papers)
{
    return papers == 100000 ? "" : "-" + std::to_string(papers);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    try {
        const int repetitions = bench::repetitionsFromEnvironment(15);
        const auto terms = text::searchTerms(kBefore.toStdString() + "o");
        for (const int papers : {1000, 10000, 100000}) {
            const auto file = programFolder() + "KAVEL" + sizeName(papers) + ".GDB";
            bench::ProgramWindows program(file);
            Bar bar(program);

            // Its own look-up on the same queries, which the bar uses only while it counts.
            pages::WordLookup lookup(program.data.IBqryBuscaLivre, program.data.IBqryOrdemTitulos);
            lookup.count(text::searchTerms(kBefore.toStdString()));
            const auto intersection = [&] { return bench::timed([&] { lookup.count(terms); }); };

            const auto keystroke = bench::compare(repetitions, [&] { return bar.keystroke(); }, intersection);
            std::printf("  %-28s at %6d papers: \"%s\": %s; keystroke to painted count %.2f ms, intersection %.2f ms\n",
                        "ui-free-search-keystroke", papers, qPrintable(bar.bar.edtBuscaLivre->text()),
                        qPrintable(bar.bar.lblContagem->text()), keystroke.measured * 1e3, keystroke.baseline * 1e3);

            bench::BareClient bare(file, TdtmMain::cachePages); // the program's page cache
            QWidget* list = program.window->paperList->DBCtrlGrid2;
            const auto statement = [&] {
                // The list's statement, as the first Enter (the warm-up's) left it.
                const auto listed = bench::withPlaceholders(program.data.IBqryPesquisa.sqlText());
                return bench::timed([&] {
                    const auto papers = lookup.rankedPapers(terms);
                    // The first screen's papers, one statement each, as the list has them.
                    for (std::size_t row = 0; row < std::min<std::size_t>(papers.size(), 5); ++row)
                        bare.fetchAll(listed.text, {std::to_string(papers[row])});
                    list->repaint(); // one bare repaint of the same page
                });
            };
            const auto enter = bench::compare(repetitions, [&] { return bar.enter(list); }, statement);
            std::printf("  %-28s at %6d papers: %d papers, %d rows fetched; Enter to painted list %.2f ms, ranked "
                        "papers, the first screen's rows and a repaint %.2f ms\n",
                        "ui-free-search-enter", papers, program.data.IBqryPesquisa.expectedRowCount(),
                        program.data.IBqryPesquisa.recordCount(), enter.measured * 1e3, enter.baseline * 1e3);

            std::vector<double> blocked;
            for (int round = 0; round < repetitions; ++round)
                blocked.push_back(bar.mostBlocked());
            const double blockedMs = bench::median(blocked) * 1e3;
            std::printf("  %-28s at %6d papers: \"%s\", the longest key %.1f ms\n", "free-search-blocks-ms", papers,
                        qPrintable(kTyped), blockedMs);
            if (papers == 100000) {
                bench::printFigure("ui-free-search-keystroke", keystroke.ratio, target);
                bench::printFigure("ui-free-search-enter", enter.ratio, target);
                bench::printFigure("free-search-blocks-ms", blockedMs, mostBlockedMilliseconds);
            }
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bench_free_search: %s\n", error.what());
        return 1;
    }
    return 0;
}
