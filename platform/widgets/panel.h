#pragma once

#include <QColor>
#include <QWidget>

namespace widgets {

enum class Edge { None, Raised, Lowered };

// A filled rectangle with an optional one-pixel edge and a centred caption. Children are placed
// on it with setGeometry.
class Panel : public QWidget {
    Q_OBJECT

public:
    explicit Panel(QWidget* parent = nullptr);

    // Defaults to the button face colour.
    void setColor(const QColor& color);
    QColor color() const;

    void setEdge(Edge edge);
    Edge edge() const { return m_edge; }

    void setCaption(const QString& caption);
    const QString& caption() const { return m_caption; }

    void setFontColor(const QColor& color);
    const QColor& fontColor() const { return m_fontColor; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color; // invalid: the button face colour
    Edge m_edge = Edge::Raised;
    QString m_caption;
    QColor m_fontColor{Qt::black};
};

} // namespace widgets
