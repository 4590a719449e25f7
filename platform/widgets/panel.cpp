/*
 * Paints a flat coloured rectangle with an optional shaded edge and centred caption; each setter
 * stores its value and schedules a repaint, which reads them all.
 */
#include "widgets/panel.h"

#include "widgets/dbdraw.h"

#include <QPainter>

namespace widgets {

// A panel covers its whole rectangle, so nothing beneath it is painted first.
Panel::Panel(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void Panel::setColor(const QColor& color)
{
    m_color = color;
    // A translucent colour is blended over what lies beneath, so Qt must paint that first. An
    // invalid colour is judged by the palette colour that color() falls back to.
    setAttribute(Qt::WA_OpaquePaintEvent, this->color().alpha() == 255);
    update();
}

QColor Panel::color() const
{
    return m_color.isValid() ? m_color : palette().color(QPalette::Button);
}

void Panel::setEdge(Edge edge)
{
    m_edge = edge;
    update();
}

void Panel::setCaption(const QString& caption)
{
    m_caption = caption;
    update();
}

void Panel::setFontColor(const QColor& color)
{
    m_fontColor = color;
    update();
}

void Panel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), color());
    if (m_edge != Edge::None)
        drawShadeEdge(painter, rect(), palette(), m_edge == Edge::Lowered);
    if (!m_caption.isEmpty()) {
        painter.setFont(font());
        painter.setPen(m_fontColor);
        painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, m_caption);
    }
}

} // namespace widgets
