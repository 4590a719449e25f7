#include "files/regular_file.h"

#include "files/descriptor.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace files {

RegularFile readRegularFile(const std::string& path, std::size_t limit)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return {errno == ENOENT || errno == ENOTDIR ? RegularFile::State::Missing : RegularFile::State::Unreadable, {}};
    if (!S_ISREG(info.st_mode))
        return {RegularFile::State::Unreadable, {}};
    // Non-blocking, so that a named pipe put in the file's place meanwhile returns at once; the
    // type and size are checked again on what was opened.
    const Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.get() < 0 || ::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode))
        return {RegularFile::State::Unreadable, {}};
    if (std::size_t(info.st_size) > limit)
        return {RegularFile::State::TooLarge, {}};
    // The file may grow while it is read: one byte beyond the limit is enough to tell.
    std::string bytes(std::size_t(info.st_size) + 1, '\0');
    std::size_t filled = 0;
    while (filled <= limit) {
        if (filled == bytes.size())
            bytes.resize(std::min(bytes.size() * 2, limit + 1));
        const ssize_t got = ::read(file.get(), bytes.data() + filled, bytes.size() - filled);
        if (got < 0 && errno == EINTR)
            continue;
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
