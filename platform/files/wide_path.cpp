/*
 * Converts paths between UTF-8 and UTF-16 by measuring the result first and then filling a string
 * of that size.
 */
#include "files/wide_path.h"

#ifdef _WIN32
#include <windows.h>

namespace files {

std::wstring widePath(const std::string& utf8)
{
    // The explicit length keeps a terminating zero out of the count; an empty path gives an empty
    // result.
    std::wstring wide(std::size_t(MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0)), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), wide.data(), int(wide.size()));
    return wide;
}

std::string utf8Path(const std::wstring& wide)
{
    std::string utf8(std::size_t(WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), nullptr, 0, nullptr, nullptr)),
                     '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), utf8.data(), int(utf8.size()), nullptr, nullptr);
    return utf8;
}

} // namespace files
#endif
