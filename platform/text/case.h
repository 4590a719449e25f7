#pragma once

#include <QString>

namespace text {

// Every letter in its capital, in every script ("ł" Ł, "ж" Ж, "ω" Ω), one character for one: the
// search edits type this way and the builder stores titles and names this way, so both match.
// A letter whose capital takes two ("ß", "ﬁ") stays as it is, and so does the micro sign, a
// unit rather than a Greek letter.
QString upperCase(QString text);

} // namespace text
