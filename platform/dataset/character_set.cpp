/*
 * Makes bound UTF-8 text comparable in a database that keeps a single-byte character set. The
 * constructor maps the engine's name for the set to the system's, as a code page on Windows and an
 * iconv converter elsewhere. comparable() then walks the text one UTF-8 sequence at a time and
 * asks holds() whether the set has that character. Without a known set the text passes unchanged.
 */
#include "dataset/character_set.h"

#ifdef _WIN32
#include <windows.h>
#endif

#include <algorithm>
#include <utility>

namespace dataset {
namespace {

#ifndef _WIN32
// What iconv_open returns on failure, so a set it does not know and a set needing no conversion
// end in the same state.
const iconv_t kNone = reinterpret_cast<iconv_t>(-1);
#endif

// The length of the UTF-8 sequence that `lead` starts; 0 for a byte that starts none.
std::size_t sequenceLength(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    // 0xC0 and 0xC1 could only start overlong forms, and bytes from 0x80 to 0xBF only continue a
    // sequence.
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 0;
}

// The system's name of one of the engine's single-byte character sets; "" for those that need
// no converting (UTF-8 itself, and the sets that take any byte).
std::string systemName(std::string_view name)
{
    if (name == "UTF8" || name == "UNICODE_FSS" || name == "NONE" || name == "OCTETS")
        return {};
    if (name.starts_with("WIN"))
        return "CP" + std::string(name.substr(3));
    if (name.starts_with("ISO8859_"))
        return "ISO-8859-" + std::string(name.substr(8));
    return std::string(name);
}

} // namespace

std::size_t utf8Prefix(std::string_view utf8, std::size_t characters)
{
    std::size_t at = 0;
    // A byte that starts no sequence counts as one character, so the loop still advances.
    for (; characters > 0 && at < utf8.size(); --characters)
        at += std::max<std::size_t>(1, sequenceLength(static_cast<unsigned char>(utf8[at])));
    // A sequence cut off at the end would carry the count past the text.
    return std::min(at, utf8.size());
}

#ifdef _WIN32
// Windows names the engine's single-byte sets by code page: WIN1252 is 1252, ISO8859_1 28591.
StoredCharacterSet::StoredCharacterSet(std::string_view name)
{
    const std::string system = systemName(name);
    if (system.starts_with("CP"))
        m_codePage = unsigned(std::stoul(system.substr(2)));
    else if (system.starts_with("ISO-8859-"))
        m_codePage = 28590 + unsigned(std::stoul(system.substr(9)));
}

StoredCharacterSet::~StoredCharacterSet() = default;

StoredCharacterSet::StoredCharacterSet(StoredCharacterSet&& other) noexcept
    : m_codePage(std::exchange(other.m_codePage, 0))
{
}

bool StoredCharacterSet::holds(std::string_view character) const
{
    // A character beyond U+FFFF takes two UTF-16 units.
    wchar_t wide[2];
    const int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, character.data(), int(character.size()), wide, 2);
    char out[8];
    BOOL substituted = FALSE;
    // Without WC_NO_BEST_FIT_CHARS Windows would accept a lookalike for a character the set lacks.
    return length > 0
           && WideCharToMultiByte(m_codePage, WC_NO_BEST_FIT_CHARS, wide, length, out, sizeof out, nullptr, &substituted) > 0
           && !substituted;
}
#else
StoredCharacterSet::StoredCharacterSet(std::string_view name)
{
    const std::string system = systemName(name);
    if (!system.empty())
        m_toStored = iconv_open(system.c_str(), "UTF-8");
}

StoredCharacterSet::~StoredCharacterSet()
{
    if (m_toStored != kNone)
        iconv_close(m_toStored);
}

// The source is left with kNone, so the converter is closed only once.
StoredCharacterSet::StoredCharacterSet(StoredCharacterSet&& other) noexcept
    : m_toStored(std::exchange(other.m_toStored, kNone))
{
}

bool StoredCharacterSet::holds(std::string_view character) const
{
    // Four bytes suffice: comparable() passes one complete sequence at a time.
    char in[4];
    char out[8];
    std::copy(character.begin(), character.end(), in);
    char* input = in;
    char* output = out;
    std::size_t inputLeft = character.size();
    std::size_t outputLeft = sizeof out;
    // Returns the converter to its initial state, whatever the previous character left.
    iconv(m_toStored, nullptr, nullptr, nullptr, nullptr);
    return iconv(m_toStored, &input, &inputLeft, &output, &outputLeft) != static_cast<std::size_t>(-1);
}

#endif

std::string StoredCharacterSet::comparable(std::string_view utf8) const
{
    const bool ascii = std::all_of(utf8.begin(), utf8.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
#ifdef _WIN32
    if (m_codePage == 0 || ascii)
#else
    if (m_toStored == kNone || ascii)
#endif
        return std::string(utf8);
    std::string result;
    result.reserve(utf8.size());
    for (std::size_t at = 0; at < utf8.size();) {
        const std::size_t length = sequenceLength(static_cast<unsigned char>(utf8[at]));
        // At least one byte is taken, so a stray byte becomes one substitute and the loop moves
        // on. With ISO8859_1, the three bytes of a euro sign become a single U+001A.
        const std::string_view character = utf8.substr(at, std::max<std::size_t>(length, 1));
        if (length > 0 && character.size() == length && holds(character))
            result += character;
        else
            result += '\x1A';
        at += character.size();
    }
    return result;
}

} // namespace dataset
