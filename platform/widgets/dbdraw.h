#pragma once

#include <QColor>
#include <QRect>

class QPainter;

namespace widgets {

// The classic three-dimensional colours of the data-aware controls.
inline const QColor kButtonFace{212, 208, 200};
inline const QColor kButtonHighlight{255, 255, 255};
inline const QColor kButtonShadow{128, 128, 128};
inline const QColor kDarkShadow{64, 64, 64};

// A one-pixel edge just inside `rect`, one colour on the top and left, another on the bottom and
// right.
void drawEdge(QPainter& painter, const QRect& rect, const QColor& topLeft, const QColor& bottomRight);
// The one-pixel raised edge: highlight on the top and left, shadow on the bottom and right.
void drawRaisedEdge(QPainter& painter, const QRect& rect);

// A solid arrow kArrowDepth pixels deep and 2 * kArrowDepth - 1 high, its columns starting at
// `left`, its point on row `middle`.
constexpr int kArrowDepth = 4;
void drawArrow(QPainter& painter, int left, int middle, Qt::ArrowType direction, const QColor& colour);

// The dotted focus rectangle: every other pixel of the outline inverted, so it shows on any
// colour.
void drawFocusRect(QPainter& painter, const QRect& rect);

} // namespace widgets
