/*
 * Sets a line in one of two ways. The constructor first tries plain(), which places the glyphs
 * itself or gives nothing, and then falls back on a QTextLayout. Whether m_shaped is set tells
 * draw() which way was taken; m_width is filled by both, m_ascent only by the shaper's.
 */
#include "widgets/textline.h"

#include <QHash>
#include <QPainter>
#include <QRawFont>

#include <algorithm>

namespace widgets {
namespace {

const QRawFont& rawFont(const QFont& font)
{
    // Fonts are few, and asked for at every paint of every grid cell.
    static QHash<QFont, QRawFont> known;
    // The reference returned points into the table, and a later insertion may move the entries:
    // use it before asking for another font.
    if (const auto found = known.constFind(font); found != known.cend())
        return *found;
    return *known.insert(font, QRawFont::fromFont(font));
}

// Characters that the shaper leaves one glyph each, at the advances the font gives: Latin and
// the punctuation around it, without marks, controls, invisible or direction characters.
bool needsNoShaping(QChar character)
{
    const char16_t code = character.unicode();
    if (code < 0x20 || (code >= 0x7F && code < 0xA0) || code == 0xAD)
        return false;
    if (code < 0x250)
        return true;
    if (code >= 0x2B0 && code < 0x300) // spacing modifier letters
        return true;
    // The first range starts after the zero-width and direction characters that end at U+200F, and
    // the gap before U+2030 leaves out the line separators and direction embeddings.
    return (code >= 0x2010 && code < 0x2028) || (code >= 0x2030 && code < 0x205F) || (code >= 0x20A0 && code < 0x20D0)
           || code == 0x2122;
}

bool setsPlainLines(const QFont& font)
{
    // Each of these would change the advances or the letters, or add a line that a bare glyph run
    // does not draw.
    return !font.kerning() && font.letterSpacing() == 0 && font.wordSpacing() == 0
           && font.capitalization() == QFont::MixedCase && !font.underline() && !font.overline() && !font.strikeOut();
}

} // namespace

std::optional<TextLine> TextLine::plain(const QString& text, const QFont& font)
{
    if (!setsPlainLines(font) || !std::all_of(text.cbegin(), text.cend(), needsNoShaping))
        return std::nullopt;
    const QRawFont& raw = rawFont(font);
    const QList<quint32> glyphs = raw.glyphIndexesForString(text);
    // Glyph 0 is the font's missing glyph: the shaper can look for the character in another font.
    // An empty text passes and gives a line of width 0.
    if (glyphs.size() != text.size() || glyphs.contains(0))
        return std::nullopt;
    const QList<QPointF> advances = raw.advancesForGlyphIndexes(glyphs);
    QList<QPointF> positions;
    positions.reserve(advances.size());
    TextLine line;
    // Each glyph starts where the advances before it end: advances of 5, 7 and 6 give positions 0,
    // 5 and 12 and a width of 18.
    for (const QPointF& advance : advances) {
        positions.append(QPointF(line.m_width, 0));
        line.m_width += advance.x();
    }
    line.m_glyphs.setRawFont(raw);
    line.m_glyphs.setGlyphIndexes(glyphs);
    line.m_glyphs.setPositions(positions);
    return line;
}

TextLine::TextLine(const QString& text, const QFont& font)
{
    if (auto line = plain(text, font)) {
        *this = std::move(*line);
        return;
    }
    m_shaped = std::make_unique<QTextLayout>(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    m_shaped->setTextOption(option);
    m_shaped->beginLayout();
    QTextLine line = m_shaped->createLine();
    m_shaped->endLayout();
    if (line.isValid()) {
        m_ascent = line.ascent();
        m_width = line.horizontalAdvance();
    }
}

void TextLine::draw(QPainter& painter, const QPointF& origin) const
{
    // A layout is placed by its top, a glyph run by its baseline: with the baseline at 15 and an
    // ascent of 10, the layout goes at 5.
    if (m_shaped)
        m_shaped->draw(&painter, origin - QPointF(0, m_ascent));
    else
        painter.drawGlyphRun(origin, m_glyphs);
}

} // namespace widgets
