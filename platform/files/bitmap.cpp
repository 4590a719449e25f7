/*
 * Works out from a BMP's headers how many bytes it needs and compares that with the bytes present,
 * without decoding pixels. The length, pixel offset and header size are tested first, then the end
 * of the pixel data. The header form decides where the dimensions lie and how wide they are.
 */
#include "files/bitmap.h"

#include <cstdint>
#include <cstdlib>

namespace files {
namespace {

// Reads a little-endian number of up to four bytes, highest byte first: 36 00 in hex gives 0x0036,
// or 54. The caller must have checked that the range lies within `bytes`.
std::uint32_t little(std::string_view bytes, std::size_t at, std::size_t size)
{
    std::uint32_t value = 0;
    for (std::size_t i = size; i-- > 0;)
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// The pixel bytes of an uncompressed picture: rows padded to four bytes.
std::uint64_t pixelBytes(std::int64_t width, std::int64_t height, unsigned bitsPerPixel)
{
    // Rounds a row up to whole 32-bit words: 3 pixels of 24 bits are 72 bits, (72 + 31) / 32 = 3
    // words, so 12 bytes.
    const std::uint64_t row = (std::uint64_t(std::llabs(width)) * bitsPerPixel + 31) / 32 * 4;
    return row * std::uint64_t(std::llabs(height));
}

} // namespace

bool bitmapComplete(std::string_view bytes)
{
    constexpr std::size_t fileHeader = 14;
    if (bytes.size() < 2 || bytes.substr(0, 2) != "BM")
        return true;
    if (bytes.size() < fileHeader + 4)
        return false;
    const std::uint64_t length = bytes.size();
    const std::uint64_t claimedLength = little(bytes, 2, 4);
    const std::uint64_t pixelsAt = little(bytes, 10, 4);
    const std::uint32_t infoSize = little(bytes, 14, 4);
    if (claimedLength > length || pixelsAt > length || fileHeader + infoSize > length)
        return false;
    if (infoSize == 12) // the oldest header: 16-bit sizes, never compressed
        return pixelsAt + pixelBytes(little(bytes, 18, 2), little(bytes, 20, 2), little(bytes, 24, 2)) <= length;
    // The fields read below end at offset 38, inside a 40-byte header that starts at 14.
    if (infoSize < 40)
        return false;
    const auto width = std::int32_t(little(bytes, 18, 4));
    // Negative when the rows are stored top down; pixelBytes takes the absolute value.
    const auto height = std::int32_t(little(bytes, 22, 4));
    const std::uint32_t bitsPerPixel = little(bytes, 28, 2);
    const std::uint32_t compression = little(bytes, 30, 4);
    const std::uint32_t imageSize = little(bytes, 34, 4);
    constexpr std::uint32_t uncompressed = 0, bitFields = 3;
    const std::uint64_t needed = compression == uncompressed || compression == bitFields
                                     ? pixelBytes(width, height, bitsPerPixel)
                                     : imageSize; // run-length encoded: the size it declares
    return pixelsAt + needed <= length;
}

} // namespace files
