#pragma once

#include <algorithm>
#include <cstddef>
#include <future>
#include <thread>
#include <vector>

namespace builder {

// Calls `work(from, to)` over the items [0, count) in parts of at least `perPart` items, each part
// on a thread of its own, the first on this one: a small count is not worth a thread. Returns
// when every part is done; throws what a part threw.
template <typename Work>
void inParts(std::size_t count, std::size_t perPart, Work work)
{
    const std::size_t parts = std::clamp<std::size_t>(count / perPart, 1, std::max(1u, std::thread::hardware_concurrency()));
    std::vector<std::future<void>> others;
    for (std::size_t part = 1; part < parts; ++part)
        others.push_back(std::async(std::launch::async, work, count * part / parts, count * (part + 1) / parts));
    work(0, count / parts);
    for (auto& other : others)
        other.get();
}

} // namespace builder
