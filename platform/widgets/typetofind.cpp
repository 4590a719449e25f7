/*
 * Gathers typed keys into a text, and finds the first row whose field starts with a text, both
 * sides folded alike. Rows are fetched in batches only as the search reaches them, so an early
 * match leaves the rest unfetched.
 */
#include "widgets/typetofind.h"

#include "widgets/dbmove.h"
#include "widgets/text.h"
#include "widgets/textfold.h"

#include "dataset/query.h"

#include <QKeyEvent>

#include <algorithm>

namespace widgets {

bool TypedPrefix::take(const QKeyEvent& key)
{
    if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const bool paused = !m_lastKey.isValid() || m_lastKey.hasExpired(kPauseMs);
    const QString sofar = paused ? QString() : m_text;
    const QString typed = key.text();
    const bool erases = key.key() == Qt::Key_Backspace;
    // A space only inside a text: names and titles do not start with one.
    const bool types = !typed.isEmpty() && typed.front().isPrint() && !(sofar.isEmpty() && typed.front().isSpace());
    // A refused key returns before the timer restarts, so it neither changes the text nor prolongs
    // it.
    if (!erases && !types)
        return false;
    m_lastKey.start();
    // Backspace after a pause has nothing to shorten: it leaves an empty text and still counts as
    // taken.
    m_text = erases ? sofar.chopped(std::min<qsizetype>(1, sofar.size())) : sofar + typed;
    return true;
}

void moveToFirstStartingWith(dataset::Query& query, int field, const QString& prefix)
{
    if (prefix.isEmpty() || field < 0 || !query.active())
        return;
    const QString wanted = foldedForSearch(prefix);
    for (int row = 0;; ++row) {
        if (row >= query.leadingRows()) {
            query.fetchUpTo(row + kFetchBatch);
            // Still short of this row after a fetch: the rows have run out, and the current one
            // stays.
            if (row >= query.leadingRows())
                return;
        }
        if (foldedForSearch(fromDatabase(query.text(row, field))).startsWith(wanted)) {
            query.moveTo(row);
            return;
        }
    }
}

} // namespace widgets
