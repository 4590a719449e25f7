// memory-100k: the peak memory that the title list adds to the process, its statement run and
// every row held by the query (the page opens on its first screen; End fetches the rest),
// against the sum of its values' bytes as the engine delivers them.
//
//   bench_memory          runs the measurement in fresh processes and prints the figure
//   bench_memory --once   one measurement: prints the added bytes, the values' bytes, the rows
//
// The database is the KAVEL.GDB beside this program, attached as the program attaches it.
// Each measurement needs a process of its own: memory that the allocator got back from a freed
// result would hide the next one's.

#include "bare_client.h"
#include "child.h"
#include "fastest.h"
#include "measure.h"
#include "program.h"

#include "data/program_folder.h"
#include "pages/PaperList.h"

#include <QApplication>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>


namespace {

constexpr double target = 2.0;

long long statusKilobytes(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(field) + ":";
    while (std::getline(status, line))
        if (line.rfind(prefix, 0) == 0)
            return std::stoll(line.substr(prefix.size()));
    throw std::runtime_error(std::string("no ") + field + " in /proc/self/status");
}

// From here on VmHWM is the peak since now.
void resetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

int measureOnce(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    bench::ProgramWindows program;
    bench::BareClient bare(programFolder() + "KAVEL.GDB");
    // The engine's page cache and the libraries' pages are in memory before the measurement.
    const auto fetched = bare.fetchAll(bench::fastest::titleList);
    bare.fetchAll(bench::fastest::titleList);

    auto& query = program.data.IBqryPesquisa;
    const long long before = statusKilobytes("VmRSS");
    resetPeak();
    program.window->paperList->listAllByTitle();
    query.last();
    const long long peak = statusKilobytes("VmHWM");
    if (query.recordCount() != fetched.rows)
        throw std::runtime_error("the title list holds " + std::to_string(query.recordCount())
                                 + " rows, the bare loop fetched " + std::to_string(fetched.rows));
    std::printf("%lld %lld %ld\n", (peak - before) * 1024, fetched.valueBytes, fetched.rows);
    return 0;
}

struct Measurement {
    double addedBytes = 0;
    double valueBytes = 0;
    long rows = 0;
};

Measurement measureInChild(const char* self)
{
    const auto report = bench::runChild(self, {"--once"}, bench::currentEnvironment(), STDOUT_FILENO);
    Measurement m;
    if (std::sscanf(report.text.c_str(), "%lf %lf %ld", &m.addedBytes, &m.valueBytes, &m.rows) != 3)
        throw std::runtime_error("a measurement failed");
    return m;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 2 || (argc == 2 && std::strcmp(argv[1], "--once") != 0)) {
        std::fprintf(stderr, "usage: %s [--once]\n", argv[0]);
        return 2;
    }
    try {
        if (argc == 2)
            return measureOnce(argc, argv);
        std::vector<double> ratios, added;
        Measurement last;
        for (int i = 0; i < bench::repetitionsFromEnvironment(5); ++i) {
            last = measureInChild("/proc/self/exe");
            ratios.push_back(last.addedBytes / last.valueBytes);
            added.push_back(last.addedBytes);
        }
        std::printf("  %-28s %7ld rows  added %8.1f MB  values %8.1f MB\n", "memory-100k", last.rows,
                    bench::median(added) / 1e6, last.valueBytes / 1e6);
        bench::printFigure("memory-100k", bench::median(ratios), target);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bench_memory: %s\n", error.what());
        return 1;
    }
    return 0;
}
