#include "widgets/bevel.h"

#include <QPainter>
#include <qdrawutil.h>

namespace widgets {

Bevel::Bevel(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void Bevel::setStyle(Style style)
{
    m_style = style;
    update();
}

void Bevel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    qDrawShadePanel(&painter, rect(), palette(), m_style == Style::Lowered, 1);
}

} // namespace widgets
