#pragma once

#ifdef _WIN32
#include <string>

namespace files {

// The program passes paths around in UTF-8; Windows' wide-character calls take them in UTF-16,
// whatever the system's code page.
std::wstring widePath(const std::string& utf8);
std::string utf8Path(const std::wstring& wide);

} // namespace files
#endif
