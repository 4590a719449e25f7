/*
 * Packs fetched rows into byte chunks and reads single values back out of them. append() measures
 * a whole row, takes that many bytes from reserve() and writes each value behind its length;
 * value() walks the same layout from the row's start.
 */
#include "dataset/row_store.h"

#include <algorithm>
#include <cstring>

namespace dataset {
namespace {

constexpr std::size_t largestChunk = std::size_t(1) << 20;

std::size_t lengthSize(std::size_t length) noexcept
{
    std::size_t size = 1;
    while (length >= 0x80) {
        length >>= 7;
        ++size;
    }
    return size;
}

// Seven bits go into each byte, lowest first, with the top bit set while more follow: 300 becomes
// AC 02. lengthSize() must count exactly these bytes, or append() would write past its
// reservation.
char* writeLength(char* out, std::size_t length) noexcept
{
    while (length >= 0x80) {
        *out++ = static_cast<char>((length & 0x7f) | 0x80);
        length >>= 7;
    }
    *out++ = static_cast<char>(length);
    return out;
}

const char* readLength(const char* in, std::size_t& length) noexcept
{
    length = 0;
    int shift = 0;
    unsigned char byte = 0;
    do {
        byte = static_cast<unsigned char>(*in++);
        length |= static_cast<std::size_t>(byte & 0x7f) << shift;
        shift += 7;
    } while (byte & 0x80);
    return in;
}

} // namespace

char* RowStore::reserve(std::size_t size)
{
    // What is left of the old chunk stays unused, since a row is never split.
    if (size > m_freeSize) {
        const auto chunkSize = std::max(size, m_nextChunkSize);
        m_chunks.push_back(std::make_unique_for_overwrite<char[]>(chunkSize));
        m_free = m_chunks.back().get();
        m_freeSize = chunkSize;
        m_nextChunkSize = std::min(m_nextChunkSize * 2, largestChunk);
    }
    char* start = m_free;
    m_free += size;
    m_freeSize -= size;
    return start;
}

void RowStore::append(const std::vector<std::string>& values)
{
    std::size_t size = 0;
    for (const auto& value : values)
        size += lengthSize(value.size()) + value.size();
    char* out = reserve(size);
    m_rows.push_back(out);
    for (const auto& value : values) {
        out = writeLength(out, value.size());
        std::memcpy(out, value.data(), value.size());
        out += value.size();
    }
}

// Neither index is checked: the row must exist and hold the field. Earlier fields are skipped by
// their lengths, so later ones take longer to reach.
std::string_view RowStore::value(int row, int field) const
{
    const char* in = m_rows[static_cast<std::size_t>(row)];
    std::size_t length = 0;
    for (int i = 0;; ++i) {
        in = readLength(in, length);
        if (i == field)
            return {in, length};
        in += length;
    }
}

} // namespace dataset
