#pragma once

#include <QLabel>

namespace widgets {

// Plain text on a transparent background (setBackgroundColor from colors.h gives it one),
// aligned top-left unless told otherwise. Its lines sit where the data-bound texts put theirs
// (drawTextLines): Qt's own placement puts the baseline by the font's smaller typographic ascent,
// which lifts the accents over capitals out of a box sized to the line.
class Label : public QLabel {
    Q_OBJECT

public:
    explicit Label(QWidget* parent = nullptr);
    explicit Label(const QString& text, QWidget* parent = nullptr);

    // Hides QLabel::setText so that an auto-sized label follows its text; call it through Label.
    void setText(const QString& text);

    // Sized to its text: as wide as the text, as high as a line of the font, left edge kept.
    void setAutoSize(bool autoSize);
    bool autoSize() const { return m_autoSize; }

protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void fitText();

    bool m_autoSize = false;
};

} // namespace widgets
