#pragma once

class QAccessibleInterface;
class QObject;
class QString;

namespace widgets {

class PanelList;

// A panel list for screen readers: a list whose items are the row panels in view, each named by
// its texts, with the texts as its children and a press action that does what a press on the
// row's background does. The current row is the selected item.
QAccessibleInterface* panelListAccessible(const QString& className, QObject* object);

// The item of the row panel in `slot`.
QAccessibleInterface* panelRowAccessible(PanelList& list, int slot);

} // namespace widgets
