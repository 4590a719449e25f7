/*
 * Paints a sunken edge just inside the widget's own bounds, in the colours of its current palette.
 */
#include "widgets/bevel.h"

#include "widgets/dbdraw.h"

#include <QPainter>

namespace widgets {

Bevel::Bevel(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void Bevel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    drawShadeEdge(painter, rect(), palette(), /*sunken=*/true);
}

} // namespace widgets
