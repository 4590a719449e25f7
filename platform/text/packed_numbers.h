#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace text {

// The search indexes' numbers: variable-length unsigned integers, seven bits a byte, the lowest
// first.
inline void putNumber(std::string& out, std::uint32_t value)
{
    while (value >= 0x80) {
        out += static_cast<char>((value & 0x7F) | 0x80);
        value >>= 7;
    }
    out += static_cast<char>(value);
}

class NumberReader {
public:
    explicit NumberReader(std::string_view packed) : m_at(packed.data()), m_end(packed.data() + packed.size()) {}

    bool atEnd() const noexcept { return m_at == m_end; }

    // Throws std::runtime_error when the bytes end inside a number or a number runs too long.
    std::uint32_t number()
    {
        std::uint32_t value = 0;
        for (int shift = 0; shift < 35; shift += 7) {
            if (m_at == m_end)
                throw std::runtime_error("the search index is damaged: a number is cut short");
            const auto byte = static_cast<unsigned char>(*m_at++);
            value |= static_cast<std::uint32_t>(byte & 0x7F) << shift;
            if (!(byte & 0x80))
                return value;
        }
        throw std::runtime_error("the search index is damaged: a number is too long");
    }

private:
    const char* m_at;
    const char* m_end;
};

} // namespace text
