/*
 * Turns a relative move into first, last or moveTo, stopping at either end.
 */
#include "widgets/dbmove.h"

#include "dataset/query.h"

namespace widgets {

void moveBy(dataset::Query& query, int rows)
{
    if (!query.active() || query.isEmpty() || rows == 0)
        return;
    const int target = query.currentRow() + rows;
    if (target < 0) {
        query.first();
        return;
    }
    // From row 10, a move of 5 needs row 15, so 16 rows.
    if (!query.rowCountKnown())
        query.fetchUpTo(target + 1);
    if (target >= query.recordCount())
        query.last();
    else
        query.moveTo(target);
}

} // namespace widgets
