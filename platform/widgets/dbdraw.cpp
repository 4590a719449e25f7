/*
 * Paints arrows, focus outlines and edges as filled rectangles, so the painter's pen plays no
 * part.
 */
#include "widgets/dbdraw.h"

#include <QPainter>
#include <QPalette>

namespace widgets {

void drawArrow(QPainter& painter, int left, int middle, Qt::ArrowType direction, const QColor& colour)
{
    for (int column = 0; column < kArrowDepth; ++column) {
        // Rows above and below the middle one: 0, 1, 2, 3 from the point of a left arrow; 3, 2, 1,
        // 0 otherwise, for columns 7, 5, 3 and 1 pixels high.
        const int half = direction == Qt::LeftArrow ? column : kArrowDepth - 1 - column;
        painter.fillRect(left + column, middle - half, 1, 2 * half + 1, colour);
    }
}

void drawFocusRect(QPainter& painter, const QRect& rect)
{
    if (rect.width() < 1 || rect.height() < 1)
        return;
    painter.save();
    // XOR with white inverts a pixel, so drawing the same rectangle again restores it.
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    // Every other pixel of a checkerboard laid over the widget, so that sides and corners agree.
    const auto dot = [&painter](int x, int y) {
        if ((x + y) % 2 == 0)
            painter.fillRect(x, y, 1, 1, Qt::white);
    };
    for (int x = rect.left(); x <= rect.right(); ++x) {
        dot(x, rect.top());
        // In a rectangle one pixel high both sides are the same row, and a second XOR would undo
        // the first.
        if (rect.bottom() != rect.top())
            dot(x, rect.bottom());
    }
    for (int y = rect.top() + 1; y < rect.bottom(); ++y) {
        dot(rect.left(), y);
        if (rect.right() != rect.left())
            dot(rect.right(), y);
    }
    painter.restore();
}

void drawShadeEdge(QPainter& painter, const QRect& rect, const QPalette& colours, bool sunken)
{
    const QColor& light = colours.color(QPalette::Light);
    const QColor& dark = colours.color(QPalette::Dark);
    const QColor& topLeft = sunken ? dark : light;
    const QColor& bottomRight = sunken ? light : dark;
    // The top and left spans stop a pixel short: the top-right and bottom-left corners take the
    // other colour.
    painter.fillRect(rect.left(), rect.top(), rect.width() - 1, 1, topLeft);
    painter.fillRect(rect.left(), rect.top(), 1, rect.height() - 1, topLeft);
    painter.fillRect(rect.left(), rect.bottom(), rect.width(), 1, bottomRight);
    painter.fillRect(rect.right(), rect.top(), 1, rect.height() - 1, bottomRight);
}

} // namespace widgets
