/*
 * Checks that widgets::ScrollBar paints the same pixels as a plain QScrollBar. A Scene puts both
 * bars on one coloured window and gives them the range, page step, value and enabled state of a
 * Look; the tests then grab each bar's rectangle and compare the images. Later changes go to both
 * bars alike before they are compared again.
 */
#include "widgets/scrollbar.h"

#include <QTest>

namespace {

struct Look {
    Qt::Orientation orientation;
    QSize size;
    int maximum;
    int pageStep;
    int value;
    bool enabled;
};

// Qt's own bar, on its own background, and ours side by side on one window, set alike.
struct Scene {
    explicit Scene(const Look& look)
    {
        window.resize(800, 420);
        QPalette colours = window.palette();
        // The bars already exist here as children of the window, so they inherit this colour along
        // with the rest of its palette.
        colours.setColor(QPalette::Window, QColor(0, 153, 57));
        window.setPalette(colours);
        window.setAutoFillBackground(true);
        reference->setGeometry(QRect(QPoint(10, 10), look.size));
        ours->setGeometry(QRect(look.orientation == Qt::Horizontal ? QPoint(10, 110) : QPoint(110, 10), look.size));
        // Only the reference is told to fill its background; ours has to match it without that.
        reference->setAutoFillBackground(true);
        for (QScrollBar* bar : {reference, static_cast<QScrollBar*>(ours)})
            set(*bar, look);
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            qFatal("window not exposed");
        // A bar under the pointer can be drawn highlighted, which would make the two differ
        // whatever the look.
        QTest::mouseMove(&window, QPoint(799, 419)); // over neither bar
    }

    static void set(QScrollBar& bar, const Look& look)
    {
        // The range goes first because setValue() clamps to the current one: 130 set against the
        // default maximum of 99 would end as 99.
        bar.setRange(0, look.maximum);
        bar.setPageStep(look.pageStep);
        bar.setValue(look.value);
        bar.setEnabled(look.enabled);
    }

    QImage pixels(QWidget* bar) { return window.grab(bar->geometry()).toImage(); }

    QWidget window;
    QScrollBar* reference = new QScrollBar(Qt::Horizontal, &window);
    widgets::ScrollBar* ours = new widgets::ScrollBar(Qt::Horizontal, &window);
};

} // namespace

Q_DECLARE_METATYPE(Look)

class TestScrollBar : public QObject {
    Q_OBJECT

private slots:
    // Drawn afresh, copied from what it drew, and drawn again after a change: always what Qt's
    // own bar shows.
    void looksAsQtsOwnBar_data()
    {
        QTest::addColumn<Look>("look");
        QTest::newRow("a grid's horizontal bar") << Look{Qt::Horizontal, {716, 14}, 40, 704, 0, true};
        QTest::newRow("a grid's vertical bar") << Look{Qt::Vertical, {14, 371}, 256, 20, 0, true};
        QTest::newRow("scrolled down") << Look{Qt::Vertical, {14, 371}, 256, 20, 130, true};
        QTest::newRow("at the end") << Look{Qt::Vertical, {14, 371}, 256, 20, 256, true};
        QTest::newRow("nothing to scroll") << Look{Qt::Vertical, {14, 371}, 0, 20, 0, true};
        QTest::newRow("disabled") << Look{Qt::Horizontal, {300, 14}, 40, 10, 5, false};
    }
    void looksAsQtsOwnBar()
    {
        QFETCH(Look, look);
        Scene scene(look);
        const QImage expected = scene.pixels(scene.reference);
        QCOMPARE(scene.pixels(scene.ours), expected);
        QCOMPARE(scene.pixels(scene.ours), expected);

        Look moved = look;
        // A maximum of 40 gives 21 and 256 gives 129. A maximum of 0 gives 1, which is clamped
        // back to 0, so in that row only the enabled state changes.
        moved.value = look.maximum / 2 + 1;
        moved.enabled = !look.enabled;
        Scene::set(*scene.reference, moved);
        Scene::set(*scene.ours, moved);
        QCOMPARE(scene.pixels(scene.ours), scene.pixels(scene.reference));
    }

    // Two bars of one look but different colours do not share a drawing.
    void aPaletteChangeIsDrawnAfresh()
    {
        const Look look{Qt::Horizontal, {300, 14}, 40, 10, 5, true};
        Scene scene(look);
        const QImage before = scene.pixels(scene.ours);
        for (QWidget* bar : {static_cast<QWidget*>(scene.reference), static_cast<QWidget*>(scene.ours)}) {
            QPalette colours = bar->palette();
            colours.setColor(QPalette::Button, Qt::red);
            colours.setColor(QPalette::Window, Qt::yellow);
            bar->setPalette(colours);
        }
        const QImage after = scene.pixels(scene.ours);
        // Without this the comparison below would also pass if neither bar took any notice of its
        // palette.
        QVERIFY(after != before);
        QCOMPARE(after, scene.pixels(scene.reference));
    }
};

QTEST_MAIN(TestScrollBar)
#include "test_basic_scrollbar.moc"
