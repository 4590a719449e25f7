/*
 * Recolours a widget by changing a copy of its palette and setting that back, so the roles not
 * named keep their colours.
 */
#include "widgets/colors.h"

#include <QPalette>

namespace widgets {

void setTextColor(QWidget& widget, const QColor& color)
{
    QPalette colors = widget.palette();
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        colors.setColor(role, color);
    widget.setPalette(colors);
}

void setBackgroundColor(QWidget& widget, const QColor& color)
{
    QPalette colors = widget.palette();
    // Styles fill a check box's label with the button colour.
    colors.setColor(QPalette::Window, color);
    colors.setColor(QPalette::Button, color);
    widget.setPalette(colors);
    // A child widget otherwise lets its parent's background show through.
    widget.setAutoFillBackground(true);
}

} // namespace widgets
