/*
 * Draws one of three figures from stored settings: a setter keeps its value and asks for a
 * repaint, and paintEvent reads them all afresh.
 */
#include "widgets/shape.h"

#include <QPainter>
#include <QPen>

namespace widgets {

Shape::Shape(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void Shape::setKind(Kind kind)
{
    m_kind = kind;
    update();
}

void Shape::setCornerEllipse(const QSize& size)
{
    m_cornerEllipse = size;
    update();
}

void Shape::setPenColor(const QColor& color)
{
    m_penColor = color;
    update();
}

void Shape::setBrush(const QBrush& brush)
{
    m_brush = brush;
    update();
}

void Shape::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (m_kind == Kind::HorizontalLine) {
        painter.fillRect(0, 0, width(), 1, m_penColor);
        return;
    }

    // A one-pixel outline just inside the frame.
    const QRect outline(0, 0, width() - 1, height() - 1);
    // The pen covers the last column too: in a frame 10 wide the outline runs from x 0 to 9.
    painter.setPen(QPen(m_penColor, 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.setBrush(m_brush);
    // The painter takes radii, the setting holds whole diameters: 16 becomes 8.
    if (m_kind == Kind::RoundRect)
        painter.drawRoundedRect(outline, m_cornerEllipse.width() / 2.0, m_cornerEllipse.height() / 2.0);
    else
        painter.drawRect(outline);
}

} // namespace widgets
