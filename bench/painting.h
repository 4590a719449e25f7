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

// Marks the whole of a shown `page` to be painted anew, as showing it does, and paints nothing
// yet: QWidget::repaint() and update() leave its opaque children (a list, a bar) as they were.
inline void markWhole(QWidget& page)
{
    page.hide();
    page.show();
}

// Paints what is marked in `window` at once, every widget of it once, as its next update would.
inline void paintMarked(QWidget& window)
{
    QCoreApplication::sendPostedEvents(&window, QEvent::UpdateRequest);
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
