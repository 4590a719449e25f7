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

void Shape::setPenWidth(int width)
{
    m_penWidth = width;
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
        painter.fillRect(0, 0, width(), m_penWidth, m_penColor);
        return;
    }

    // The outline lies inside the frame: a pen of width w covers w pixels from each edge.
    QRect outline = rect();
    if (m_penWidth > 0) {
        QPen pen(m_penColor, m_penWidth);
        pen.setJoinStyle(Qt::MiterJoin);
        painter.setPen(pen);
        const int inset = m_penWidth / 2;
        outline = QRect(inset, inset, width() - m_penWidth, height() - m_penWidth);
    } else {
        painter.setPen(Qt::NoPen);
    }
    painter.setBrush(m_brush);
    if (m_kind == Kind::RoundRect)
        painter.drawRoundedRect(outline, m_cornerEllipse.width() / 2.0, m_cornerEllipse.height() / 2.0);
    else
        painter.drawRect(outline);
}

} // namespace widgets
