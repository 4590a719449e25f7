#include "widgets/accessibility.h"

#include "widgets/panellistaccessible.h"

#include <QAccessibleWidget>
#include <QWidget>

namespace widgets {
namespace {

// Qt takes a window made of a plain QWidget for a client area, which screen readers do not
// announce as a window.
QAccessibleInterface* windowAccessible(const QString& className, QObject* object)
{
    if (className != QLatin1String("QWidget") || !object->isWidgetType())
        return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    return widget->windowType() == Qt::Window ? new QAccessibleWidget(widget, QAccessible::Window) : nullptr;
}

} // namespace

void installAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(panelListAccessible);
        QAccessible::installFactory(windowAccessible);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace widgets
