#pragma once

#include "files/regular_file.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>

namespace files {

// Reads a file of `size` bytes through `readSome(buffer, capacity)`, which gives the number of
// bytes read, 0 at the end or -1 on an error. The file may grow while it is read: one byte beyond
// the limit is enough to tell.
template <typename ReadSome>
inline RegularFile readUpToLimit(std::size_t size, std::size_t limit, ReadSome readSome)
{
    if (size > limit)
        return {RegularFile::State::TooLarge, {}};
    std::string bytes(size + 1, '\0');
    std::size_t filled = 0;
    while (filled <= limit) {
        if (filled == bytes.size())
            bytes.resize(std::min(bytes.size() * 2, limit + 1));
        const long long got = readSome(bytes.data() + filled, bytes.size() - filled);
        if (got < 0)
            return {RegularFile::State::Unreadable, {}};
        if (got == 0)
            break;
        filled += std::size_t(got);
    }
    if (filled > limit)
        return {RegularFile::State::TooLarge, {}};
    bytes.resize(filled);
    return {RegularFile::State::Read, std::move(bytes)};
}


} // namespace files
