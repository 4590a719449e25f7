#include "widgets/dbtext.h"

#include "widgets/guard.h"

#include <QPainter>
#include <QTextLayout>
#include <QtMath>

#include <algorithm>

namespace widgets {
namespace {

QString withLineSeparators(QString text)
{
    text.replace(QStringLiteral("\r\n"), QString(QChar::LineSeparator));
    text.replace(QLatin1Char('\r'), QChar::LineSeparator);
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    return text;
}

} // namespace

void drawTextLines(QPainter& painter, const QRect& rect, const QString& text, const QFont& font,
                   const QColor& color, Qt::Alignment alignment, QTextOption::WrapMode wrap)
{
    if (text.isEmpty() || rect.isEmpty())
        return;
    QTextLayout layout(withLineSeparators(text), font);
    QTextOption option(alignment & Qt::AlignHorizontal_Mask);
    option.setWrapMode(wrap);
    layout.setTextOption(option);
    layout.beginLayout();
    // Line after line as a plain text box sets them: its height with any positive leading, less
    // any negative leading. Lines below the rectangle are never seen, but for the accents of the
    // first of them: stop laying out after it.
    qreal top = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLeadingIncluded(true);
        line.setLineWidth(rect.width());
        line.setPosition(QPointF(0, top));
        if (top >= rect.height())
            break;
        top += line.height() + std::min(0, qCeil(line.leading()));
    }
    layout.endLayout();

    painter.save();
    painter.setClipRect(rect, Qt::IntersectClip);
    painter.setPen(color);
    layout.draw(&painter, rect.topLeft());
    painter.restore();
}

void drawFieldText(QPainter& painter, const QRect& rect, const QString& text, const TextLook& look,
                   const QColor& behind)
{
    if (!look.transparent)
        painter.fillRect(rect, behind);
    drawTextLines(painter, rect, text, look.font, look.color, look.alignment,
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
