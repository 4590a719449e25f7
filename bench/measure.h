#pragma once

// Timing for the benchmarks: a measured case and its baseline run alternately, and a figure is
// the median of the ratios of the repetitions.

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace bench {

inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const auto middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Seconds taken by one call of `work`.
inline double timed(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

struct Comparison {
    double measured = 0; // median seconds
    double baseline = 0;
    double ratio = 0;    // median of the repetitions' ratios
};

// One warm-up round, then `repetitions` rounds of both, the order swapped every round.
inline Comparison compare(int repetitions, const std::function<double()>& measured,
                          const std::function<double()>& baseline)
{
    measured();
    baseline();
    std::vector<double> measuredTimes, baselineTimes, ratios;
    for (int round = 0; round < repetitions; ++round) {
        double m = 0, b = 0;
        if (round % 2 == 0) {
            m = measured();
            b = baseline();
        } else {
            b = baseline();
            m = measured();
        }
        measuredTimes.push_back(m);
        baselineTimes.push_back(b);
        ratios.push_back(m / b);
    }
    return {median(measuredTimes), median(baselineTimes), median(ratios)};
}

// The summary line that bench/run collects.
inline void printFigure(const std::string& name, double ratio, double target)
{
    std::printf("%s: %.2f (target <= %.2f)\n", name.c_str(), ratio, target);
    std::fflush(stdout);
}

// BENCH_ONLY=NAME[,NAME...] measures only those figures (for a profiler, say).
inline bool selected(const std::string& figure)
{
    const char* only = std::getenv("BENCH_ONLY");
    return !only || !*only || ("," + std::string(only) + ",").find("," + figure + ",") != std::string::npos;
}

inline int repetitionsFromEnvironment(int fallback)
{
    const char* value = std::getenv("BENCH_REPETITIONS");
    const int wanted = value ? std::atoi(value) : 0;
    return wanted >= 5 ? wanted : fallback;
}

} // namespace bench
