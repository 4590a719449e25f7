#pragma once

// The start window's hotspots, and the check that a start picture prints its menu under them.

#include <QImage>
#include <QMap>
#include <QRect>
#include <QTest>

#include <array>
#include <utility>

namespace testsupport {

// Each printed menu entry and the hotspot the start window lays over it.
inline constexpr std::array<std::pair<const char*, QRect>, 6> startMenuHotspots{{
    {"TRABALHOS CIENTÍFICOS", QRect(465, 41, 226, 28)},
    {"PALAVRA DO PRESIDENTE", QRect(465, 74, 226, 28)},
    {"AVALIADORES", QRect(466, 111, 226, 28)},
    {"COMISSÃO", QRect(465, 148, 226, 28)},
    {"PATROCINADORES", QRect(465, 181, 226, 28)},
    {"SAIR", QRect(465, 217, 226, 28)},
}};

// The entry is printed inside its hotspot and nothing of it crosses the hotspot's edge, where
// the start window draws its frame under the mouse.
inline void verifyMenuEntryUnderHotspot(const QImage& picture, const QRect& hotspot)
{
    const QRect outer = hotspot.adjusted(-2, -2, 2, 2);
    const QRect inner = hotspot.adjusted(1, 1, -1, -1);

    QMap<QRgb, int> bandColours;
    for (int y = outer.top(); y <= outer.bottom(); ++y)
        for (int x = outer.left(); x <= outer.right(); ++x)
            if (!inner.contains(x, y))
                ++bandColours[picture.pixel(x, y)];
    QCOMPARE(bandColours.size(), 1); // plain background all around
    const QRgb background = bandColours.firstKey();

    int printed = 0;
    for (int y = inner.top(); y <= inner.bottom(); ++y)
        for (int x = inner.left(); x <= inner.right(); ++x)
            printed += picture.pixel(x, y) != background;
    QVERIFY2(printed > inner.width() * inner.height() / 2,
             qPrintable(QStringLiteral("%1 of %2 pixels printed").arg(printed).arg(inner.width() * inner.height())));
}

} // namespace testsupport
