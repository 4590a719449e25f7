#pragma once

#include <QFont>
#include <QGlyphRun>
#include <QString>
#include <QTextLayout>

#include <memory>
#include <optional>

class QPainter;
class QPointF;

namespace widgets {

// One line of text in one font, set once, then measured and drawn. A plain line, Latin text
// that the font holds glyph for glyph in a font without kerning, as Windows sets its texts, is
// placed glyph after glyph at the font's advances: the same pixels as Qt's shaper, at a
// fraction of its cost. Any other line goes through the shaper.
class TextLine {
public:
    TextLine(const QString& text, const QFont& font);

    // The plain line, or nothing when the text is not plain in this font.
    static std::optional<TextLine> plain(const QString& text, const QFont& font);

    // Trailing spaces included, as an aligned line takes them.
    qreal width() const noexcept { return m_width; }

    // With the left end of the baseline at `origin`, in the painter's pen.
    void draw(QPainter& painter, const QPointF& origin) const;

private:
    TextLine() = default;

    QGlyphRun m_glyphs;
    std::unique_ptr<QTextLayout> m_shaped; // for a line that is not plain
    qreal m_ascent = 0;
    qreal m_width = 0;
};

} // namespace widgets
