// The Windows half of regular_file.cpp: wide-character paths, handles instead of descriptors.
#ifdef _WIN32
#include "files/read_up_to_limit.h"
#include "files/regular_file.h"
#include "files/wide_path.h"

#include <windows.h>

#include <algorithm>
#include <utility>

namespace files {

namespace {

// An open file handle, closed with the object.
class FileHandle {
public:
    FileHandle() noexcept = default;
    explicit FileHandle(HANDLE handle) noexcept : m_handle(handle) {}
    ~FileHandle() { close(); }
    FileHandle(FileHandle&& other) noexcept : m_handle(std::exchange(other.m_handle, INVALID_HANDLE_VALUE)) {}
    FileHandle& operator=(FileHandle&& other) noexcept
    {
        if (this != &other) {
            close();
            m_handle = std::exchange(other.m_handle, INVALID_HANDLE_VALUE);
        }
        return *this;
    }

    HANDLE get() const noexcept { return m_handle; }

private:
    void close() noexcept
    {
        if (m_handle != INVALID_HANDLE_VALUE)
            CloseHandle(m_handle);
    }

    HANDLE m_handle = INVALID_HANDLE_VALUE;
};

// The file at `path` opened for reading when it is a regular file, with its size; else why not.
// What was opened is checked again: a pipe or a device put in the file's place meanwhile is not read.
RegularFile::State openRegular(const std::string& path, FileHandle& file, std::size_t& size)
{
    const std::wstring wide = widePath(path);
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? RegularFile::State::Missing
                                                                               : RegularFile::State::Unreadable;
    }
    if (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE))
        return RegularFile::State::Unreadable;
    file = FileHandle(CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    LARGE_INTEGER bytes {};
    if (file.get() == INVALID_HANDLE_VALUE || GetFileType(file.get()) != FILE_TYPE_DISK || !GetFileSizeEx(file.get(), &bytes))
        return RegularFile::State::Unreadable;
    size = std::size_t(bytes.QuadPart);
    return RegularFile::State::Read;
}

long long readSome(const FileHandle& file, char* buffer, std::size_t capacity)
{
    DWORD got = 0;
    return ReadFile(file.get(), buffer, DWORD(std::min<std::size_t>(capacity, 1 << 30)), &got, nullptr) ? got : -1;
}

} // namespace

RegularFile readRegularFile(const std::string& path, std::size_t limit)
{
    FileHandle file;
    std::size_t size = 0;
    if (const RegularFile::State state = openRegular(path, file, size); state != RegularFile::State::Read)
        return {state, {}};
    return readUpToLimit(size, limit, [&](char* buffer, std::size_t capacity) { return readSome(file, buffer, capacity); });
}

RegularFile readRegularFileStart(const std::string& path, std::size_t count)
{
    FileHandle file;
    std::size_t size = 0;
    if (const RegularFile::State state = openRegular(path, file, size); state != RegularFile::State::Read)
        return {state, {}};
    std::string bytes(std::min(size, count), '\0');
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        const long long got = readSome(file, bytes.data() + filled, bytes.size() - filled);
        if (got < 0)
            return {RegularFile::State::Unreadable, {}};
        if (got == 0)
            break;
        filled += std::size_t(got);
    }
    bytes.resize(filled);
    return {RegularFile::State::Read, std::move(bytes)};
}

// Opening for writing changes nothing in the file; a read-only attribute or the file's rights refuse it.
bool isWritable(const std::string& path)
{
    const FileHandle file(CreateFileW(widePath(path).c_str(), GENERIC_WRITE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
    return file.get() != INVALID_HANDLE_VALUE;
}

} // namespace files
#endif
