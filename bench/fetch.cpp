// fetch-*: each of the program's statements opened and fetched to the last row through the data
// module's query, against the bare client-library loop for the same statement and values on
// the same database (the KAVEL.GDB beside this program). The pages' own actions give the
// statements; the main window is then closed down, so that no control bound to a query adds
// its own work to the query's time.

#include "bare_client.h"
#include "measure.h"
#include "program.h"
#include "statements.h"

#include "data/program_folder.h"

#include <QApplication>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <string>

namespace {

constexpr double target = 1.10;
// Short statements repeat until each side has run about this long, so that their medians hold.
constexpr double secondsPerSide = 1.0;

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    try {
        bench::ProgramWindows program;
        bench::BareClient bare(programFolder() + "KAVEL.GDB", TdtmMain::cachePages); // the program's page cache
        const int repetitions = bench::repetitionsFromEnvironment(5);

        const auto statements = bench::programStatements(*program.window, program.data);
        program.window.reset();
        for (const auto& statement : statements) {
            if (!bench::selected(statement.name))
                continue;
            auto& query = statement.query;
            statement.load();
            const auto placeholders = bench::withPlaceholders(query.sqlText());
            std::vector<std::string> values;
            for (const auto& name : placeholders.names)
                values.push_back(statement.values.at(name));

            int queryRows = 0;
            bench::BareClient::Fetched bareRows;
            const auto measured = [&] {
                statement.load();
                const double seconds = bench::timed([&] {
                    query.open();
                    query.last();
                });
                queryRows = query.recordCount();
                query.close();
                return seconds;
            };
            const auto baseline = [&] {
                return bench::timed([&] { bareRows = bare.fetchAll(placeholders.text, values); });
            };
            const int rounds = std::max(repetitions, static_cast<int>(secondsPerSide / baseline()) | 1);
            const auto result = bench::compare(rounds, measured, baseline);
            if (queryRows != statement.pageRows || queryRows != bareRows.rows)
                throw std::runtime_error(statement.name + ": the page fetched " + std::to_string(statement.pageRows)
                                         + " rows, the query " + std::to_string(queryRows) + ", the bare loop "
                                         + std::to_string(bareRows.rows));
            std::printf("  %-28s %7d rows  query %8.2f ms  bare loop (engine) %8.2f ms\n", statement.name.c_str(),
                        queryRows, result.measured * 1e3, result.baseline * 1e3);
            bench::printFigure(statement.name, result.ratio, target);
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bench_fetch: %s\n", error.what());
        return 1;
    }
    return 0;
}
