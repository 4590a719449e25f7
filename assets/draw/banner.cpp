#include "canvas.h"
#include "pictures.h"

#include <QLinearGradient>

namespace draw {

QImage banner()
{
    QImage picture = transparentCanvas(450, 80);
    {
        Painter painter(&picture);
        // Ends in the banner panel's own green, so the picture runs on into it.
        QLinearGradient ground(0, 0, 450, 0);
        ground.setColorAt(0, colour::deepTeal);
        ground.setColorAt(0.45, colour::teal);
        ground.setColorAt(1, colour::green);
        painter.fillRect(picture.rect(), ground);
        painter.fillPath(svgPath("M300,80 C340,62 400,60 450,66 L450,80 Z"), QColor(0, 140, 60));
        painter.fillPath(svgPath("M360,0 L450,0 L450,40 C420,38 380,24 360,0 Z"), QColor(0, 146, 66));

        paintEventLogo(painter, QRectF(8, 6, 68, 68));

        painter.setPen(QColor(255, 255, 255));
        painter.setFont(sans(13, true, 1));
        drawText(painter, 88, 24, event::edition.toUpper());
        painter.setPen(colour::lime);
        painter.setFont(condensed(26, true));
        drawText(painter, 87, 52, event::subject);
        painter.setPen(QColor(228, 244, 236));
        painter.setFont(sans(11));
        drawText(painter, 88, 70, event::dates + QStringLiteral("  ·  ") + QStringLiteral("Santa Aurora, RS"));
    }
    return picture.convertToFormat(QImage::Format_RGB32);
}

} // namespace draw
