/*
 * Measures and draws field text in lines a fixed height apart. drawFieldText fills the background
 * and narrows the font where the look asks for it; drawTextLines then clips to whole lines and
 * tries the one-line path before building a QTextLayout. Both paths take the baseline from
 * lineMetrics, so a text sits at the same height whichever one draws it. DbText keeps a text and a
 * look, and paints them through drawFieldText.
 */
#include "widgets/dbtext.h"

#include "widgets/guard.h"
#include "widgets/textline.h"

#include <QPainter>
#include <QFontInfo>
#include <QHash>
#include <QRawFont>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace widgets {
namespace {

QString withLineSeparators(QString text)
{
    // The pair goes first: replaced one by one, its two characters would make two breaks and leave
    // an empty line between.
    text.replace(QStringLiteral("\r\n"), QString(QChar::LineSeparator));
    text.replace(QLatin1Char('\r'), QChar::LineSeparator);
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    return text;
}

// Draws `text` as one line when it is plain (see TextLine) and stays on one line.
bool drawPlainLine(QPainter& painter, const QRect& rect, const QRect& shown, const QString& text, const QFont& font,
                   const QColor& color, Qt::Alignment alignment, QTextOption::WrapMode wrap, int baseline)
{
    const auto line = TextLine::plain(text, font);
    if (!line)
        return false;
    const qreal room = rect.width() - line->width();
    // A line too wide is left to the wrapping layout. Without wrapping it stays here, and a
    // negative room shifts it left when right-aligned or centred, so the clip cuts its start.
    if (wrap != QTextOption::NoWrap && room < 0)
        return false;
    const qreal left = alignment & Qt::AlignRight ? room : alignment & Qt::AlignHCenter ? room / 2 : 0;
    painter.save();
    painter.setClipRect(shown, Qt::IntersectClip);
    painter.setPen(color);
    line->draw(painter, QPointF(rect.left() + left, rect.top() + baseline));
    painter.restore();
    return true;
}

} // namespace

LineMetrics lineMetrics(const QFont& font)
{
    // Fonts are few, and asked for at every paint of every cell: the font itself is the key,
    // since building its text key costs more than the lookup.
    static QHash<QFont, LineMetrics> known;
    if (const auto found = known.constFind(font); found != known.cend())
        return *found;

    const QFontMetrics qtMetrics(font);
    LineMetrics metrics{qtMetrics.ascent(), qtMetrics.descent()};
    const QRawFont raw = QRawFont::fromFont(font);
    const QByteArray os2 = raw.fontTable("OS/2");
    constexpr int kWinAscent = 74; // usWinAscent, then usWinDescent: big-endian 16-bit words
    if (os2.size() >= kWinAscent + 4 && raw.unitsPerEm() > 0) {
        const auto word = [&os2](int at) { return (uchar(os2[at]) << 8) | uchar(os2[at + 1]); };
        // Font units to pixels: at 2048 units per em and 16 pixels, a value of 1900 gives 14.84,
        // rounded to 15.
        const qreal scale = QFontInfo(font).pixelSize() / raw.unitsPerEm();
        metrics = {qRound(word(kWinAscent) * scale), qRound(word(kWinAscent + 2) * scale)};
    }
    known.insert(font, metrics);
    return metrics;
}

int wholeLinesHeight(int height, const QFont& font)
{
    const int line = lineMetrics(font).height();
    // With lines of 16, a height of 50 gives 48. A height of 10 still counts one line, but the
    // result is held to 10, so it stays within the box.
    return std::min(height, std::max(1, height / line) * line);
}

void drawTextLines(QPainter& painter, const QRect& rect, const QString& text, const QFont& font,
                   const QColor& color, Qt::Alignment alignment, QTextOption::WrapMode wrap, int top)
{
    if (text.isEmpty() || rect.isEmpty())
        return;
    const LineMetrics metrics = lineMetrics(font);
    QRect shown = rect;
    shown.setHeight(top + wholeLinesHeight(rect.height() - top, font));
    if (drawPlainLine(painter, rect, shown, text, font, color, alignment, wrap, top + metrics.ascent))
        return;
    QTextLayout layout(withLineSeparators(text), font);
    QTextOption option(alignment & Qt::AlignHorizontal_Mask);
    option.setWrapMode(wrap);
    layout.setTextOption(option);
    layout.beginLayout();
    int lineTop = top;
    // Stop after the first line below what shows: laid out there, it is clipped away with it.
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(rect.width());
        // Qt places a line by its top, so the difference between the two ascents moves its
        // baseline to lineTop + metrics.ascent.
        line.setPosition(QPointF(0, lineTop + metrics.ascent - line.ascent())); // the baseline where Windows puts it
        if (lineTop >= shown.height())
            break;
        lineTop += metrics.height();
    }
    layout.endLayout();

    painter.save();
    painter.setClipRect(shown, Qt::IntersectClip);
    painter.setPen(color);
    layout.draw(&painter, rect.topLeft());
    painter.restore();
}

void drawFieldText(QPainter& painter, const QRect& rect, const QString& text, const TextLook& look,
                   const QColor& behind)
{
    if (!look.transparent)
        painter.fillRect(rect, behind);
    QFont font = look.font;
    if (look.narrowToFit && !look.wordWrap) {
        // A text 120 wide in a box of 90 gets a stretch of 75. Rounding down keeps the requested
        // width from exceeding the box.
        if (const qreal width = TextLine(text, font).width(); width > rect.width())
            font.setStretch(static_cast<int>(std::floor(100 * rect.width() / width)));
    }
    drawTextLines(painter, rect, text, font, look.color, look.alignment,
                  look.wordWrap ? QTextOption::WordWrap : QTextOption::NoWrap);
}

DbText::DbText(QWidget* parent) : QWidget(parent)
{
    m_look.font = font();
}

void DbText::setLook(const TextLook& look)
{
    m_look = look;
    update();
}

void DbText::showText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    setAccessibleName(m_text);
    update();
}

void DbText::paintEvent(QPaintEvent*)
{
    guarded([this] {
        QPainter painter(this);
        drawFieldText(painter, rect(), m_text, m_look, palette().color(backgroundRole()));
    });
}

} // namespace widgets
