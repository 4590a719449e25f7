#pragma once

namespace dataset {
class Query;
}

namespace widgets {

// Moves the current row `rows` rows down (up when negative), fetching only what the move needs.
// A move that would pass the last row stops there at the end of the data, one that would pass
// the first row at its beginning, as the record navigator shows them.
void moveBy(dataset::Query& query, int rows);

} // namespace widgets
