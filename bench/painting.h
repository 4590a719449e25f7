#pragma once

// What the window benchmarks wait for: the posted events handled and the windows painted.

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

namespace bench {

inline void settle()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// Counts the paint events of a widget, to show that what was timed painted it.
class PaintCounter final : public QObject {
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

} // namespace bench
