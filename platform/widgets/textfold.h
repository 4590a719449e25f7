#pragma once

#include <QString>

namespace widgets {

// The text as searches compare it: case folded and without accents ("Açúcar" -> "acucar").
// Each character folds to exactly one, so a position in the folded text is the same position
// in the text.
QString foldedForSearch(const QString& text);

} // namespace widgets
