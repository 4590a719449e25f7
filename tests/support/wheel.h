#pragma once

#include <QApplication>
#include <QWheelEvent>
#include <QWidget>

namespace testsupport {

// One turn of the mouse wheel over `target`, as the window system delivers it: 120 per notch,
// negative towards the visitor; with `modifiers` held.
inline void turnWheel(QWidget* target, int delta, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWheelEvent wheel(QPointF(5, 5), target->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, delta), Qt::NoButton,
                      modifiers, Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &wheel);
}

} // namespace testsupport
