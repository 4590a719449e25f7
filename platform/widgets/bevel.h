#pragma once

#include <QWidget>

namespace widgets {

// A lowered one-pixel frame box (dark top-left, light bottom-right). It only draws: the mouse
// reaches whatever lies under it.
class Bevel : public QWidget {
public:
    explicit Bevel(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace widgets
