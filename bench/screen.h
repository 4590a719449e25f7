#pragma once

// The program's real widgets on the offscreen platform: presses and keys go through the event
// system as a visitor's would, and a measurement stops once the widget that shows the result
// has painted.

#include "measure.h"
#include "painting.h"

#include <QElapsedTimer>
#include <QTest>

#include <functional>
#include <initializer_list>
#include <stdexcept>

namespace bench {

// Runs the event loop until `done`.
inline void waitUntil(const std::function<bool()>& done)
{
    QElapsedTimer waited;
    waited.start();
    while (!done()) {
        if (waited.elapsed() > 600'000)
            throw std::runtime_error("the result never painted");
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
}

// Runs the event loop until the counted widget has painted after `paintsBefore` paints.
inline void waitForPaint(const PaintCounter& counter, int paintsBefore)
{
    waitUntil([&] { return counter.paints != paintsBefore; });
}

// Seconds from the release of a left click on `button` until `shown` has painted the result.
// The press, and the button drawn pressed, come before: a visitor waits from the release.
inline double pressUntilPainted(QWidget* button, QWidget* shown)
{
    const QPoint centre = button->rect().center();
    QTest::mousePress(button, Qt::LeftButton, {}, centre);
    settle();
    PaintCounter counter(shown);
    return timed([&] {
        QTest::mouseRelease(button, Qt::LeftButton, {}, centre);
        waitForPaint(counter, 0);
    });
}

// Seconds of the keys pressed on `widget`, each followed by its repaint.
inline double keysUntilPainted(QWidget* widget, std::initializer_list<Qt::Key> keys)
{
    settle();
    PaintCounter counter(widget);
    return timed([&] {
        for (const Qt::Key key : keys) {
            const int before = counter.paints;
            QTest::keyClick(widget, key);
            waitForPaint(counter, before);
        }
    });
}

} // namespace bench
