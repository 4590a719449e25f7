// fetch-*: each of the program's statements opened and fetched to the last row through the data
// module's query, against the bare client-library loop for the same statement and values.
//
//   bench_fetch DATABASE

#include "bare_client.h"
#include "measure.h"
#include "statements.h"

#include "data/UdtmMain.h"

#include <cstdio>
#include <exception>
#include <string>

namespace {

constexpr double target = 1.10;

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DATABASE\n", argv[0]);
        return 2;
    }
    try {
        TdtmMain module([](const std::exception& error) { std::fprintf(stderr, "data module: %s\n", error.what()); });
        bench::useDatabase(module, argv[1]);
        bench::BareClient bare(argv[1]);
        const int repetitions = bench::repetitionsFromEnvironment(5);

        for (const auto& statement : bench::programStatements(module)) {
            long queryRows = 0;
            bench::BareClient::Fetched bareRows;
            const auto measured = [&] {
                statement.prepare();
                const double seconds = bench::timed([&] {
                    statement.query.open();
                    statement.query.last();
                });
                queryRows = statement.query.recordCount();
                statement.query.close();
                return seconds;
            };
            statement.prepare();
            const auto placeholders = bench::withPlaceholders(statement.query.sqlText());
            std::vector<std::string> values;
            for (const auto& name : placeholders.names)
                values.push_back(statement.values.at(name));
            const auto baseline = [&] {
                return bench::timed([&] { bareRows = bare.fetchAll(placeholders.text, values); });
            };
            const auto result = bench::compare(repetitions, measured, baseline);
            if (queryRows != bareRows.rows)
                throw std::runtime_error(statement.name + ": the query fetched " + std::to_string(queryRows)
                                         + " rows, the bare loop " + std::to_string(bareRows.rows));
            std::printf("  %-28s %7ld rows  query %8.2f ms  bare loop %8.2f ms\n", statement.name.c_str(),
                        queryRows, result.measured * 1e3, result.baseline * 1e3);
            bench::printFigure(statement.name, result.ratio, target);
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bench_fetch: %s\n", error.what());
        return 1;
    }
    return 0;
}
