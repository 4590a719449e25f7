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
    int error = 0; // when Unreadable: what the system said (errno), or 0 for a file that is not a regular one
};

// Reads the file at `path` when it is a regular file of at most `limit` bytes. Nothing else
// blocks or is read: a named pipe or a device is not even opened, a huge file not read.
RegularFile readRegularFile(const std::string& path, std::size_t limit);

// The first `count` bytes of the regular file at `path` (all of it when it is shorter), read
// with the same care.
RegularFile readRegularFileStart(const std::string& path, std::size_t count);

// Whether this process may write the file at `path` (an existing file, opened for nothing).
bool isWritable(const std::string& path);

struct CopiedFile {
    // Unwritable: `to` exists already (a link there included) or cannot be written.
    enum class State { Copied, Missing, Unreadable, TooLarge, Unwritable };
    State state = State::Missing;
    std::size_t size = 0;
};

// Copies the regular file at `from` into a new file `to`, which is never a file that was there
// before nor reached through a link, when it is at most `limit` bytes. Read as readRegularFile
// reads, a piece at a time.
CopiedFile copyRegularFile(const std::string& from, const std::string& to, std::size_t limit);

} // namespace files
