#include "files/regular_file.h"

#ifdef _WIN32
#include "files/wide_path.h"

#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cerrno>
#include <utility>

namespace files {
namespace {

// Reads a file of `size` bytes through `readSome(buffer, capacity)`, which gives the number of
// bytes read, 0 at the end or -1 on an error. The file may grow while it is read: one byte beyond
// the limit is enough to tell.
template <typename ReadSome>
RegularFile readUpToLimit(std::size_t size, std::size_t limit, ReadSome readSome)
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

} // namespace

#ifdef _WIN32
namespace {

// An open file handle, closed with the object.
class FileHandle {
public:
    explicit FileHandle(HANDLE handle) noexcept : m_handle(handle) {}
    ~FileHandle()
    {
        if (m_handle != INVALID_HANDLE_VALUE)
            CloseHandle(m_handle);
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;

    HANDLE get() const noexcept { return m_handle; }

private:
    HANDLE m_handle = INVALID_HANDLE_VALUE;
};

} // namespace

RegularFile readRegularFile(const std::string& path, std::size_t limit)
{
    const std::wstring wide = widePath(path);
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        return {error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? RegularFile::State::Missing
                                                                                : RegularFile::State::Unreadable,
                {}};
    }
    if (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE))
        return {RegularFile::State::Unreadable, {}};
    // What was opened is checked again: a pipe or a device put in the file's place meanwhile is
    // not read.
    const FileHandle file(CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    LARGE_INTEGER size {};
    if (file.get() == INVALID_HANDLE_VALUE || GetFileType(file.get()) != FILE_TYPE_DISK
        || !GetFileSizeEx(file.get(), &size))
        return {RegularFile::State::Unreadable, {}};
    return readUpToLimit(std::size_t(size.QuadPart), limit, [&](char* buffer, std::size_t capacity) -> long long {
        DWORD got = 0;
        return ReadFile(file.get(), buffer, DWORD(std::min<std::size_t>(capacity, 1 << 30)), &got, nullptr) ? got : -1;
    });
}
#else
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

} // namespace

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
    return readUpToLimit(std::size_t(info.st_size), limit, [&](char* buffer, std::size_t capacity) -> long long {
        ssize_t got;
        do
            got = ::read(file.get(), buffer, capacity);
        while (got < 0 && errno == EINTR);
        return got;
    });
}

#endif

} // namespace files
