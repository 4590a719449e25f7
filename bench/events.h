#pragma once

// The synthetic events beside the benchmarks: 1 000 and 10 000 papers show how each cost grows
// with the event; the figures are those of 100 000.

#include "data/program_folder.h"

#include <cstdio>
#include <string>
#include <vector>

namespace bench {

struct SyntheticEvent {
    int papers = 0;
    std::string database;
};

inline std::vector<SyntheticEvent> syntheticEvents()
{
    const std::string folder = programFolder();
    return {{1000, folder + "KAVEL-1000.GDB"}, {10000, folder + "KAVEL-10000.GDB"}, {100000, folder + "KAVEL.GDB"}};
}

inline constexpr int figurePapers = 100000;

// One line of a figure's growth, which bench/run repeats at the end: "NAME at N papers: ...".
inline void printGrowth(const std::string& name, int papers, const std::string& measured)
{
    std::printf("  %-26s at %6d papers: %s\n", name.c_str(), papers, measured.c_str());
    std::fflush(stdout);
}

} // namespace bench
