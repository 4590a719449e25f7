#pragma once

#include <cstddef>
#include <string>

namespace files {

struct RegularFile {
    // Unreadable: not a regular file (a named pipe, a device, a folder), or one that cannot be
    // opened or read.
    enum class State { Read, Missing, Unreadable, TooLarge };
    State state = State::Missing;
    std::string bytes;
};

// Reads the file at `path` when it is a regular file of at most `limit` bytes. Nothing else
// blocks or is read: a named pipe or a device is not even opened, a huge file not read.
RegularFile readRegularFile(const std::string& path, std::size_t limit);

// The first `count` bytes of the regular file at `path` (all of it when it is shorter), read
// with the same care.
RegularFile readRegularFileStart(const std::string& path, std::size_t count);

} // namespace files
