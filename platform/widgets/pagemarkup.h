#pragma once

#include <QByteArray>
#include <QString>

namespace widgets {

// A page's bytes as text: in the character set that a byte order mark or a meta tag declares;
// without either, UTF-8 when the bytes are valid UTF-8, else Windows-1252, the code page of the
// event's database and of many older pages. NUL characters are dropped: the layout would end
// the page at the first one.
QString pageText(const QByteArray& bytes);

// The page as the browser lays it out in a fraction of a second: the page itself; or, when its
// elements nest too deep, its tables hold too many cells or it has too many lines as Qt's parser
// reads its markup (the parser's work grows with the square of the nesting, the layout's doubles
// with each table inside a table), a message and the page's text without its markup.
QString boundedMarkup(const QString& html);

} // namespace widgets
