/*
 * Reads whole files, reads their beginnings and copies them, giving each outcome as a state. All
 * three start in openRegular, which checks type and size and hands over the open descriptor. That
 * size is only a first estimate: the loops count the bytes that really arrive, because a file can
 * change meanwhile. Reads and writes interrupted by a signal are repeated.
 */
#include "files/regular_file.h"

// The POSIX half; the Windows one is regular_file_windows.cpp.
#ifndef _WIN32
#include "files/descriptor.h"
#include "files/read_up_to_limit.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>

namespace files {

namespace {

// The file at `path` opened for reading when it is a regular file of at most `limit` bytes, with
// its size; else why not (and errno, when a call failed).
RegularFile::State openRegular(const std::string& path, std::size_t limit, Descriptor& file, std::size_t& size,
                               int& error)
{
    struct stat info {};
    error = 0;
    // stat follows links, so a link to a regular file is accepted. ENOTDIR, a path leading through
    // something that is not a folder, counts as missing too.
    if (::stat(path.c_str(), &info) != 0) {
        error = errno;
        return error == ENOENT || error == ENOTDIR ? RegularFile::State::Missing : RegularFile::State::Unreadable;
    }
    if (!S_ISREG(info.st_mode))
        return RegularFile::State::Unreadable;
    // Non-blocking, so that a named pipe put in the file's place meanwhile returns at once; the
    // type and size are checked again on what was opened.
    file = Descriptor(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    // When open fails, fstat is not reached, so errno still belongs to the call that failed.
    if (file.get() < 0 || ::fstat(file.get(), &info) != 0) {
        error = errno;
        return RegularFile::State::Unreadable;
    }
    // error is still 0 here, which tells the caller that no call failed and the type was wrong.
    if (!S_ISREG(info.st_mode))
        return RegularFile::State::Unreadable;
    // Set before the limit is tested, so that copyRegularFile can report the size of a file that
    // is too large.
    size = std::size_t(info.st_size);
    return size > limit ? RegularFile::State::TooLarge : RegularFile::State::Read;
}

} // namespace

RegularFile readRegularFile(const std::string& path, std::size_t limit)
{
    Descriptor file;
    std::size_t size = 0;
    int error = 0;
    if (const RegularFile::State state = openRegular(path, limit, file, size, error); state != RegularFile::State::Read)
        return {state, {}, error};
    // readUpToLimit passes on only a state, so the errno of the failed read is kept here and added
    // to the result afterwards.
    int readError = 0;
    RegularFile result = readUpToLimit(size, limit, [&](char* buffer, std::size_t capacity) -> long long {
        for (;;) {
            const ssize_t got = ::read(file.get(), buffer, capacity);
            if (got >= 0)
                return got;
            if (errno != EINTR) {
                readError = errno;
                return -1;
            }
        }
    });
    if (result.state == RegularFile::State::Unreadable)
        result.error = readError;
    return result;
}

RegularFile readRegularFileStart(const std::string& path, std::size_t count)
{
    Descriptor file;
    std::size_t size = 0;
    int error = 0;
    // With SIZE_MAX as the limit no file is refused for its size; the count alone bounds what is
    // read.
    if (const RegularFile::State state = openRegular(path, SIZE_MAX, file, size, error); state != RegularFile::State::Read)
        return {state, {}, error};
    // For a 100-byte file and a count of 512 this is 100 bytes. If the file shrinks meanwhile, the
    // loop stops early and the resize below drops the unfilled tail.
    std::string bytes(std::min(size, count), '\0');
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        const ssize_t got = ::read(file.get(), bytes.data() + filled, bytes.size() - filled);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return {RegularFile::State::Unreadable, {}, errno};
        if (got == 0)
            break;
        filled += std::size_t(got);
    }
    bytes.resize(filled);
    return {RegularFile::State::Read, std::move(bytes), 0};
}

bool isWritable(const std::string& path)
{
    // access asks with the real user's rights, not the effective ones, and a missing file gives
    // false.
    return ::access(path.c_str(), W_OK) == 0;
}

CopiedFile copyRegularFile(const std::string& from, const std::string& to, std::size_t limit)
{
    using State = CopiedFile::State;
    Descriptor source;
    std::size_t size = 0;
    int error = 0;
    switch (openRegular(from, limit, source, size, error)) {
    case RegularFile::State::Read: break;
    case RegularFile::State::Missing: return {State::Missing, 0};
    case RegularFile::State::Unreadable: return {State::Unreadable, 0};
    case RegularFile::State::TooLarge: return {State::TooLarge, size};
    }
    // O_EXCL makes the open fail when the name exists, even as a link. The umask may narrow the
    // 0644 rights.
    const Descriptor target(::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
    if (target.get() < 0)
        return {State::Unwritable, 0};
    std::string buffer(std::size_t{1} << 16, '\0');
    std::size_t copied = 0;
    while (true) {
        const ssize_t got = ::read(source.get(), buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return {State::Unreadable, copied};
        if (got == 0)
            return {State::Copied, copied};
        // The file may grow while it is copied.
        copied += std::size_t(got);
        // The piece that passes the limit is not written, but earlier ones stay in `to`. With a
        // limit of 100000, a second full piece brings the count to 131072 and stops the copy with
        // 65536 bytes written.
        if (copied > limit)
            return {State::TooLarge, copied};
        // write may take only part of the piece, so the rest is offered again.
        for (ssize_t written = 0; written < got;) {
            const ssize_t put = ::write(target.get(), buffer.data() + written, std::size_t(got - written));
            if (put < 0 && errno == EINTR)
                continue;
            if (put < 0)
                return {State::Unwritable, copied};
            written += put;
        }
    }
}

} // namespace files
#endif
