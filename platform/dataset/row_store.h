#pragma once

// Private to the dataset layer: the fetched rows of a query, packed.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace dataset {

// Each row's values lie one after another, each preceded by its length, inside large chunks that
// never move; the store keeps one pointer per row. A result of many rows then costs little more
// than its values' bytes.
class RowStore {
public:
    void append(const std::vector<std::string>& values);
    int rowCount() const noexcept { return static_cast<int>(m_rows.size()); }
    std::string_view value(int row, int field) const;

private:
    char* reserve(std::size_t size);

    std::vector<std::unique_ptr<char[]>> m_chunks;
    std::vector<const char*> m_rows;
    char* m_free = nullptr;       // first unused byte of the last chunk
    std::size_t m_freeSize = 0;   // unused bytes left in it
    std::size_t m_nextChunkSize = 4096;
};

} // namespace dataset
