/*
 * Checks the pictures in the program's resources: their sizes, whether they carry an alpha
 * channel, the colour of their lower-left pixel, whether that colour also turns up enclosed in the
 * drawing, and whether the start picture matches the menu's hotspots. Qt Test runs initTestCase
 * first, which calls assets::init() before any picture is loaded by its ":/" path. After that each
 * check runs once per row of its _data slot, and both colour checks work through the same rows.
 */
#include "assets/assets.h"
#include "support/start_menu.h"

#include <QColor>
#include <QImage>
#include <QRect>
#include <QTest>

#include <deque>
#include <vector>

namespace {

const QColor blue(0, 0, 204);
const QColor white(255, 255, 255);
const QColor magenta(255, 0, 255);

// Every pixel of `key` that cannot be reached from the picture's edge through other `key`
// pixels: a hole the program would show as background inside the drawing.
int enclosedKeyPixels(const QImage& image, QRgb key)
{
    const int w = image.width();
    const int h = image.height();
    // One flag per pixel in row order: in a picture 40 wide, the pixel at x 3, y 2 has index 83.
    std::vector<bool> reached(std::size_t(w) * std::size_t(h), false);
    std::deque<QPoint> pending;
    // Marks and queues a pixel at most once; the flag is set on queuing, not on removal, so
    // neighbours cannot queue it again and the loop ends.
    const auto visit = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= w || y >= h)
            return;
        const std::size_t index = std::size_t(y) * std::size_t(w) + std::size_t(x);
        if (reached[index] || image.pixel(x, y) != key)
            return;
        reached[index] = true;
        pending.emplace_back(x, y);
    };
    // The fill starts from all four edges. Corners are visited twice, which the flag makes
    // harmless.
    for (int x = 0; x < w; ++x) {
        visit(x, 0);
        visit(x, h - 1);
    }
    for (int y = 0; y < h; ++y) {
        visit(0, y);
        visit(w - 1, y);
    }
    while (!pending.empty()) {
        const QPoint p = pending.front();
        pending.pop_front();
        // Only the four direct neighbours count: key pixels that touch the outside just at a
        // corner are still enclosed.
        visit(p.x() - 1, p.y());
        visit(p.x() + 1, p.y());
        visit(p.x(), p.y() - 1);
        visit(p.x(), p.y() + 1);
    }
    int enclosed = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            enclosed += image.pixel(x, y) == key && !reached[std::size_t(y) * std::size_t(w) + std::size_t(x)];
    return enclosed;
}

QImage load(const QString& path)
{
    QImage image(path);
    // qFatal ends the whole test program, so callers never get a null image.
    if (image.isNull())
        qFatal("cannot load %s", qPrintable(path));
    return image;
}

} // namespace

class AssetsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { assets::init(); }

    void pictureSize_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("alpha");
        QTest::newRow("start picture") << ":/images/start.bmp" << QSize(727, 499) << false;
        QTest::newRow("banner") << ":/images/banner.png" << QSize(450, 80) << false;
        QTest::newRow("search illustration") << ":/images/search.png" << QSize(141, 131) << false;
        for (const char* icon : {"menu", "window_magnifier", "magnifier", "presentation_board", "schedule",
                                 "people", "monitor", "power"})
            QTest::newRow(icon) << QStringLiteral(":/icons/%1.png").arg(QLatin1String(icon)) << QSize(40, 40) << false;
        QTest::newRow("application icon") << ":/icons/verdalia.png" << QSize(256, 256) << true;
    }

    void pictureSize()
    {
        QFETCH(QString, path);
        QFETCH(QSize, size);
        QFETCH(bool, alpha);
        const QImage image = load(path);
        QCOMPARE(image.size(), size);
        QCOMPARE(image.hasAlphaChannel(), alpha);
    }

    void transparentColour_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QColor>("key");
        QTest::newRow("menu") << ":/icons/menu.png" << blue;
        QTest::newRow("window_magnifier") << ":/icons/window_magnifier.png" << white;
        QTest::newRow("magnifier") << ":/icons/magnifier.png" << white;
        QTest::newRow("presentation_board") << ":/icons/presentation_board.png" << blue;
        QTest::newRow("schedule") << ":/icons/schedule.png" << white;
        QTest::newRow("people") << ":/icons/people.png" << white;
        QTest::newRow("monitor") << ":/icons/monitor.png" << blue;
        QTest::newRow("power") << ":/icons/power.png" << blue;
        QTest::newRow("search illustration") << ":/images/search.png" << magenta;
    }

    // The lower-left pixel names the transparent colour.
    void transparentColour()
    {
        QFETCH(QString, path);
        QFETCH(QColor, key);
        const QImage image = load(path);
        // Rows count from the top, so height() - 1 is the bottom one.
        QCOMPARE(image.pixelColor(0, image.height() - 1), key);
    }

    // Shares the rows, so a picture added there gets both checks.
    void transparentColourOnlyAroundDrawing_data() { transparentColour_data(); }

    // The transparent colour inside a drawing would punch a hole in it.
    void transparentColourOnlyAroundDrawing()
    {
        QFETCH(QString, path);
        QFETCH(QColor, key);
        // rgb() gives an opaque value, as pixel() does for these pictures without alpha, so whole
        // QRgb values can be compared.
        QCOMPARE(enclosedKeyPixels(load(path), key.rgb()), 0);
    }

    void menuEntryUnderHotspot_data()
    {
        QTest::addColumn<QRect>("hotspot");
        for (const auto& [entry, hotspot] : testsupport::startMenuHotspots)
            QTest::newRow(entry) << hotspot;
    }

    void menuEntryUnderHotspot()
    {
        QFETCH(QRect, hotspot);
        testsupport::verifyMenuEntryUnderHotspot(load(QStringLiteral(":/images/start.bmp")), hotspot);
    }
};

QTEST_MAIN(AssetsTest)
#include "tst_assets.moc"
