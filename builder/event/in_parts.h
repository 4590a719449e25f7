#pragma once

#include <algorithm>
#include <cstddef>
#include <future>
#include <thread>
#include <type_traits>
#include <vector>

namespace builder {

// Calls `work(from, to)` over the items [0, count) in parts of at least `perPart` items, each part
// on a thread of its own, the first on this one: a small count is not worth a thread. Returns
// when every part is done, with what each part returned, in the parts' order (nothing for work
// that returns nothing); throws what a part threw.
template <typename Work>
auto inParts(std::size_t count, std::size_t perPart, Work work)
{
    using Result = std::invoke_result_t<Work&, std::size_t, std::size_t>;
    const std::size_t parts = std::clamp<std::size_t>(count / perPart, 1, std::max(1u, std::thread::hardware_concurrency()));
    std::vector<std::future<Result>> others;
    for (std::size_t part = 1; part < parts; ++part)
        others.push_back(std::async(std::launch::async, work, count * part / parts, count * (part + 1) / parts));
    if constexpr (std::is_void_v<Result>) {
        work(0, count / parts);
        for (auto& other : others)
            other.get();
    } else {
        std::vector<Result> results;
        results.push_back(work(0, count / parts));
        for (auto& other : others)
            results.push_back(other.get());
        return results;
    }
}

} // namespace builder
