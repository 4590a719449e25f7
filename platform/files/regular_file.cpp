#include "files/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <utility>

namespace files {
namespace {

// An open file descriptor, closed with the object.
class Descriptor {
public:
    explicit Descriptor(int descriptor) noexcept : m_descriptor(descriptor) {}
    ~Descriptor()
    {
        if (m_descriptor >= 0)
            ::close(m_descriptor);
    }
    Descriptor(Descriptor&& other) noexcept : m_descriptor(std::exchange(other.m_descriptor, -1)) {}
    Descriptor& operator=(Descriptor&&) = delete;

    int get() const noexcept { return m_descriptor; }

private:
    int m_descriptor = -1;
};

// The regular file at `path`, opened for reading, or why it is not read.
std::optional<RegularFile::State> openRegular(const std::string& path, std::optional<Descriptor>& opened,
                                              struct stat& info)
{
    if (::stat(path.c_str(), &info) != 0)
        return errno == ENOENT || errno == ENOTDIR ? RegularFile::State::Missing : RegularFile::State::Unreadable;
    if (!S_ISREG(info.st_mode))
        return RegularFile::State::Unreadable;
    // Non-blocking, so that a named pipe put in the file's place meanwhile returns at once; the
    // type and size are checked again on what was opened.
    opened.emplace(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (opened->get() < 0 || ::fstat(opened->get(), &info) != 0 || !S_ISREG(info.st_mode))
        return RegularFile::State::Unreadable;
    return std::nullopt;
}

// Reads up to `limit` + 1 bytes, so that a file grown past the limit meanwhile shows it.
std::optional<std::size_t> readUpTo(const Descriptor& file, std::string& bytes, std::size_t limit)
{
    std::size_t filled = 0;
    while (filled <= limit) {
        if (filled == bytes.size())
            bytes.resize(std::min(std::max<std::size_t>(bytes.size() * 2, 1), limit + 1));
        const ssize_t got = ::read(file.get(), bytes.data() + filled, bytes.size() - filled);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return std::nullopt;
        if (got == 0)
            break;
        filled += std::size_t(got);
    }
    return filled;
}

} // namespace

RegularFile readRegularFile(const std::string& path, std::size_t limit)
{
    struct stat info {};
    std::optional<Descriptor> file;
    if (const auto refused = openRegular(path, file, info))
        return {*refused, {}};
    if (std::size_t(info.st_size) > limit)
        return {RegularFile::State::TooLarge, {}};
    std::string bytes(std::size_t(info.st_size) + 1, '\0');
    const auto filled = readUpTo(*file, bytes, limit);
    if (!filled)
        return {RegularFile::State::Unreadable, {}};
    if (*filled > limit)
        return {RegularFile::State::TooLarge, {}};
    bytes.resize(*filled);
    return {RegularFile::State::Read, std::move(bytes)};
}

RegularFile readRegularFileStart(const std::string& path, std::size_t count)
{
    struct stat info {};
    std::optional<Descriptor> file;
    if (const auto refused = openRegular(path, file, info))
        return {*refused, {}};
    std::string bytes(std::min(std::size_t(info.st_size), count) + 1, '\0');
    const auto filled = readUpTo(*file, bytes, count);
    if (!filled)
        return {RegularFile::State::Unreadable, {}};
    bytes.resize(std::min(*filled, count));
    return {RegularFile::State::Read, std::move(bytes)};
}

} // namespace files
