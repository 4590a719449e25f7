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

        paintEventLogo(painter, QRectF(8, 6, 68, 68));

        painter.setPen(QColor(255, 255, 255));
        painter.setFont(sans(13, true, 1));
        drawText(painter, 88, 24, event::edition.toUpper());
        painter.setPen(colour::lime);
        painter.setFont(condensed(26, true));
        drawText(painter, 87, 52, event::subject);
        painter.setPen(QColor(228, 244, 236));
        painter.setFont(sans(11));
        drawText(painter, 88, 70, event::dates + QStringLiteral("  ·  ") + event::cityShort);
    }
    return picture.convertToFormat(QImage::Format_RGB32);
}

} // namespace draw
