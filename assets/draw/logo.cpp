/*
 * Paints the emblem in a square of 100 units that is mapped onto the caller's box, so one set of
 * coordinates serves every size. The rings come first, then a clip to the inner disc, then the
 * landscape and sprout from back to front. The painter's state is saved and restored around it
 * all.
 */
#include "canvas.h"
#include "pictures.h"

#include <QRadialGradient>

namespace draw {

void paintEventLogo(QPainter& painter, const QRectF& box)
{
    painter.save();
    painter.translate(box.topLeft());
    // Pen widths scale as well: in the banner's box of 68, a pen of 1.2 units is about 0.8 pixels
    // wide.
    painter.scale(box.width() / 100, box.height() / 100);
    painter.setPen(Qt::NoPen);

    painter.setBrush(colour::green);
    painter.drawEllipse(QPointF(50, 50), 49, 49);
    painter.setBrush(colour::lime);
    painter.drawEllipse(QPointF(50, 50), 45.5, 45.5);
    painter.setBrush(colour::cream);
    painter.drawEllipse(QPointF(50, 50), 43, 43);

    QPainterPath inside;
    inside.addEllipse(QPointF(50, 50), 43, 43);
    // The fields below are drawn out to the square's corners; the clip keeps them off the rings.
    // Intersecting respects a clip that the caller has set.
    painter.setClipPath(inside, Qt::IntersectClip);

    QRadialGradient sun(QPointF(50, 62), 24);
    sun.setColorAt(0, QColor(255, 214, 96));
    sun.setColorAt(1, QColor(244, 150, 32));
    painter.setBrush(sun);
    painter.drawEllipse(QPointF(50, 62), 23, 23);

    painter.fillPath(svgPath("M0,66 C22,54 44,56 62,60 C76,63 88,60 100,56 L100,100 L0,100 Z"), colour::lime);
    painter.fillPath(svgPath("M0,76 C26,66 60,68 100,78 L100,100 L0,100 Z"), colour::green);
    painter.fillPath(svgPath("M0,88 C34,80 66,82 100,90 L100,100 L0,100 Z"), colour::teal);
    // Furrows on the green field.
    painter.setBrush(Qt::NoBrush);
    // The furrows are open curves, and with a brush set drawPath would fill them.
    painter.setPen(QPen(QColor(150, 210, 90), 1.2));
    painter.drawPath(svgPath("M8,80 C30,74 60,75 92,82"));
    painter.drawPath(svgPath("M4,85 C30,78 64,79 98,86"));

    // The sprout.
    painter.setPen(QPen(colour::forest, 3.2, Qt::SolidLine, Qt::RoundCap));
    painter.drawPath(svgPath("M50,84 C50,72 49,62 50,50"));
    painter.setPen(Qt::NoPen);
    painter.fillPath(svgPath("M50,55 C55,38 70,30 86,31 C83,47 68,58 50,55 Z"), colour::green);
    painter.fillPath(svgPath("M50,64 C45,50 32,43 17,45 C20,59 34,67 50,64 Z"), QColor(124, 190, 52));
    painter.setPen(QPen(colour::lime, 1.3, Qt::SolidLine, Qt::RoundCap));
    painter.drawPath(svgPath("M52,53 C62,46 72,40 80,35"));
    painter.drawPath(svgPath("M48,62 C40,57 32,52 23,48"));

    // Also removes the clip and the scaling, which would otherwise affect what the caller draws
    // next.
    painter.restore();
}

} // namespace draw
