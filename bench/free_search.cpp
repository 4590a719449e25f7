// ui-free-search: one keystroke in the free search bar until the bar has painted its count,
// typing the second of two common words, on the synthetic event of 100 000 papers, against the
// bare client-library loop of the statement the bar ran, with the same values; then that
// keystroke's time on the event of 10 000 papers, in milliseconds.

#include "bare_client.h"
#include "measure.h"
#include "painting.h"
#include "program.h"

#include "data/program_folder.h"
#include "pages/FreeSearch.h"
#include "text/fold.h"
#include "widgets/label.h"
#include "widgets/panel.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>

#include <cstdio>
#include <exception>
#include <map>
#include <string>

namespace {

constexpr double target = 1.30;
constexpr double millisecondsAt10k = 50;
const QString kBefore = QStringLiteral("manejo sol"); // the keystroke makes it "manejo solo"

// The bound value of each parameter the bar names, by its upper-case name.
std::map<std::string, std::string> boundWords(const QString& typed)
{
    std::map<std::string, std::string> values;
    const auto terms = text::searchTerms(typed.toStdString());
    for (std::size_t term = 0; term < terms.size(); ++term)
        for (std::size_t word = 0; word < terms[term].size(); ++word)
            values["W" + std::to_string(term + 1) + "_" + std::to_string(word + 1)] = terms[term][word];
    return values;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    try {
        bench::ProgramWindows program;
        auto& window = *program.window;
        auto& bar = *window.freeSearch;
        window.show();
        bar.open();
        if (bar.pnlBuscaLivre->isHidden())
            throw std::runtime_error("the synthetic event has no word index");
        bench::PaintCounter counter(bar.lblContagem);

        // Seconds from the keystroke to the painted count.
        const auto keystroke = [&] {
            {
                const QSignalBlocker quiet(bar.edtBuscaLivre);
                bar.edtBuscaLivre->setText(kBefore);
            }
            bar.lblContagem->setText(QString());
            bench::settle();
            const int paintsBefore = counter.paints;
            const double seconds = bench::timed([&] {
                QKeyEvent press(QEvent::KeyPress, Qt::Key_O, Qt::NoModifier, QStringLiteral("o"));
                QKeyEvent release(QEvent::KeyRelease, Qt::Key_O, Qt::NoModifier, QStringLiteral("o"));
                QCoreApplication::sendEvent(bar.edtBuscaLivre, &press);
                QCoreApplication::sendEvent(bar.edtBuscaLivre, &release);
                bench::settle();
            });
            if (counter.paints == paintsBefore || bar.lblContagem->text().isEmpty())
                throw std::runtime_error("the keystroke painted no count");
            return seconds;
        };

        keystroke();
        const auto placeholders = bench::withPlaceholders(program.data.IBqryBuscaLivre.sqlText());
        const auto words = boundWords(bar.edtBuscaLivre->text());
        std::vector<std::string> values;
        for (const auto& name : placeholders.names)
            values.push_back(words.at(name));
        bench::BareClient bare(programFolder() + "KAVEL.GDB");
        const auto baseline = [&] {
            return bench::timed([&] {
                if (bare.fetchAll(placeholders.text, values).rows != 1)
                    throw std::runtime_error("the count statement gave no single row");
            });
        };
        const int repetitions = bench::repetitionsFromEnvironment(15);
        const auto result = bench::compare(repetitions, keystroke, baseline);
        std::printf("  %-28s \"%s\": %s; keystroke to painted count %.2f ms, bare loop (engine) %.2f ms\n",
                    "ui-free-search", qPrintable(bar.edtBuscaLivre->text()), qPrintable(bar.lblContagem->text()),
                    result.measured * 1e3, result.baseline * 1e3);
        bench::printFigure("ui-free-search", result.ratio, target);

        program.data.IBdbMain.close();
        program.data.databaseFile = programFolder() + "KAVEL-10000.GDB";
        program.data.attach();
        keystroke();
        std::vector<double> times;
        for (int round = 0; round < repetitions; ++round)
            times.push_back(keystroke());
        std::printf("  %-28s \"%s\": %s at 10 000 papers\n", "ui-free-search-10k-ms",
                    qPrintable(bar.edtBuscaLivre->text()), qPrintable(bar.lblContagem->text()));
        bench::printFigure("ui-free-search-10k-ms", bench::median(times) * 1e3, millisecondsAt10k);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bench_free_search: %s\n", error.what());
        return 1;
    }
    return 0;
}
