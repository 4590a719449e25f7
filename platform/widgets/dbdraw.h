#pragma once

#include <QColor>
#include <QRect>

class QPainter;
class QPalette;

namespace widgets {

// A solid arrow kArrowDepth pixels deep and 2 * kArrowDepth - 1 high, its columns starting at
// `left`, its point on row `middle`.
constexpr int kArrowDepth = 4;
void drawArrow(QPainter& painter, int left, int middle, Qt::ArrowType direction, const QColor& colour);

// The dotted focus rectangle: every other pixel of the outline inverted, so it shows on any
// colour.
void drawFocusRect(QPainter& painter, const QRect& rect);

// A one-pixel raised or sunken edge inside `rect`: the top and left sides in the light colour of
// `colours` and the bottom and right ones in the dark (the other way round when sunken). Filled
// spans, since stroked lines cost several times more for the same pixels.
void drawShadeEdge(QPainter& painter, const QRect& rect, const QPalette& colours, bool sunken);

} // namespace widgets
