#pragma once

#include <QPoint>

class QWidget;

namespace widgets {

// Shift+F10 on `keyOwner` (while it has the focus) asks `target` for its context menu at
// `position`, as the Menu key does: the window system sends the Menu key as such a request, but
// not Shift+F10.
void openContextMenuOnShiftF10(QWidget& keyOwner, QWidget& target, QPoint position);

} // namespace widgets
