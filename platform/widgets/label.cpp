/*
 * Draws its text with drawTextLines in place of QLabel's own painting and, while auto-size is on,
 * resizes itself after a change of text, font or the auto-size setting.
 */
#include "widgets/label.h"

#include "widgets/dbtext.h"
#include "widgets/guard.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>

namespace widgets {

Label::Label(QWidget* parent)
    : Label(QString(), parent)
{
}

Label::Label(const QString& text, QWidget* parent)
    : QLabel(text, parent)
{
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void Label::setText(const QString& text)
{
    QLabel::setText(text);
    fitText();
}

void Label::setAutoSize(bool autoSize)
{
    m_autoSize = autoSize;
    fitText();
}

void Label::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        fitText();
}

void Label::paintEvent(QPaintEvent*)
{
    guarded([this] {
        QPainter painter(this);
        drawTextLines(painter, contentsRect(), text(), font(), palette().color(foregroundRole()), alignment(),
                      wordWrap() ? QTextOption::WordWrap : QTextOption::NoWrap);
    });
}

void Label::fitText()
{
    if (!m_autoSize)
        return;
    // The width is that of the whole text on one line and the height that of a single line, so
    // word wrap has no part in the fitted size.
    resize(QFontMetrics(font()).horizontalAdvance(text()), lineMetrics(font()).height());
}

} // namespace widgets
