/*
 * Draws the same edge into two equal images, once with Qt's qDrawShadePanel and once with
 * widgets::drawShadeEdge, and requires every pixel to match. Each size is tried raised and sunken,
 * so the light and dark sides are checked both ways round.
 */
#include "widgets/dbdraw.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QTest>
#include <qdrawutil.h>

class TestBasicDraw : public QObject {
    Q_OBJECT

private slots:
    // The panels' and buttons' edges replace Qt's shaded panel: the same pixels.
    void shadeEdgeDrawsQtsShadedPanel_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("sunken");
        // At 2x2 the one-pixel sides meet with no interior between them, so the corners alone
        // decide the result.
        for (const QSize size : {QSize(736, 400), QSize(160, 36), QSize(2, 5), QSize(2, 2)}) {
            const QByteArray name = QByteArray::number(size.width()) + "x" + QByteArray::number(size.height());
            QTest::newRow(name + " raised") << size << false;
            QTest::newRow(name + " sunken") << size << true;
        }
    }
    void shadeEdgeDrawsQtsShadedPanel()
    {
        QFETCH(QSize, size);
        QFETCH(bool, sunken);
        QPalette colours;
        colours.setColor(QPalette::Button, QColor(0, 128, 128));
        const QRect edge(QPoint(2, 2), size);
        // Four pixels larger than the edge, which starts at (2, 2): a white margin of two pixels
        // shows strokes that stray outside.
        QImage qts(size + QSize(4, 4), QImage::Format_RGB32);
        qts.fill(Qt::white);
        QImage ours = qts;
        {
            QPainter painter(&qts);
            qDrawShadePanel(&painter, edge, colours, sunken, 1);
        }
        {
            QPainter painter(&ours);
            widgets::drawShadeEdge(painter, edge, colours, sunken);
        }
        QCOMPARE(ours, qts);
    }
};

QTEST_MAIN(TestBasicDraw)
#include "test_basic_draw.moc"
