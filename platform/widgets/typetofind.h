#pragma once

#include <QElapsedTimer>
#include <QString>

class QKeyEvent;

namespace dataset {
class Query;
}

namespace widgets {

// What the visitor has typed to find a row of a list: keys typed less than a second apart add up
// to one text, a longer pause starts a new one, and Backspace shortens it.
class TypedPrefix {
public:
    static constexpr int kPauseMs = 1000;

    // Takes a key that types (a printable character, or Backspace) and says so; other keys,
    // and keys held with Ctrl or Alt, are left to the list.
    bool take(const QKeyEvent& key);
    const QString& text() const noexcept { return m_text; }

private:
    QString m_text;
    QElapsedTimer m_lastKey;
};

// Makes current the first row whose `field` starts with `prefix`, case and accents aside,
// fetching rows as the search goes. Nothing moves when no row does, or when `prefix` is empty.
void moveToFirstStartingWith(dataset::Query& query, int field, const QString& prefix);

} // namespace widgets
