#pragma once

#include <string>
#include <vector>

namespace bench {

long long monotonicNanoseconds();

// What a child process wrote on its report descriptor, and when it was started.
struct ChildReport {
    std::string text;
    long long startedNanoseconds = 0;
};

// Runs `program` with `arguments` (after its name) and `environment` ("NAME=value" entries),
// its descriptor `reportDescriptor` writing into a pipe that is read to the end. Throws unless
// the child ends with status 0.
ChildReport runChild(const std::string& program, const std::vector<std::string>& arguments,
                     const std::vector<std::string>& environment, int reportDescriptor);

// This process's environment.
std::vector<std::string> currentEnvironment();

} // namespace bench
