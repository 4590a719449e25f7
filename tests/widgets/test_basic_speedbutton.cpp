// Mouse input through the window system layer, as a real pointer: enter and leave included.
#define QTEST_QPA_MOUSE_HANDLING

#include "support/recording_reporter.h"
#include "widgets/guard.h"
#include "widgets/speedbutton.h"

#include <QAccessible>
#include <QSignalSpy>
#include <QTest>

#include <stdexcept>

using widgets::SpeedButton;

namespace {

const QColor kParentColor(0, 153, 57);
const QColor kIconColor(255, 0, 0);
const QColor kKeyColor(255, 255, 255);

// A coloured window holding one button, shown, so that grabs show what a visitor sees.
struct Scene {
    // The members are built before this body runs, so the button is already a child of the window
    // when it is placed and shown with it.
    explicit Scene(QSize buttonSize = {60, 40})
    {
        window.resize(200, 120);
        QPalette colors = window.palette();
        colors.setColor(QPalette::Window, kParentColor);
        window.setPalette(colors);
        window.setAutoFillBackground(true);
        button->setGeometry(QRect(QPoint(20, 20), buttonSize));
        button->setFlat(true);
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            qFatal("window not exposed");
        QTest::mouseMove(&window, QPoint(199, 119)); // away from the button
    }

    // Grabs the window, not the button, so the parent's colour is in the image wherever the button
    // paints nothing. Pixel (0, 0) of the image is the button's top left corner.
    QImage buttonPixels() { return window.grab(button->geometry()).toImage(); }
    QPoint centre() const { return button->rect().center(); }
    QColor color(QPalette::ColorRole role) const { return button->palette().color(role); }

    QWidget window;
    SpeedButton* button = new SpeedButton(&window);
};

// A white square (the key colour) with a red ring; its middle pixel is white again.
QImage ringIcon()
{
    // The format has no alpha channel, so only the key colour can make a part of the icon
    // see-through.
    QImage icon(9, 9, QImage::Format_RGB32);
    icon.fill(kKeyColor);
    for (int y = 2; y <= 6; ++y)
        for (int x = 2; x <= 6; ++x)
            if (x != 4 || y != 4)
                icon.setPixelColor(x, y, kIconColor);
    return icon;
}

// The smallest rectangle around the matching pixels. With no match it stays a null QRect, so
// comparing with QRect() asserts that no pixel matches.
QRect boundsOf(const QImage& image, const std::function<bool(QColor)>& matches)
{
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (matches(image.pixelColor(x, y)))
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

// Compares rgb() values, which leave alpha out, rather than whole QColor objects, which can differ
// in more than the colour seen.
QRect boundsOfColor(const QImage& image, const QColor& color)
{
    return boundsOf(image, [&](QColor c) { return c.rgb() == color.rgb(); });
}

enum class MouseState { Away, Over, Held };

} // namespace

class TestSpeedButton : public QObject {
    Q_OBJECT

private slots:
    void framesFollowTheMouse_data()
    {
        QTest::addColumn<bool>("transparent");
        QTest::addColumn<MouseState>("state");
        // Roles, not colours, because the button whose palette resolves them is built only when
        // the row runs.
        QTest::addColumn<QPalette::ColorRole>("topLeft");
        QTest::addColumn<QPalette::ColorRole>("bottomRight");
        QTest::addColumn<QPalette::ColorRole>("inside");

        const auto parent = QPalette::Window; // the window's colour behind the button
        QTest::newRow("transparent at rest shows the parent") << true << MouseState::Away << parent << parent << parent;
        QTest::newRow("transparent under the mouse: raised frame") << true << MouseState::Over << QPalette::Light << QPalette::Dark << parent;
        QTest::newRow("transparent held: sunken frame") << true << MouseState::Held << QPalette::Dark << QPalette::Light << parent;
        QTest::newRow("filled at rest: face colour everywhere") << false << MouseState::Away << QPalette::Button << QPalette::Button << QPalette::Button;
        QTest::newRow("filled under the mouse: raised frame round the face") << false << MouseState::Over << QPalette::Light << QPalette::Dark << QPalette::Button;
    }

    void framesFollowTheMouse()
    {
        QFETCH(bool, transparent);
        QFETCH(MouseState, state);
        QFETCH(QPalette::ColorRole, topLeft);
        QFETCH(QPalette::ColorRole, bottomRight);
        QFETCH(QPalette::ColorRole, inside);

        Scene scene;
        scene.button->setTransparent(transparent);
        if (state == MouseState::Over)
            QTest::mouseMove(scene.button, scene.centre());
        if (state == MouseState::Held)
            QTest::mousePress(scene.button, Qt::LeftButton, {}, scene.centre());

        const QImage pixels = scene.buttonPixels();
        // Window means what lies behind the button, so it is checked against the window's own
        // colour and not looked up in the button's palette.
        const auto expected = [&](QPalette::ColorRole role) {
            return role == QPalette::Window ? kParentColor : scene.color(role);
        };
        QCOMPARE(pixels.pixelColor(0, 0).rgb(), expected(topLeft).rgb());
        QCOMPARE(pixels.pixelColor(pixels.width() - 1, pixels.height() - 1).rgb(), expected(bottomRight).rgb());
        // Trims one pixel from each side, 60 by 40 to 58 by 38, so a frame thicker than one pixel
        // fails the next check.
        const QImage inner = pixels.copy(pixels.rect().adjusted(1, 1, -1, -1));
        QCOMPARE(boundsOf(inner, [&](QColor c) { return c.rgb() != expected(inside).rgb(); }), QRect());
    }

    void iconKeyColourShowsTheBackground()
    {
        Scene scene;
        scene.button->setIcon(ringIcon());
        const QImage pixels = scene.buttonPixels();

        const QRect ring = boundsOfColor(pixels, kIconColor);
        QCOMPARE(ring.size(), QSize(5, 5));
        // The ring spans 2 to 6 of the icon both ways, so its centre is pixel (4, 4), the one left
        // in the key colour.
        QCOMPARE(pixels.pixelColor(ring.center()).rgb(), kParentColor.rgb()); // the key inside the picture too
        QCOMPARE(boundsOfColor(pixels, kKeyColor), QRect());
    }

    void heldShiftsContentOnePixel()
    {
        Scene scene;
        scene.button->setIcon(ringIcon());
        const QRect atRest = boundsOfColor(scene.buttonPixels(), kIconColor);
        // The 9 by 9 icon starts at (25, 15) in the 60 by 40 button, which puts the ring's centre
        // at (29, 19), the same point that QRect::center() gives for the button.
        QCOMPARE(atRest.center(), scene.centre());

        QTest::mousePress(scene.button, Qt::LeftButton, {}, scene.centre());
        // Whole rectangles are compared, so the ring must keep its size as well as move.
        QCOMPARE(boundsOfColor(scene.buttonPixels(), kIconColor), atRest.translated(1, 1));
    }

    void largerIconIsCentredAndClipped()
    {
        // A 40 pixel icon on a 34 pixel button loses 3 pixels on each side: icon pixels 3 to 36
        // land on button pixels 0 to 33.
        Scene scene({34, 34});
        QImage icon(40, 40, QImage::Format_RGB32);
        icon.fill(kIconColor);
        // The only pixel in the key colour, and it is clipped away. If red were taken as the key
        // instead, the parent's colour would show through and the last check would fail.
        icon.setPixelColor(0, 39, kKeyColor);
        icon.setPixelColor(3, 3, Qt::blue);   // first pixel inside the button
        icon.setPixelColor(36, 36, Qt::blue); // last pixel inside the button
        scene.button->setIcon(icon);

        const QImage pixels = scene.buttonPixels();
        QCOMPARE(pixels.pixelColor(0, 0).rgb(), QColor(Qt::blue).rgb());
        QCOMPARE(pixels.pixelColor(33, 33).rgb(), QColor(Qt::blue).rgb());
        QCOMPARE(boundsOfColor(pixels, kParentColor), QRect());
    }

    void trailingSpacesWidenTheCentredBlock()
    {
        Scene scene({200, 40});
        // The button now reaches x = 220, past the window's first width of 200; the grab needs all
        // of it inside the window.
        scene.window.resize(240, 80);
        const auto textBounds = [&](const QString& caption) {
            scene.button->setCaption(caption);
            // Any pixel unlike the parent's colour counts as text. This works because the button,
            // at rest, paints neither face nor frame.
            return boundsOf(scene.buttonPixels(), [](QColor c) { return c.rgb() != kParentColor.rgb(); });
        };
        const QRect plain = textBounds(QStringLiteral("Menu"));
        const QRect padded = textBounds(QStringLiteral("Menu          "));
        // Equal sizes show that the same letters are drawn in full; only their place may change.
        QCOMPARE(padded.size(), plain.size());
        // The spaces count in the width that is centred, so the letters move left by half the
        // width of the spaces. The 5 pixels keep a rounding difference from passing as that shift.
        QVERIFY2(padded.left() < plain.left() - 5, "trailing spaces must shift the caption left");
    }

    void releaseRunsTheAction_data()
    {
        QTest::addColumn<QPoint>("releaseAt");
        QTest::addColumn<int>("runs");
        // Both points are in the button's coordinates. It is 40 high, so y = 70 is below it, yet
        // still inside the window at y = 90.
        QTest::newRow("released over the button") << QPoint(30, 20) << 1;
        QTest::newRow("released outside the button") << QPoint(30, 70) << 0;
    }

    void releaseRunsTheAction()
    {
        QFETCH(QPoint, releaseAt);
        QFETCH(int, runs);

        Scene scene;
        int actions = 0;
        scene.button->onClick = [&] { ++actions; };
        QSignalSpy clicked(scene.button, &QAbstractButton::clicked);

        QTest::mousePress(scene.button, Qt::LeftButton, {}, scene.centre());
        // The press alone must not run the action.
        QCOMPARE(actions, 0);
        // The pointer travels with the mouse button held, so the button can notice that it was
        // left before the release comes.
        QTest::mouseMove(scene.button, releaseAt);
        QTest::mouseRelease(scene.button, Qt::LeftButton, {}, releaseAt);
        QCOMPARE(actions, runs);
        QCOMPARE(clicked.count(), runs);
    }

    void failingActionIsReported()
    {
        // Made before the click, as the messages are read from it afterwards.
        RecordingReporter reporter;
        Scene scene;
        scene.button->onClick = [] { throw std::runtime_error("Falhou a consulta"); };

        QTest::mouseClick(scene.button, Qt::LeftButton, {}, scene.centre());
        QCOMPARE(reporter.messages, QStringList{QStringLiteral("Falhou a consulta")});
        // The exception must not leave the button stuck in its pressed state.
        QVERIFY(!scene.button->isDown());
    }

    void accessibleNameIsTheTrimmedCaption()
    {
        Scene scene;
        scene.button->setCaption(QStringLiteral("<-- Clique aqui para ir ao menu principal     "));
        // Qt owns the returned interface, so it is not deleted here.
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(scene.button);
        QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("<-- Clique aqui para ir ao menu principal"));
    }
};

QTEST_MAIN(TestSpeedButton)
#include "test_basic_speedbutton.moc"
