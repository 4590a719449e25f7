/*
 * Paints the start picture in three areas: landscape and title on the left, menu column on the
 * right, supporters' strip along the bottom. startPicture opens the painter and calls the four
 * painting functions in turn; later paint covers earlier paint, so the title has to follow the
 * landscape. Event texts pass through fitText together with the list that ends up in
 * Drawing::shortened, while a fixed menu text that does not fit throws. Pen, brush and font stay
 * on the painter between calls, so a function has to set what it needs before drawing.
 */
#include "canvas.h"
#include "pictures.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QRadialGradient>

#include <array>
#include <cmath>
#include <stdexcept>

namespace draw {

namespace {

constexpr int width = startPictureSize.width();
constexpr int height = startPictureSize.height();
// The paths in paintLandscape spell out 448 and 440 as plain numbers, and the strip's contents
// have fixed heights, so moving either constant means redrawing those too.
constexpr int columnLeft = 448; // the menu column
constexpr int stripTop = 440;   // the organisers' and sponsors' strip

// The printed menu. Each entry lies inside the rectangle the start window puts a hotspot on.
struct MenuEntry {
    QRect hotspot;
    const char* text;
};
const std::array<MenuEntry, 6> menu{{
    {{465, 41, 226, 28}, "TRABALHOS CIENTÍFICOS"},
    {{465, 74, 226, 28}, "PALAVRA DO PRESIDENTE"},
    {{466, 111, 226, 28}, "AVALIADORES"},
    {{465, 148, 226, 28}, "COMISSÃO"},
    {{465, 181, 226, 28}, "PATROCINADORES"},
    {{465, 217, 226, 28}, "SAIR"},
}};

void paintLandscape(QPainter& painter)
{
    QLinearGradient sky(0, 0, 0, stripTop);
    sky.setColorAt(0, colour::cream);
    // The last stop's colour carries on below it, so the sky is flat from y 330 (0.75 * 440) down.
    sky.setColorAt(0.75, QColor(233, 244, 204));
    painter.fillRect(QRect(0, 0, columnLeft, stripTop), sky);

    // Large pale leaves behind the title.
    painter.fillPath(svgPath("M448,0 L448,150 C400,140 360,100 352,40 C350,26 352,12 356,0 Z"), QColor(226, 240, 190));
    painter.fillPath(svgPath("M0,0 L96,0 C84,40 50,70 0,78 Z"), QColor(236, 245, 210));

    // Both stops share one colour and differ only in alpha. Beyond the radius of 90 the glow stays
    // fully transparent, so the left and top edges of the filled rectangle do not show.
    QRadialGradient halo(QPointF(372, 372), 90);
    halo.setColorAt(0, QColor(255, 226, 150, 160));
    halo.setColorAt(1, QColor(255, 226, 150, 0));
    // The halo would reach 462 (372 + 90) both ways; the rectangle cuts it at the menu column and
    // at the strip.
    painter.fillRect(QRect(250, 260, columnLeft - 250, 180), halo);
    QLinearGradient sun(0, 330, 0, 400);
    sun.setColorAt(0, QColor(255, 208, 92));
    sun.setColorAt(1, QColor(242, 140, 30));
    painter.setPen(Qt::NoPen);
    painter.setBrush(sun);
    painter.drawEllipse(QPointF(372, 372), 36, 36);

    painter.fillPath(svgPath("M0,372 C90,342 180,350 262,364 C340,376 400,356 448,344 L448,440 L0,440 Z"),
                     colour::lime);
    // Round trees on the far hill.
    for (const auto& [x, y, r] : {std::array{64.0, 346.0, 9.0}, std::array{82.0, 343.0, 7.0},
                                  std::array{300.0, 360.0, 8.0}, std::array{415.0, 345.0, 10.0}}) {
        painter.fillRect(QRectF(x - 1.2, y, 2.4, r + 6), colour::forest);
        painter.setBrush(QColor(96, 176, 60));
        painter.drawEllipse(QPointF(x, y), r, r);
    }
    painter.fillPath(svgPath("M0,398 C80,374 170,380 252,396 C322,410 392,394 448,382 L448,440 L0,440 Z"),
                     colour::green);
    // drawPath fills even an open path, so the trees' brush has to go before the furrows are
    // drawn.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(70, 182, 80), 1.5));
    const QPainterPath furrow = svgPath("M0,408 C80,386 170,392 252,406 C322,420 392,404 448,394");
    // The copies lie 0, 9 and 18 lower. The teal foreground comes after them and covers the last
    // one in places: at x 0 it runs at y 426, under an edge at 424.
    for (int row = 0; row < 3; ++row)
        painter.drawPath(furrow.translated(0, 9 * row));
    painter.setPen(Qt::NoPen);
    painter.fillPath(svgPath("M0,424 C100,408 220,414 310,428 C370,436 420,432 448,426 L448,440 L0,440 Z"),
                     colour::teal);
}

// The baselines are fixed, so an empty text leaves its gap and nothing below it moves up.
void paintTitle(QPainter& painter, const EventTexts& event, QStringList& shortened)
{
    constexpr qreal centre = columnLeft / 2.0;
    constexpr qreal textWidth = columnLeft - 32;
    const auto centred = [&](qreal baseline, const QString& text) {
        if (!text.isEmpty())
            drawCentredText(painter, centre, baseline, fitText(painter, text, textWidth, shortened));
    };
    paintEventLogo(painter, QRectF(centre - 54, 16, 108, 108));

    painter.setPen(colour::teal);
    painter.setFont(sans(15, true, 2));
    centred(152, event.heading.toUpper());

    // The subject's first word largest, the rest of it under that.
    const qsizetype space = event.subject.indexOf(QLatin1Char(' '));
    painter.setPen(colour::green);
    painter.setFont(sans(50, true, -0.5));
    // Without a space the index is -1, and left(-1) returns the whole subject, so a single word is
    // printed here in full.
    centred(204, event.subject.left(space));
    painter.setPen(colour::teal);
    painter.setFont(sans(32, true));
    // Without the test, mid(-1 + 1) would print a single word a second time. For "Solo e Planta"
    // the space is at 4, which puts "Solo" above and "e Planta" here.
    centred(240, space < 0 ? QString() : event.subject.mid(space + 1));

    // A small ornament: two lines and a leaf.
    painter.setPen(QPen(colour::orange, 1.5));
    painter.drawLine(QPointF(centre - 92, 258), QPointF(centre - 14, 258));
    painter.drawLine(QPointF(centre + 14, 258), QPointF(centre + 92, 258));
    painter.setPen(Qt::NoPen);
    // The leaf is written around x 224, which is the centre now (448 / 2); the shift is 0 until
    // columnLeft changes.
    painter.fillPath(svgPath("M214,258 C218,251 226,249 234,250 C230,257 222,261 214,258 Z")
                         .translated(centre - 224, 0),
                     colour::green);

    painter.setPen(colour::ink);
    painter.setFont(sans(20, true));
    centred(286, event.dates);
    painter.setPen(colour::deepTeal);
    painter.setFont(sans(14));
    centred(307, event.place);
    painter.setPen(colour::forest);
    painter.setFont(serifItalic(18));
    // Quotation marks around an empty motto would make a text that is not empty, and centred would
    // draw the bare pair.
    centred(334, event.motto.isEmpty() ? QString() : QStringLiteral("“") + event.motto + QStringLiteral("”"));
}

void paintMenuEntry(QPainter& painter, const MenuEntry& entry, const QColor& accent)
{
    // Kept off the hotspot's edge, where the start window draws its frame under the mouse.
    const QRectF plate = QRectF(entry.hotspot).adjusted(3, 3, -3, -3);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour::deepTeal);
    painter.drawRoundedRect(plate, plate.height() / 2, plate.height() / 2);

    const QPointF bullet(plate.left() + plate.height() / 2, plate.center().y());
    painter.setBrush(accent);
    painter.drawEllipse(bullet, 7.5, 7.5);
    painter.setPen(QPen(colour::deepTeal, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPolyline(QPolygonF{bullet + QPointF(-1.5, -3.5), bullet + QPointF(2, 0), bullet + QPointF(-1.5, 3.5)});

    painter.setPen(QColor(255, 255, 255));
    painter.setFont(sans(12, true, 0.3));
    const QString text = QString::fromUtf8(entry.text);
    const QFontMetricsF metrics(painter.font());
    const qreal left = plate.left() + 26;
    // The text starts 26 in and must end before the rounded right end: a hotspot 226 wide gives a
    // plate of 220 and leaves 220 - 26 - 11 = 183 units. The texts are constants, so a misfit is
    // thrown and not noted as shortened.
    if (left + metrics.horizontalAdvance(text) > plate.right() - plate.height() / 2)
        throw std::logic_error("the menu entry " + text.toStdString() + " does not fit its hotspot");
    drawText(painter, left, plate.center().y() + metrics.capHeight() / 2, text);
}

void paintMenuColumn(QPainter& painter)
{
    painter.fillRect(QRect(columnLeft, 0, width - columnLeft, stripTop), colour::teal);
    painter.fillRect(QRect(columnLeft, 0, 4, stripTop), colour::lime);

    painter.setPen(colour::lime);
    painter.setFont(sans(11, true, 3));
    // The result serves as the width drawn, so the rule can start 6 after the word. 468 and 688
    // match the plates' sides: 465 + 3 and 465 + 226 - 3.
    const qreal end = drawText(painter, 468, 27, QStringLiteral("MENU"));
    painter.setPen(QPen(colour::lime, 1));
    painter.drawLine(QPointF(468 + end + 6, 23.5), QPointF(688, 23.5));

    // The last entry is recognised by its address, so the loop has to take references; a copy
    // would never compare equal.
    for (const MenuEntry& entry : menu)
        paintMenuEntry(painter, entry, &entry == &menu.back() ? colour::orange : colour::lime);

    // The proceedings: an open book with a sprout, the program's own mark.
    painter.save();
    // Maps the icon's own units onto a square of 120 with its corner here; restore() brings the
    // picture's coordinates back for the captions.
    painter.translate(528, 270);
    painter.scale(120.0 / applicationIconUnits, 120.0 / applicationIconUnits);
    // This drops the first shape, so the square has to stay first in the icon's list.
    paintShapes(painter, applicationIcon().subspan(1)); // without the icon's square
    painter.restore();

    constexpr qreal centre = (columnLeft + 4 + width) / 2.0;
    painter.setPen(colour::lime);
    painter.setFont(sans(15, true, 2));
    drawCentredText(painter, centre, 408, QStringLiteral("ANAIS ELETRÔNICOS"));
    painter.setPen(QColor(224, 240, 236));
    painter.setFont(sans(11));
    drawCentredText(painter, centre, 426, QStringLiteral("Trabalhos, programação e autores"));
}

// The emblems' paths and radii are written for a box of 30 x 30, the size paintMark passes; they
// are moved to the box but not scaled to it.
void hexagonLeaf(QPainter& painter, const QRectF& box)
{
    const QPointF c = box.center();
    const qreal r = box.width() / 2;
    QPolygonF hexagon;
    for (int i = 0; i < 6; ++i) {
        // Starting at -90 degrees puts a corner on top, as y grows downwards. In a box of 30 the
        // corners begin at (15, 0) and about (28, 7.5).
        const qreal a = (60.0 * i - 90) * M_PI / 180;
        hexagon << c + QPointF(r * std::cos(a), r * std::sin(a));
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour::teal);
    painter.drawPolygon(hexagon);
    painter.fillPath(svgPath("M8,22 C8,12 14,7 23,7 C23,17 17,22 8,22 Z").translated(box.topLeft()), colour::lime);
}

void shieldBook(QPainter& painter, const QRectF& box)
{
    painter.setPen(Qt::NoPen);
    painter.fillPath(svgPath("M3,2 L27,2 L27,14 C27,22 21,27 15,30 C9,27 3,22 3,14 Z").translated(box.topLeft()),
                     colour::green);
    painter.fillPath(svgPath("M7,9 C10,8 13,9 15,11 C17,9 20,8 23,9 L23,19 C20,18 17,19 15,21 C13,19 10,18 7,19 Z")
                         .translated(box.topLeft()),
                     colour::cream);
}

void sunRays(QPainter& painter, const QRectF& box)
{
    const QPointF c = box.center();
    painter.setPen(QPen(colour::orange, 2.2, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 12; ++i) {
        const qreal a = 30.0 * i * M_PI / 180;
        painter.drawLine(c + QPointF(10 * std::cos(a), 10 * std::sin(a)),
                         c + QPointF(14.5 * std::cos(a), 14.5 * std::sin(a)));
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(250, 178, 40));
    painter.drawEllipse(c, 7.5, 7.5);
}

void seed(QPainter& painter, const QRectF& box)
{
    painter.setPen(Qt::NoPen);
    painter.fillPath(svgPath("M15,2 C23,10 27,17 27,21 C27,27 21,30 15,30 C9,30 3,27 3,21 C3,17 7,10 15,2 Z")
                         .translated(box.topLeft()),
                     QColor(96, 176, 60));
    painter.fillPath(svgPath("M15,26 C15,20 16,15 20,12 C20,18 18,23 15,26 Z M15,26 C13,22 11,20 8,19 C9,23 12,25 15,26 Z")
                         .translated(box.topLeft()),
                     colour::cream);
}

void treeWithRoots(QPainter& painter, const QRectF& box)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour::green);
    painter.drawEllipse(QRectF(box.left() + 4, box.top(), 22, 17));
    painter.setPen(QPen(QColor(122, 84, 44), 2.2, Qt::SolidLine, Qt::RoundCap));
    const QPointF base = box.topLeft();
    painter.drawLine(base + QPointF(15, 12), base + QPointF(15, 23));
    // The crown's green brush would otherwise fill the open root curves.
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(svgPath("M15,22 C12,25 8,26 4,29 M15,22 C18,25 22,26 26,29 M15,23 L15,30").translated(base));
}

// The marks' emblems, taken in turn by the organisers and then the sponsors.
const std::array<void (*)(QPainter&, const QRectF&), 5> emblems{hexagonLeaf, shieldBook, sunRays, seed, treeWithRoots};

constexpr qreal stripLeft = 14;
// From one mark's left edge to the next at full size: 36 for the emblem, 100 for the text, 4 of
// gap. The sponsors' pitch gives their texts 102.
constexpr qreal organiserPitch = 140;
constexpr qreal sponsorPitch = 142;
constexpr qreal emblemRoom = 36;    // the emblem and the gap before its text
constexpr qreal markGap = 4;        // between a mark's text and the next mark
constexpr qreal groupGap = 10;      // more between the organisers and the sponsors, for the rule
const QColor smallPrint(90, 104, 98);

// A name in two lines of about the same width.
std::pair<QString, QString> twoLines(const QFont& font, const QString& name)
{
    // Joining the words again also collapses repeated spaces. A single word never enters the loop
    // and keeps an empty second line.
    const QStringList words = name.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const QFontMetricsF metrics(font);
    std::pair<QString, QString> best{words.join(QLatin1Char(' ')), QString()};
    qreal bestWidth = metrics.horizontalAdvance(best.first);
    for (qsizetype split = 1; split < words.size(); ++split) {
        const QString first = words.first(split).join(QLatin1Char(' '));
        const QString second = words.sliced(split).join(QLatin1Char(' '));
        // The break whose wider line is narrowest wins. With words 30, 20 and 50 wide, spaces left
        // aside, breaking after the first gives 70 and after the second 50, so the second is kept;
        // on a tie the earlier one stays.
        const qreal wider = std::max(metrics.horizontalAdvance(first), metrics.horizontalAdvance(second));
        if (wider < bestWidth) {
            best = {first, second};
            bestWidth = wider;
        }
    }
    return best;
}

void paintMark(QPainter& painter, const Supporter& supporter, void (*emblem)(QPainter&, const QRectF&), qreal left,
               qreal textWidth, QStringList& shortened)
{
    emblem(painter, QRectF(left, 458, 30, 30));
    const qreal textLeft = left + emblemRoom;
    painter.setPen(colour::ink);
    painter.setFont(sans(13, true));
    drawText(painter, textLeft, 469, fitText(painter, supporter.initials, textWidth, shortened));
    painter.setPen(smallPrint);
    const auto [line1, line2] = twoLines(sans(9), supporter.name);
    painter.setFont(sans(9));
    drawText(painter, textLeft, 480, fitText(painter, line1, textWidth, shortened));
    // Set again so that the second line starts from size 9 whatever the call above left on the
    // painter.
    painter.setFont(sans(9));
    drawText(painter, textLeft, 490, fitText(painter, line2, textWidth, shortened));
}

void paintSupporters(QPainter& painter, const EventTexts& event, QStringList& shortened)
{
    painter.fillRect(QRect(0, stripTop, width, height - stripTop), QColor(252, 252, 248));
    painter.fillRect(QRect(0, stripTop, width, 3), colour::green);

    // Narrower marks when there are too many for the strip; the last one's text may run to
    // the picture's edge.
    const bool bothGroups = !event.organisers.empty() && !event.sponsors.empty();
    const qreal wanted = organiserPitch * qreal(event.organisers.size()) + sponsorPitch * qreal(event.sponsors.size()) +
                         (bothGroups ? groupGap : 0);
    // Three organisers and two sponsors want 3 * 140 + 2 * 142 + 10 = 714 units. The gap is added
    // to the room because nothing follows the last mark.
    const qreal scale = std::min(1.0, (width - 1 - stripLeft + markGap) / wanted);

    qreal left = stripLeft;
    // The count runs on from one group to the next: after three organisers the first sponsor gets
    // the fourth emblem.
    std::size_t turn = 0;
    const auto paintGroup = [&](const std::vector<Supporter>& group, qreal pitch, const QString& caption) {
        if (group.empty())
            return;
        painter.setFont(sans(8, true, 1.5));
        painter.setPen(colour::teal);
        drawText(painter, left, 454, caption);
        for (const Supporter& supporter : group) {
            // Only the text gives way, as emblem and gap keep their size: at scale 0.8 an
            // organiser's text has 140 * 0.8 - 40 = 72 units.
            paintMark(painter, supporter, emblems[turn++ % emblems.size()], left, pitch * scale - emblemRoom - markGap,
                      shortened);
            left += pitch * scale;
        }
    };
    paintGroup(event.organisers, organiserPitch, QStringLiteral("REALIZAÇÃO"));
    if (bothGroups) {
        // left already stands where another organiser would begin, so the rule steps back over the
        // gap to the end of the last text's room.
        painter.fillRect(QRectF(left - markGap, 452, 1, 38), QColor(200, 212, 204));
        left += groupGap;
    }
    paintGroup(event.sponsors, sponsorPitch, QStringLiteral("PATROCÍNIO"));
}

} // namespace

Drawing startPicture(const EventTexts& event)
{
    Drawing drawing{transparentCanvas(width, height), {}};
    {
        // The inner block ends the painter before the image is replaced below, which must not
        // happen while one is active on it.
        Painter painter(&drawing.image);
        paintLandscape(painter);
        paintTitle(painter, event, drawing.shortened);
        paintMenuColumn(painter);
        paintSupporters(painter, event, drawing.shortened);
    }
    // RGB32 carries no alpha, so this comes after the sky, the menu column and the strip have
    // between them filled the whole canvas.
    drawing.image = drawing.image.convertToFormat(QImage::Format_RGB32);
    return drawing;
}

} // namespace draw
