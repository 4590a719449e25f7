#pragma once

#include <string>
#include <vector>

namespace process {

// The child's descriptor through which the program and its own executables talk.
inline constexpr int kChildDescriptor = 3;

// Starts `program` with `arguments` after its own name, never through a shell, with
// `descriptor` as its kChildDescriptor and nothing to read or write on its standard three. The
// child's id, or -1 when the system refuses. POSIX only.
int spawnWithDescriptor(const std::string& program, const std::vector<std::string>& arguments, int descriptor);

} // namespace process
