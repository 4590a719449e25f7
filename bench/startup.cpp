// startup: from starting the program's process to its start window shown and painted, against
// the least that the start-up order needs (bench_startup_baseline). Both run beside this program,
// on the offscreen platform, with the first-paint hook preloaded: it reports the paint through a
// pipe and ends the message loop, so each process quits right after its first paint.

#include "child.h"
#include "measure.h"

#include "data/program_folder.h"
#include "dataset/client_library.h"


#include <algorithm>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr double target = 1.20;
constexpr int paintFd = 3;

// This process's environment with the hook's settings in place of any it had.
std::vector<std::string> childEnvironment(const std::string& folder)
{
    const std::vector<std::string> settings = {
        "LD_PRELOAD=" + folder + "libbench_first_paint.so",
        "QT_QPA_PLATFORM=offscreen",
        "BENCH_FIRST_PAINT_FD=" + std::to_string(paintFd),
    };
    std::vector<std::string> out;
    for (const auto& variable : bench::currentEnvironment()) {
        const auto name = variable.substr(0, variable.find('=') + 1);
        const bool overridden = std::any_of(settings.begin(), settings.end(),
                                            [&name](const std::string& setting) { return setting.rfind(name, 0) == 0; });
        if (!overridden)
            out.push_back(variable);
    }
    out.insert(out.end(), settings.begin(), settings.end());
    return out;
}

// Seconds from just before the process starts to its first paint; it must then end with 0.
double secondsToFirstPaint(const std::string& program, const std::vector<std::string>& environment)
{
    const auto report = bench::runChild(program, {}, environment, paintFd);
    if (report.text.empty())
        throw std::runtime_error(program + " painted no window");
    return static_cast<double>(std::stoll(report.text) - report.startedNanoseconds) / 1e9;
}

} // namespace

int main()
{
    try {
        // Both processes share one lock folder, of this user's own.
        dataset::ClientLibrary::useOwnLockFolder();
        const std::string folder = programFolder();
        const auto environment = childEnvironment(folder);
        const auto result = bench::compare(
            bench::repetitionsFromEnvironment(11),
            [&] { return secondsToFirstPaint(folder + "verdalia", environment); },
            [&] { return secondsToFirstPaint(folder + "bench_startup_baseline", environment); });
        std::printf("  %-28s first paint after %.1f ms, the bare Qt program's after %.1f ms\n", "startup",
                    result.measured * 1e3, result.baseline * 1e3);
        bench::printFigure("startup", result.ratio, target);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bench_startup: %s\n", error.what());
        return 1;
    }
    return 0;
}
