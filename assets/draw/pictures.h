#pragma once

#include "vector.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QStringList>

#include <span>
#include <vector>

namespace draw {

// What the start picture and the banner say about the event.
struct Supporter {
    QString initials; // in large letters: "ABAA"
    QString name;     // in two small lines under them, or empty: "Associação Brasileira de Agroecologia"
};

struct EventTexts {
    QString heading;    // above the subject: "VII Congresso Brasileiro de"
    QString subject;    // "Agroecologia e Ambiente"; the start picture prints its first word largest
    QString dates;      // "18 a 21 de outubro de 2011", or empty
    QString place;      // "Santa Aurora · Rio Grande do Sul", or empty
    QString placeShort; // the banner's: "Santa Aurora, RS", or empty
    QString motto;      // printed in quotes, or empty
    std::vector<Supporter> organisers;
    std::vector<Supporter> sponsors;
};

// A drawn picture, and every text that did not fit even in a smaller font and was cut short.
struct Drawing {
    QImage image;
    QStringList shortened;
};

inline constexpr QSize startPictureSize{727, 499};
inline constexpr QSize bannerSize{450, 80};

// The event's emblem (sun rising behind fields, a sprout in front) inside `box`.
void paintEventLogo(QPainter& painter, const QRectF& box);

// The start window's picture, with the printed menu under the hotspots.
Drawing startPicture(const EventTexts& event);

// The main window's banner.
Drawing banner(const EventTexts& event);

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
