#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QImage>
#include <QPixmap>

#include <functional>

namespace widgets {

// A button that never takes the keyboard focus, with an optional icon at the left of its caption.
// Flat: paints nothing of its own at rest, a thin raised frame under the mouse and a thin sunken
// frame while held. Not flat: an ordinary raised button. The action runs when the mouse is
// released over the button.
class SpeedButton : public QAbstractButton {
    Q_OBJECT

public:
    explicit SpeedButton(QWidget* parent = nullptr);

    // Painted as given, trailing spaces included; the accessible name is the trimmed caption
    // unless setAccessibleName gives another.
    void setCaption(const QString& caption);
    const QString& caption() const { return m_caption; }

    void setTextColor(const QColor& color);
    const QColor& textColor() const { return m_textColor; }

    // Drawn with the colour of its lower-left pixel as transparent; clipped to the button.
    void setIcon(const QImage& icon);
    const QImage& icon() const { return m_icon; }

    void setFlat(bool flat);
    bool isFlat() const { return m_flat; }

    // Only for flat buttons. When false the button fills its rectangle with the button face
    // colour at rest, and inside its frame under the mouse.
    void setTransparent(bool transparent);
    bool isTransparent() const { return m_transparent; }

    // Runs through widgets::guarded after clicked() is emitted.
    std::function<void()> onClick;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The base text is the accessible name only; the caption is what is painted.
    using QAbstractButton::setText;
    using QAbstractButton::text;

    void paintFrame(QPainter& painter) const;
    void paintContent(QPainter& painter) const;

    QString m_caption;
    QColor m_textColor{Qt::black};
    QImage m_icon;
    QPixmap m_keyedIcon;
    bool m_flat = false;
    bool m_transparent = true;
};

} // namespace widgets
