// "MS Sans Serif" must draw with its stand-in, bold included: a face that Qt cannot draw falls
// back to another family silently, while QFontInfo still names the stand-in.

#include "widgets/fonts.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTest>

namespace {

// The width of the ink that `text` leaves when drawn in `font`.
int inkWidth(const QString& text, const QFont& font)
{
    QImage image(1200, 60, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(0, 40, text);
    }
    int right = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = right; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                right = x;
    return right;
}

} // namespace

class FontsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { widgets::installFonts(); }

    void drawsWithTheNarrowStandIn_data()
    {
        QTest::addColumn<int>("pixelHeight");
        QTest::addColumn<bool>("bold");
        QTest::newRow("8 px") << 8 << false;
        QTest::newRow("11 px") << 11 << false;
        QTest::newRow("11 px bold") << 11 << true;
        QTest::newRow("16 px bold") << 16 << true;
        QTest::newRow("19 px bold") << 19 << true;
    }

    void drawsWithTheNarrowStandIn()
    {
        QFETCH(int, pixelHeight);
        QFETCH(bool, bold);
        const QString sample = QStringLiteral("Clique aqui para pesquisar um trabalho científico");
        const QFont font = widgets::msSansSerif(pixelHeight, bold);
        QFont wide(QStringLiteral("DejaVu Sans"));
        wide.setPointSize(font.pointSize());
        wide.setBold(bold);
        // Tahoma is about a sixth narrower than the fallback family.
        QVERIFY(inkWidth(sample, font) < inkWidth(sample, wide) * 0.92);
    }

    void pixelHeightsFollowTheFontsPointSizes()
    {
        QCOMPARE(widgets::msSansSerif(8).pointSize(), 6);
        QCOMPARE(widgets::msSansSerif(11).pointSize(), 8);
        QCOMPARE(widgets::msSansSerif(13).pointSize(), 10);
        QCOMPARE(widgets::msSansSerif(16).pointSize(), 12);
        QCOMPARE(widgets::msSansSerif(19).pointSize(), 14);
        QCOMPARE(widgets::msSansSerif(24).pointSize(), 18);
    }
};

QTEST_MAIN(FontsTest)
#include "test_basic_fonts.moc"
