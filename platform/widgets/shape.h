#pragma once

#include <QBrush>
#include <QColor>
#include <QSize>
#include <QWidget>

namespace widgets {

// A drawn figure filling its frame. It only draws: the mouse reaches whatever lies under it.
class Shape : public QWidget {
public:
    enum class Kind {
        Rectangle,
        RoundRect,      // corners drawn with cornerEllipse()
        HorizontalLine, // the pen along the top edge, full width
    };

    explicit Shape(QWidget* parent = nullptr);

    void setKind(Kind kind);
    Kind kind() const { return m_kind; }

    void setCornerEllipse(const QSize& size);
    const QSize& cornerEllipse() const { return m_cornerEllipse; }

    void setPenColor(const QColor& color);
    const QColor& penColor() const { return m_penColor; }


    void setBrush(const QBrush& brush);
    const QBrush& brush() const { return m_brush; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Kind m_kind = Kind::Rectangle;
    QSize m_cornerEllipse;
    QColor m_penColor{Qt::black};
    QBrush m_brush{Qt::white};
};

} // namespace widgets
