/*
 * Draws the button icons as vector shapes, one function for each icon, with a table that pairs
 * each function with its file name and key colour. The functions work in a 40 x 40 square and set
 * their own pen and brush, so they depend on nothing left in the painter. Shapes are painted from
 * back to front, which makes the order of the calls part of the drawing. The caller supplies the
 * canvas and puts the finished drawing onto the key.
 */
#include "canvas.h"
#include "pictures.h"

#include <QLinearGradient>
#include <QRadialGradient>

#include <array>
#include <cmath>

namespace draw {

namespace {

const QColor outline{38, 46, 52};
const QColor paper{250, 250, 244}; // never the white key
const QColor printLine{150, 160, 158};

// `top` and `bottom` are heights in the icon's coordinates, not relative to the shape being
// filled; outside them the end colours simply continue.
QLinearGradient vertical(qreal top, qreal bottom, const QColor& from, const QColor& to)
{
    QLinearGradient gradient(0, top, 0, bottom);
    gradient.setColorAt(0, from);
    gradient.setColorAt(1, to);
    return gradient;
}

// Builds the glass from its centre and radius, with the handle running down to the right. The
// handle comes first so that the rim, drawn over it, hides where it starts.
void paintMagnifier(QPainter& painter, const QPointF& centre, qreal radius, qreal handleWidth)
{
    // An offset of 0.7 in both directions lies at 0.99 of the radius, so the handle starts on the
    // rim at 45 degrees. For a radius of 7 it runs from 4.9 to 13.65 right of and below the
    // centre.
    const QPointF handleStart = centre + QPointF(radius * 0.7, radius * 0.7);
    const QPointF handleEnd = centre + QPointF(radius * 1.95, radius * 1.95);
    // Two pixels wider than the brown stroke that follows, which leaves a dark edge of one pixel
    // on either side.
    painter.setPen(QPen(outline, handleWidth + 2, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(handleStart, handleEnd);
    painter.setPen(QPen(QColor(150, 90, 40), handleWidth, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(handleStart + QPointF(1.5, 1.5), handleEnd);

    painter.setPen(QPen(outline, radius * 0.38));
    painter.setBrush(QColor(196, 228, 242));
    painter.drawEllipse(centre, radius, radius);
    painter.setPen(QPen(QColor(236, 247, 252), radius * 0.22, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    const qreal r = radius * 0.55;
    // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock: this
    // highlight runs from 100 to 170 degrees, at the upper left.
    painter.drawArc(QRectF(centre.x() - r, centre.y() - r, 2 * r, 2 * r), 100 * 16, 70 * 16);
}

void menu(QPainter& painter)
{
    painter.setPen(QPen(QColor(150, 66, 0), 1.5));
    painter.setBrush(vertical(4, 36, QColor(252, 160, 52), QColor(212, 94, 0)));
    painter.drawRoundedRect(QRectF(4.5, 4.5, 31, 31), 6, 6);
    painter.setPen(QPen(QColor(255, 200, 130), 1));
    painter.drawLine(QPointF(9, 6.5), QPointF(31, 6.5));

    const QPolygonF arrow{{20, 9}, {31, 21}, {24.5, 21}, {24.5, 31}, {15.5, 31}, {15.5, 21}, {9, 21}};
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(150, 66, 0));
    // A copy moved by one pixel and painted first serves as the arrow's shadow.
    painter.drawPolygon(arrow.translated(1, 1));
    painter.setPen(QPen(QColor(150, 66, 0), 1));
    painter.setBrush(QColor(255, 253, 246));
    painter.drawPolygon(arrow);
}

void windowMagnifier(QPainter& painter)
{
    const QRectF frame(2.5, 4.5, 30, 26);
    painter.setPen(QPen(outline, 1.2));
    painter.setBrush(paper);
    painter.drawRect(frame);
    painter.fillRect(QRectF(3, 5, 29, 6), colour::teal);
    painter.fillRect(QRectF(27, 6.5, 3, 3), colour::lime);
    // Lines at heights 14, 18, 22 and 26; the last is shorter, like the end of a paragraph.
    for (int line = 0; line < 4; ++line)
        painter.fillRect(QRectF(6, 14 + line * 4, line == 3 ? 10 : 18, 1.6), printLine);
    paintMagnifier(painter, QPointF(25, 24), 7, 4);
}

void magnifier(QPainter& painter)
{
    paintMagnifier(painter, QPointF(16, 16), 11, 6);
}

// The legs come first, so the board covers their upper ends.
void presentationBoard(QPainter& painter)
{
    const QColor wood(122, 78, 36);
    painter.setPen(QPen(wood, 2.4, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(20, 26), QPointF(20, 35));
    painter.drawLine(QPointF(14, 27), QPointF(8, 37));
    painter.drawLine(QPointF(26, 27), QPointF(32, 37));

    painter.setPen(QPen(wood, 2));
    // Pure white is possible because this icon's key is blue; on a white key, onKey would have to
    // alter each of these pixels.
    painter.setBrush(QColor(255, 255, 255));
    painter.drawRect(QRectF(3, 4, 34, 23));
    painter.setPen(Qt::NoPen);
    const std::array<std::pair<qreal, QColor>, 4> bars{
        {{8, colour::teal}, {12, colour::green}, {16, colour::orange}, {6, colour::lime.darker(115)}}};
    // The bars stand on a common line at 23, so each top is 23 less the height: the first spans 15
    // to 23. Their left edges are 6.5 apart, at 8, 14.5, 21 and 27.5.
    for (std::size_t i = 0; i < bars.size(); ++i)
        painter.fillRect(QRectF(8 + 6.5 * qreal(i), 23 - bars[i].first, 4.5, bars[i].first), bars[i].second);
    painter.fillRect(QRectF(6, 23, 28, 1.2), outline);
}

void schedule(QPainter& painter)
{
    painter.setPen(QPen(outline, 1.2));
    painter.setBrush(paper);
    // The sheet leaves out its upper right corner, and the small triangle drawn next fills in the
    // fold.
    painter.drawPolygon(QPolygonF{{5.5, 2.5}, {22.5, 2.5}, {29.5, 9.5}, {29.5, 36.5}, {5.5, 36.5}});
    painter.setBrush(QColor(214, 220, 216));
    painter.drawPolygon(QPolygonF{{22.5, 2.5}, {22.5, 9.5}, {29.5, 9.5}});
    painter.fillRect(QRectF(9, 6, 10, 2.4), colour::green);
    // Heights 12 to 28 in steps of 4, alternately 15 and 10 wide; the clock is painted over the
    // lower ones.
    for (int line = 0; line < 5; ++line)
        painter.fillRect(QRectF(9, 12 + line * 4, line % 2 ? 10 : 15, 1.6), printLine);

    const QPointF centre(27, 27);
    painter.setPen(QPen(colour::deepTeal, 2.2));
    painter.setBrush(QColor(255, 246, 214));
    painter.drawEllipse(centre, 10, 10);
    painter.setPen(QPen(colour::teal, 1.2));
    // Marks at 12, 3, 6 and 9 o'clock only. Sine for x and minus cosine for y put zero at the top
    // and turn clockwise, as y grows downwards: hour 3 is 90 degrees and gives a mark from 7 to
    // 8.4 right of the centre.
    for (int hour = 0; hour < 12; hour += 3) {
        const qreal a = hour * 30 * M_PI / 180;
        painter.drawLine(centre + QPointF(7 * std::sin(a), -7 * std::cos(a)),
                         centre + QPointF(8.4 * std::sin(a), -8.4 * std::cos(a)));
    }
    painter.setPen(QPen(outline, 1.8, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(centre, centre + QPointF(0, -6));
    painter.drawLine(centre, centre + QPointF(4.5, 2));
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour::orange);
    // Painted last, to cover the point where the hands meet.
    painter.drawEllipse(centre, 1.6, 1.6);
}

// Draws a bust scaled by `size`, with the body reaching down to `bottom`; the outline pen serves
// both body and head.
void person(QPainter& painter, const QPointF& head, qreal size, qreal bottom, const QColor& body)
{
    painter.setPen(QPen(outline, 1.2));
    painter.setBrush(body);
    const qreal halfWidth = size * 0.9;
    const qreal top = head.y() + size * 0.5; // under the chin: no gap at the neck
    QPainterPath shoulders;
    shoulders.moveTo(head.x() - halfWidth, bottom);
    shoulders.lineTo(head.x() - halfWidth, top + size * 0.7);
    // The arc starts at 180 degrees, the left end, and sweeps clockwise over the top to the right
    // end. Its box is 1.4 sizes high, so its middle lies 0.7 below `top`, just where the line
    // before it stopped. For size 7 and a head at height 9, `top` is 12.5 and the arc begins at
    // 17.4.
    shoulders.arcTo(QRectF(head.x() - halfWidth, top, 2 * halfWidth, size * 1.4), 180, -180);
    shoulders.lineTo(head.x() + halfWidth, bottom);
    shoulders.closeSubpath();
    painter.drawPath(shoulders);
    painter.setBrush(QColor(244, 200, 160));
    // The head overlaps the shoulders: with the same numbers its lower edge is at 13.2.
    painter.drawEllipse(head, size * 0.6, size * 0.6);
}

void people(QPainter& painter)
{
    person(painter, QPointF(10, 9), 7, 30.5, colour::teal);
    person(painter, QPointF(30, 9), 7, 30.5, colour::orange);
    // The larger figure in front has to come last, as it covers parts of the other two.
    person(painter, QPointF(20, 15), 9, 37.5, colour::green);
}

void monitor(QPainter& painter)
{
    // The stand is drawn before the case, which hides its upper end: the neck starts at 28.5 and
    // the case ends at 29.5.
    painter.setPen(QPen(outline, 1.2));
    painter.setBrush(vertical(29, 37, QColor(150, 156, 162), QColor(92, 98, 104)));
    painter.drawRect(QRectF(16.5, 28.5, 7, 5));
    painter.drawRoundedRect(QRectF(9.5, 32.5, 21, 4), 1.5, 1.5);

    painter.setBrush(vertical(3, 30, QColor(86, 92, 100), QColor(48, 52, 58)));
    painter.drawRoundedRect(QRectF(2.5, 3.5, 35, 26), 2.5, 2.5);
    painter.setPen(Qt::NoPen);
    painter.setBrush(vertical(6, 26, QColor(40, 190, 170), colour::green));
    painter.drawRect(QRectF(5.5, 6.5, 29, 19));
    // The hill's edges repeat those of the screen, 5.5, 34.5 and 25.5, so that it fills the lower
    // part without spilling onto the case.
    painter.fillPath(svgPath("M5.5,25.5 L5.5,20 C14,16 24,18 34.5,21 L34.5,25.5 Z"), colour::lime);
    painter.fillPath(svgPath("M20,19 C21,13 25,10 30,10 C29,15 25,18 20,19 Z"), QColor(240, 250, 220));
}

void power(QPainter& painter)
{
    const QPointF centre(20, 20);
    QRadialGradient face(centre + QPointF(-5, -6), 22);
    face.setColorAt(0, QColor(244, 96, 76));
    face.setColorAt(1, QColor(168, 20, 14));
    painter.setPen(QPen(QColor(96, 10, 6), 1.5));
    painter.setBrush(face);
    painter.drawEllipse(centre, 17, 17);

    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(255, 250, 244), 3.4, Qt::SolidLine, Qt::RoundCap));
    // From 125 degrees through 290 more to 415, that is 55: the gap of 70 degrees is centred on
    // the top, where the upright stroke passes through.
    painter.drawArc(QRectF(centre.x() - 9, centre.y() - 8, 18, 18), 125 * 16, 290 * 16);
    painter.drawLine(centre + QPointF(0, -11), centre + QPointF(0, -1));
}

// The key has to be the colour that the program treats as transparent for that file, so the two
// change together.
const std::array<Icon, 8> icons{{
    {"menu.png", key::blue, menu},
    {"window_magnifier.png", key::white, windowMagnifier},
    {"magnifier.png", key::white, magnifier},
    {"presentation_board.png", key::blue, presentationBoard},
    {"schedule.png", key::white, schedule},
    {"people.png", key::white, people},
    {"monitor.png", key::blue, monitor},
    {"power.png", key::blue, power},
}};

} // namespace

// The span refers to the constant table above, which lives as long as the program.
std::span<const Icon> buttonIcons()
{
    return icons;
}

} // namespace draw
