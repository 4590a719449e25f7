/*
 * Converts between Windows-1252 bytes and UTF-16. Both directions rest on one table for 0x80 to
 * 0x9F, read by index when decoding and searched by value when encoding; outside that range byte
 * and character have the same number.
 */
#include "text/windows1252.h"

#include <array>

namespace text {
namespace {

// 0x80 to 0x9F; the five undefined positions map to the C1 control of the same value.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

constexpr char kSubstitute = 0x1A;

char toByte(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<char>(c);
    // The index found is the offset from 0x80: U+20AC stands at 0, so it becomes byte 0x80.
    for (std::size_t i = 0; i < kHighControls.size(); ++i)
        if (kHighControls[i] == c)
            return static_cast<char>(0x80 + i);
    return kSubstitute;
}

bool isUnassigned(char32_t c)
{
    // The table maps these five to themselves, so toByte alone would accept them.
    return c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D;
}

} // namespace

QString fromCp1252(std::string_view bytes)
{
    // Each byte becomes exactly one UTF-16 unit, so the size is known beforehand.
    QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char byte : bytes) {
        const auto b = static_cast<unsigned char>(byte);
        *out++ = QChar(b >= 0x80 && b < 0xA0 ? kHighControls[b - 0x80] : char16_t(b));
    }
    return text;
}

bool fitsCp1252(char32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return true;
    // The range test comes before the cast, which would cut U+120AC down to U+20AC and take it for
    // the euro sign.
    return c <= 0xFFFF && !isUnassigned(c) && toByte(static_cast<char16_t>(c)) != kSubstitute;
}

std::string toCp1252(const QString& text)
{
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i; // one character outside the BMP, one substitute
        // For a pair, `c` is still the high surrogate, which the table lacks, so toByte gives the
        // substitute.
        bytes.push_back(toByte(c.unicode()));
    }
    return bytes;
}

} // namespace text
