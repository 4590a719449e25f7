#pragma once

// Private to the dataset layer: texts travel in UTF-8, whatever character set a database keeps.

#ifndef _WIN32
#include <iconv.h>
#endif

#include <cstddef>
#include <string>
#include <string_view>

namespace dataset {

// The connection's character set: the engine converts every database's texts to it and back.
inline constexpr std::string_view kConnectionCharacterSet = "UTF8";

// What the engine sends for a CHAR(n) column: n characters, padded with spaces to n times the
// longest UTF-8 character; the first `characters` characters of `utf8`.
std::size_t utf8Prefix(std::string_view utf8, std::size_t characters);

// A bound text as a database in another character set can compare it. The engine refuses a
// whole statement over a character the database lacks; such a character becomes the substitute
// control character U+001A instead, which no stored text holds, so it matches nothing.
class StoredCharacterSet {
public:
    // `name` as the engine names it ("WIN1252", "UTF8"); a set it cannot tell keeps every text.
    explicit StoredCharacterSet(std::string_view name);
    ~StoredCharacterSet();
    StoredCharacterSet(StoredCharacterSet&& other) noexcept;
    StoredCharacterSet& operator=(StoredCharacterSet&&) = delete;
    StoredCharacterSet(const StoredCharacterSet&) = delete;
    StoredCharacterSet& operator=(const StoredCharacterSet&) = delete;

    std::string comparable(std::string_view utf8) const;

private:
    bool holds(std::string_view character) const;

#ifdef _WIN32
    unsigned m_codePage = 0; // Windows' number of the set; 0 keeps every text
#else
    iconv_t m_toStored = reinterpret_cast<iconv_t>(-1);
#endif
};

} // namespace dataset
