#pragma once

#include "widgets/dbfield.h"

#include <QColor>
#include <QFont>
#include <QTextOption>
#include <QWidget>

#include <string>

namespace widgets {

// How a data-bound text looks.
struct TextLook {
    QFont font;
    QColor color = Qt::black;
    Qt::Alignment alignment = Qt::AlignLeft;
    bool wordWrap = false;
    // A text that is not transparent first fills its rectangle with the colour it stands on,
    // covering whatever was drawn there before.
    bool transparent = false;
    // A one-line text wider than its box is drawn narrower, to fit it whole: cut short, a
    // number would read as another one.
    bool narrowToFit = false;
};

// The vertical metrics the program's layouts were made with: Windows sets text by a TrueType
// font's "win" ascent and descent (its OS/2 table), even where the font asks other systems for
// smaller ones. Fonts without those values keep Qt's.
struct LineMetrics {
    int ascent = 0;
    int descent = 0;
    int height() const noexcept { return ascent + descent; }
};
LineMetrics lineMetrics(const QFont& font);

// How much of a box `height` pixels high shows wrapped lines of `font`: the lines that fit whole
// (the first one always), so that no line cut through stands over what lies below the box.
int wholeLinesHeight(int height, const QFont& font);

// Lays out `text` from `top` pixels below the top of `rect`, each line aligned horizontally
// within it, one line every lineMetrics(font).height() pixels, and draws the lines that fit
// whole in `rect` (see wholeLinesHeight).
// Line breaks in the text start new lines. The one text layout of the data-aware texts and grid.
void drawTextLines(QPainter& painter, const QRect& rect, const QString& text, const QFont& font,
                   const QColor& color, Qt::Alignment alignment, QTextOption::WrapMode wrap, int top = 0);

// Draws a field's text as a data-bound text shows it; `behind` is the colour it stands on.
void drawFieldText(QPainter& painter, const QRect& rect, const QString& text, const TextLook& look,
                   const QColor& behind);

// A data-bound label: the current row's value of one field.
class DbText : public QWidget {
    Q_OBJECT
public:
    explicit DbText(QWidget* parent = nullptr);

    void setDataSource(dataset::DataSource* source) { m_link.setDataSource(source); }
    void setField(std::string field) { m_link.setField(std::move(field)); }
    void setLook(const TextLook& look);
    const QString& text() const noexcept { return m_text; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void showText(const QString& text);

    TextLook m_look;
    QString m_text;
    FieldLink m_link{[this](const QString& text) { showText(text); }};
};

} // namespace widgets
