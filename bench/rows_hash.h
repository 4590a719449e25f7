#pragma once

// A hash of a result's rows in their order, each value as its text (a null as an empty text):
// what proves that a baseline gives the rows the program shows.

#include <cstdint>
#include <string_view>

namespace bench {

class RowsHash {
public:
    void value(std::string_view text)
    {
        for (const char c : text)
            mix(static_cast<unsigned char>(c));
        mix(0x1F); // ends a value
    }
    void endRow() { mix(0x1E); }
    std::uint64_t result() const noexcept { return m_hash; }

private:
    // FNV-1a
    void mix(unsigned char byte) { m_hash = (m_hash ^ byte) * 0x100000001B3ULL; }

    std::uint64_t m_hash = 0xCBF29CE484222325ULL;
};

} // namespace bench
