// fetch-*: each of the program's statements opened and fetched to the last row through the data
// module's query, against the bare client-library loop for the same statement and values on
// the same database (the KAVEL.GDB beside this program).

#include "bare_client.h"
#include "measure.h"
#include "program.h"
#include "statements.h"

#include "data/program_folder.h"

#include <QApplication>

#include <cctype>
#include <cstdio>
#include <exception>
#include <string>

namespace {

constexpr double target = 1.10;

std::string upper(std::string text)
{
    for (auto& ch : text)
        ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return text;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    try {
        bench::ProgramWindows program;
        bench::BareClient bare(programFolder() + "KAVEL.GDB");
        const int repetitions = bench::repetitionsFromEnvironment(5);

        for (const auto& statement : bench::programStatements(program.window, program.data)) {
            auto& query = statement.query;
            const auto placeholders = bench::withPlaceholders([&] {
                statement.load();
                return query.sqlText();
            }());
            std::vector<std::string> values;
            for (const auto& name : placeholders.names)
                values.push_back(statement.values.at(upper(name)));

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
            const auto result = bench::compare(repetitions, measured, baseline);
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
