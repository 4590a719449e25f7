#pragma once

#include <QScrollBar>

namespace widgets {

// A scroll bar that draws each look once and then copies it. The style draws a bar's long
// edges and gradients as many short fills, and Qt hands every large batch of them to its thread
// pool and waits: tens of hand-offs for the two bars of one grid, more than the rest of a page's
// painting. A look is the bar's size, range, position and state, so a bar that is painted again
// as it was (a page shown again, a window uncovered, a row moved without scrolling) costs a
// copy. While the pointer is over the bar or a part of it is pressed, the bar is drawn afresh.
class ScrollBar final : public QScrollBar {
    Q_OBJECT
public:
    explicit ScrollBar(Qt::Orientation orientation, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace widgets
