#include "widgets/dbdraw.h"

#include <QPainter>

namespace widgets {

void drawArrow(QPainter& painter, int left, int middle, Qt::ArrowType direction, const QColor& colour)
{
    for (int column = 0; column < kArrowDepth; ++column) {
        const int half = direction == Qt::LeftArrow ? column : kArrowDepth - 1 - column;
        painter.fillRect(left + column, middle - half, 1, 2 * half + 1, colour);
    }
}

void drawFocusRect(QPainter& painter, const QRect& rect)
{
    if (rect.width() < 1 || rect.height() < 1)
        return;
    painter.save();
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    // Every other pixel of a checkerboard laid over the widget, so that sides and corners agree.
    const auto dot = [&painter](int x, int y) {
        if ((x + y) % 2 == 0)
            painter.fillRect(x, y, 1, 1, Qt::white);
    };
    for (int x = rect.left(); x <= rect.right(); ++x) {
        dot(x, rect.top());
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

} // namespace widgets
