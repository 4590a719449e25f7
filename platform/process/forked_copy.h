#pragma once

#ifndef _WIN32

#include <chrono>
#include <functional>
#include <optional>

namespace process {

// Runs `work` in a copy of this process, for a library call that may never return on hostile
// input: the copy's result is what `work` returns (0 to 255), or nullopt when it ran past `limit`
// (it is then killed) or crashed. The copy ends without running this process's exit handlers.
// Call only while this process runs a single thread.
std::optional<int> inForkedCopy(const std::function<int()>& work, std::chrono::milliseconds limit);

} // namespace process

#endif
