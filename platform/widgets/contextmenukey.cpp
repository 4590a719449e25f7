/*
 * Turns a key press on one widget into a context menu event sent to another.
 */
#include "widgets/contextmenukey.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QShortcut>
#include <QWidget>

namespace widgets {

void openContextMenuOnShiftF10(QWidget& keyOwner, QWidget& target, QPoint position)
{
    auto* shortcut = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F10), &keyOwner);
    shortcut->setContext(Qt::WidgetShortcut);
    // With the target as context object, the connection ends when the target is destroyed, before
    // its captured reference dangles.
    QObject::connect(shortcut, &QShortcut::activated, &target, [&target, position] {
        QContextMenuEvent event(QContextMenuEvent::Keyboard, position, target.mapToGlobal(position));
        QApplication::sendEvent(&target, &event);
    });
}

} // namespace widgets
