/*
 * Draws the banner in layers: a gradient ground, the emblem at the left, then three lines of event
 * text beside it. Each line is fitted to the same width, and the texts that had to be cut come
 * back with the picture.
 */
#include "canvas.h"
#include "pictures.h"

#include <QLinearGradient>

namespace draw {

Drawing banner(const EventTexts& event)
{
    Drawing drawing{transparentCanvas(bannerSize.width(), bannerSize.height()), {}};
    {
        Painter painter(&drawing.image);
        // Ends in the banner panel's own green, so the picture runs on into it.
        QLinearGradient ground(0, 0, bannerSize.width(), 0);
        ground.setColorAt(0, colour::deepTeal);
        ground.setColorAt(0.45, colour::teal);
        ground.setColorAt(1, colour::green);
        painter.fillRect(drawing.image.rect(), ground);

        paintEventLogo(painter, QRectF(8, 6, 68, 68));

        // 450 - 88 - 8 = 354 pixels, from the text's left edge to a margin of 8.
        constexpr qreal textWidth = bannerSize.width() - 88 - 8;
        // fitText may leave a smaller font in the painter, so the font is set anew before each
        // line.
        const auto line = [&](qreal left, qreal baseline, const QString& text) {
            drawText(painter, left, baseline, fitText(painter, text, textWidth, drawing.shortened));
        };
        painter.setPen(QColor(255, 255, 255));
        painter.setFont(sans(13, true, 1));
        line(88, 24, event.heading.toUpper());
        painter.setPen(colour::lime);
        painter.setFont(condensed(26, true));
        line(87, 52, event.subject);
        painter.setPen(QColor(228, 244, 236));
        painter.setFont(sans(11));
        QStringList when{event.dates, event.placeShort};
        // An empty date or place would leave the separator dangling.
        when.removeAll(QString());
        line(88, 70, when.join(QStringLiteral("  ·  ")));
    }
    // The painter has ended with its block, so the image can be replaced; the ground covers it
    // all, so no alpha is lost.
    drawing.image = drawing.image.convertToFormat(QImage::Format_RGB32);
    return drawing;
}

} // namespace draw
