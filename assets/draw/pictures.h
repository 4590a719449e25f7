#pragma once

#include "vector.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QString>

#include <span>

namespace draw {

// The sample event the pictures announce.
namespace event {
inline const QString edition = QStringLiteral("VII Congresso Brasileiro de");
inline const QString subject = QStringLiteral("Agroecologia e Ambiente");
inline const QString dates = QStringLiteral("18 a 21 de outubro de 2011");
inline const QString city = QStringLiteral("Santa Aurora · Rio Grande do Sul");
inline const QString cityShort = QStringLiteral("Santa Aurora, RS");
} // namespace event

// The event's emblem (sun rising behind fields, a sprout in front) inside `box`.
void paintEventLogo(QPainter& painter, const QRectF& box);

// The start window's picture, 727 x 499, with the printed menu under the hotspots.
QImage startPicture();

// The main window's banner, 450 x 80.
QImage banner();

// The search page's illustration, 141 x 131, on its transparent colour (the lower-left pixel).
QImage searchIllustration();

// A 40 x 40 button icon: its file name under icons/, its transparent colour and its drawing.
struct Icon {
    const char* file;
    QColor key;
    void (*paint)(QPainter& painter);
};
std::span<const Icon> buttonIcons();

// The application icon: a book with a sprout, in a 256-unit square.
inline constexpr int applicationIconUnits = 256;
std::span<const Shape> applicationIcon();

} // namespace draw
