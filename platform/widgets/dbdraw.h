#pragma once

#include <QColor>
#include <QRect>

class QPainter;

namespace widgets {

// A solid arrow kArrowDepth pixels deep and 2 * kArrowDepth - 1 high, its columns starting at
// `left`, its point on row `middle`.
constexpr int kArrowDepth = 4;
void drawArrow(QPainter& painter, int left, int middle, Qt::ArrowType direction, const QColor& colour);

// The dotted focus rectangle: every other pixel of the outline inverted, so it shows on any
// colour.
void drawFocusRect(QPainter& painter, const QRect& rect);

} // namespace widgets
