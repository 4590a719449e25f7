#pragma once

namespace dataset {
class Query;
}

namespace widgets {

// How many rows a control fetches at a time when it needs more than it has.
inline constexpr int kFetchBatch = 256;

// Moves the current row `rows` rows down (up when negative), fetching only what the move needs.
// A move that would pass the last row stops there at the end of the data, one that would pass
// the first row at its beginning, as the record navigator shows them.
void moveBy(dataset::Query& query, int rows);

} // namespace widgets
