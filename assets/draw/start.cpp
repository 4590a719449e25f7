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

constexpr int width = 727;
constexpr int height = 499;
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
    sky.setColorAt(0.75, QColor(233, 244, 204));
    painter.fillRect(QRect(0, 0, columnLeft, stripTop), sky);

    // Large pale leaves behind the title.
    painter.fillPath(svgPath("M448,0 L448,150 C400,140 360,100 352,40 C350,26 352,12 356,0 Z"), QColor(226, 240, 190));
    painter.fillPath(svgPath("M0,0 L96,0 C84,40 50,70 0,78 Z"), QColor(236, 245, 210));

    QRadialGradient halo(QPointF(372, 372), 90);
    halo.setColorAt(0, QColor(255, 226, 150, 160));
    halo.setColorAt(1, QColor(255, 226, 150, 0));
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
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(70, 182, 80), 1.5));
    const QPainterPath furrow = svgPath("M0,408 C80,386 170,392 252,406 C322,420 392,404 448,394");
    for (int row = 0; row < 3; ++row)
        painter.drawPath(furrow.translated(0, 9 * row));
    painter.setPen(Qt::NoPen);
    painter.fillPath(svgPath("M0,424 C100,408 220,414 310,428 C370,436 420,432 448,426 L448,440 L0,440 Z"),
                     colour::teal);
}

void paintTitle(QPainter& painter)
{
    constexpr qreal centre = columnLeft / 2.0;
    paintEventLogo(painter, QRectF(centre - 54, 16, 108, 108));

    painter.setPen(colour::teal);
    painter.setFont(sans(15, true, 2));
    drawCentredText(painter, centre, 152, event::edition.toUpper());

    painter.setPen(colour::green);
    painter.setFont(sans(50, true, -0.5));
    drawCentredText(painter, centre, 204, QStringLiteral("Agroecologia"));
    painter.setPen(colour::teal);
    painter.setFont(sans(32, true));
    drawCentredText(painter, centre, 240, QStringLiteral("e Ambiente"));

    // A small ornament: two lines and a leaf.
    painter.setPen(QPen(colour::orange, 1.5));
    painter.drawLine(QPointF(centre - 92, 258), QPointF(centre - 14, 258));
    painter.drawLine(QPointF(centre + 14, 258), QPointF(centre + 92, 258));
    painter.setPen(Qt::NoPen);
    painter.fillPath(svgPath("M214,258 C218,251 226,249 234,250 C230,257 222,261 214,258 Z")
                         .translated(centre - 224, 0),
                     colour::green);

    painter.setPen(colour::ink);
    painter.setFont(sans(20, true));
    drawCentredText(painter, centre, 286, event::dates);
    painter.setPen(colour::deepTeal);
    painter.setFont(sans(14));
    drawCentredText(painter, centre, 307, event::city);
    painter.setPen(colour::forest);
    painter.setFont(serifItalic(18));
    drawCentredText(painter, centre, 334, QStringLiteral("“Saberes que cultivam o futuro”"));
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
    const qreal end = drawText(painter, 468, 27, QStringLiteral("MENU"));
    painter.setPen(QPen(colour::lime, 1));
    painter.drawLine(QPointF(468 + end + 6, 23.5), QPointF(688, 23.5));

    for (const MenuEntry& entry : menu)
        paintMenuEntry(painter, entry, &entry == &menu.back() ? colour::orange : colour::lime);

    // The proceedings: an open book with a sprout, the program's own mark.
    painter.save();
    painter.translate(528, 270);
    painter.scale(120.0 / applicationIconUnits, 120.0 / applicationIconUnits);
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

// An invented institution's mark: an emblem, its initials and two lines of name.
struct Mark {
    void (*emblem)(QPainter& painter, const QRectF& box);
    const char* initials;
    const char* line1;
    const char* line2;
};

void hexagonLeaf(QPainter& painter, const QRectF& box)
{
    const QPointF c = box.center();
    const qreal r = box.width() / 2;
    QPolygonF hexagon;
    for (int i = 0; i < 6; ++i) {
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
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(svgPath("M15,22 C12,25 8,26 4,29 M15,22 C18,25 22,26 26,29 M15,23 L15,30").translated(base));
}

const std::array<Mark, 2> organisers{{
    {hexagonLeaf, "ABAA", "Associação Brasileira", "de Agroecologia"},
    {shieldBook, "UFVS", "Universidade Federal", "do Vale Sereno"},
}};
const std::array<Mark, 3> sponsors{{
    {sunRays, "FAPEV", "Fundação de Amparo", "à Pesquisa do Vale"},
    {seed, "Semente Viva", "Cooperativa", "Agroindustrial"},
    {treeWithRoots, "Instituto Raiz", "Pesquisa e", "Extensão Rural"},
}};

void paintMark(QPainter& painter, const Mark& mark, qreal left)
{
    mark.emblem(painter, QRectF(left, 458, 30, 30));
    const qreal textLeft = left + 36;
    painter.setPen(colour::ink);
    painter.setFont(sans(13, true));
    drawText(painter, textLeft, 469, QString::fromUtf8(mark.initials));
    painter.setPen(QColor(90, 104, 98));
    painter.setFont(sans(9));
    drawText(painter, textLeft, 480, QString::fromUtf8(mark.line1));
    drawText(painter, textLeft, 490, QString::fromUtf8(mark.line2));
}

void paintSupporters(QPainter& painter)
{
    painter.fillRect(QRect(0, stripTop, width, height - stripTop), QColor(252, 252, 248));
    painter.fillRect(QRect(0, stripTop, width, 3), colour::green);

    painter.setFont(sans(8, true, 1.5));
    painter.setPen(colour::teal);
    drawText(painter, 14, 454, QStringLiteral("REALIZAÇÃO"));
    drawText(painter, 304, 454, QStringLiteral("PATROCÍNIO"));
    for (std::size_t i = 0; i < organisers.size(); ++i)
        paintMark(painter, organisers[i], 14 + 140.0 * qreal(i));

    painter.fillRect(QRectF(290, 452, 1, 38), QColor(200, 212, 204));
    for (std::size_t i = 0; i < sponsors.size(); ++i)
        paintMark(painter, sponsors[i], 304 + 142.0 * qreal(i));
}

} // namespace

QImage startPicture()
{
    QImage picture = transparentCanvas(width, height);
    {
        Painter painter(&picture);
        paintLandscape(painter);
        paintTitle(painter);
        paintMenuColumn(painter);
        paintSupporters(painter);
    }
    return picture.convertToFormat(QImage::Format_RGB32);
}

} // namespace draw
