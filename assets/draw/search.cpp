/*
 * Draws two overlapping sheets of paper under a magnifying glass. The sheets are painted twice by
 * the same function, once plainly and once enlarged and clipped to the lens, so the view through
 * the glass matches what lies under it. The whole is built with an alpha channel and put onto the
 * key colour at the end.
 */
#include "canvas.h"
#include "pictures.h"

namespace draw {

namespace {

void paintSheet(QPainter& painter, const QPointF& centre, qreal degrees, bool withChart)
{
    painter.save();
    painter.translate(centre);
    painter.rotate(degrees);
    // Centred on the origin, so the rotation turns the sheet about its own middle.
    const QRectF sheet(-38, -49, 76, 98);
    painter.setPen(QPen(QColor(112, 124, 118), 1));
    painter.setBrush(QColor(252, 252, 245));
    painter.drawRect(sheet);
    painter.fillRect(QRectF(sheet.left() + 7, sheet.top() + 8, 62, 7), colour::green);
    painter.fillRect(QRectF(sheet.left() + 7, sheet.top() + 19, 40, 3), colour::teal);
    // The chart takes the place of the last four lines. With it, the fifth line ends at height
    // 9.5, above the tallest bar, whose top is at 17.
    for (int line = 0; line < (withChart ? 5 : 9); ++line) {
        const qreal length = line % 3 == 2 ? 38 : 62;
        painter.fillRect(QRectF(sheet.left() + 7, sheet.top() + 28 + line * 7, length, 2.5), QColor(150, 160, 156));
    }
    if (withChart) {
        const QColor bars[] = {colour::teal, colour::green, colour::orange, colour::lime};
        for (int i = 0; i < 4; ++i) {
            // Gives the heights 8, 23, 18 and 13 for the four bars.
            const qreal h = 8 + 5 * ((i * 7) % 4);
            painter.fillRect(QRectF(sheet.left() + 12 + i * 14, sheet.bottom() - 9 - h, 9, h), bars[i]);
        }
        painter.fillRect(QRectF(sheet.left() + 7, sheet.bottom() - 9, 62, 1.2), colour::ink);
    }
    painter.restore();
}

void paintPapers(QPainter& painter)
{
    // The order matters: the sheet with the chart lies on top.
    paintSheet(painter, QPointF(51, 58), -9, false);
    paintSheet(painter, QPointF(68, 67), 5, true);
}

} // namespace

QImage searchIllustration()
{
    QImage drawing = transparentCanvas(141, 131);
    {
        Painter painter(&drawing);
        paintPapers(painter);

        const QPointF glass(86, 58);
        constexpr qreal radius = 30;

        // The handle first, so the rim covers its end.
        painter.setPen(QPen(QColor(46, 34, 24), 15, Qt::SolidLine, Qt::RoundCap));
        // Three strokes of falling width, 15, 11 and 3, make a dark edge, the wood and a
        // highlight.
        painter.drawLine(glass + QPointF(24, 24), QPointF(129, 118));
        painter.setPen(QPen(QColor(132, 80, 40), 11, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(glass + QPointF(30, 30), QPointF(129, 118));
        painter.setPen(QPen(QColor(176, 116, 64), 3, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(glass + QPointF(34, 31), QPointF(125, 113));

        // Through the lens the papers show enlarged.
        QPainterPath lens;
        lens.addEllipse(glass, radius, radius);
        painter.save();
        // Set before the scaling, so the clip stays at the lens's real size.
        painter.setClipPath(lens);
        // Hides the papers of normal size, which would otherwise show behind the enlarged ones.
        painter.fillPath(lens, QColor(236, 246, 250));
        painter.translate(glass);
        painter.scale(1.45, 1.45);
        // The last transform applies first: a point is taken relative to the glass, enlarged, then
        // moved back. (96, 58) is 10 right of the centre and lands at 100.5, while the centre
        // itself stays put.
        painter.translate(-glass);
        paintPapers(painter);
        painter.restore();
        // With an alpha of 70 out of 255, this only tints the papers.
        painter.fillPath(lens, QColor(150, 210, 235, 70));
        painter.setPen(QPen(QColor(250, 253, 255, 200), 4, Qt::SolidLine, Qt::RoundCap));
        painter.drawArc(QRectF(glass.x() - 21, glass.y() - 21, 42, 42), 100 * 16, 60 * 16);

        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(QColor(40, 52, 60), 8));
        // A pen of 8 on a radius of 33 covers 29 to 37, so the rim hides the lens's edge at 30.
        painter.drawEllipse(glass, radius + 3, radius + 3);
        painter.setPen(QPen(QColor(120, 140, 152), 2));
        painter.drawEllipse(glass, radius + 3, radius + 3);
    }
    return onKey(drawing, key::magenta);
}

} // namespace draw
