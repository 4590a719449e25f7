#pragma once

#include <QColor>
#include <QWidget>

namespace widgets {

// Text colour of a label, check box or other palette-painted control.
void setTextColor(QWidget& widget, const QColor& color);

// Fills the control's rectangle with `color` behind whatever it paints.
void setBackgroundColor(QWidget& widget, const QColor& color);

} // namespace widgets
