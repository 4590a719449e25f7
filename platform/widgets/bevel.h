#pragma once

#include <QWidget>

namespace widgets {

// A one-pixel frame box: lowered (dark top-left, light bottom-right) or raised. It only draws:
// the mouse reaches whatever lies under it.
class Bevel : public QWidget {
public:
    enum class Style { Lowered, Raised };

    explicit Bevel(QWidget* parent = nullptr);

    void setStyle(Style style);
    Style style() const { return m_style; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Style m_style = Style::Lowered;
};

} // namespace widgets
