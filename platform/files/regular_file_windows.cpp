// The Windows half of regular_file.cpp: wide-character paths, handles instead of descriptors.
#ifdef _WIN32
#include "files/read_up_to_limit.h"
#include "files/regular_file.h"
#include "files/wide_path.h"

#include <windows.h>

namespace files {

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

} // namespace files
#endif
