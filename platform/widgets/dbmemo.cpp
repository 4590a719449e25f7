#include "widgets/dbmemo.h"

#include "widgets/dbtext.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>

namespace widgets {
namespace {

constexpr auto kWrap = QTextOption::WrapAtWordBoundaryOrAnywhere;

// Sets `text` in `document` as every text box, live or painted, lays it out.
void setBoxText(QTextDocument& document, const QString& text, const QFont& font)
{
    // Every change lays the text out anew: only what differs is set, and the text in one edit.
    if (document.defaultFont() != font)
        document.setDefaultFont(font);
    if (document.documentMargin() != 0)
        document.setDocumentMargin(0);
    if (QTextOption option = document.defaultTextOption(); option.wrapMode() != kWrap) {
        option.setWrapMode(kWrap);
        document.setDefaultTextOption(option);
    }
    QTextBlockFormat lines;
    lines.setLineHeight(lineMetrics(font).height(), QTextBlockFormat::FixedHeight);
    QTextCursor all(&document);
    all.beginEditBlock();
    all.select(QTextCursor::Document);
    all.removeSelectedText();
    all.setBlockFormat(lines);
    all.setCharFormat(QTextCharFormat());
    all.insertText(text);
    all.endEditBlock();
}

} // namespace

DbMemo::DbMemo(QWidget* parent) : QTextEdit(parent)
{
    setReadOnly(true);
    setAcceptRichText(false);
    setUndoRedoEnabled(false);
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QTextEdit::WidgetWidth);
    setWordWrapMode(kWrap);
    setBackground(Qt::white);
    showText(QString());
}

void DbMemo::setColor(QPalette::ColorRole role, const QColor& color)
{
    QPalette colours = palette();
    colours.setColor(role, color);
    setPalette(colours);
}

void DbMemo::setTextColor(const QColor& color)
{
    setColor(QPalette::Text, color);
}

void DbMemo::setBackground(const QColor& color)
{
    setColor(QPalette::Base, color);
}

void DbMemo::showText(const QString& text)
{
    m_text = text;
    setBoxText(*document(), m_text, font());
    moveCursor(QTextCursor::Start);
    // The top of the text, not just the cursor's line: a box scrolled down would keep the
    // first line's top pixels out of view.
    verticalScrollBar()->setValue(0);
}

void DbMemo::changeEvent(QEvent* event)
{
    QTextEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        showText(m_text); // the line height goes with the font
        showWholeLines();
    }
}

void DbMemo::resizeEvent(QResizeEvent* event)
{
    QTextEdit::resizeEvent(event);
    showWholeLines();
}

void DbMemo::showWholeLines()
{
    // Below the text area, what the box stands on shows: its row's colour.
    setViewportMargins(0, 0, 0, height() - wholeLinesHeight(height(), font()));
}

void DbMemo::paintCopy(QPainter& painter, const QRect& rect, const QString& text, const QFont& font,
                       const QColor& textColor, const QColor& background)
{
    painter.fillRect(rect, background);
    if (text.isEmpty())
        return;
    QTextDocument document;
    setBoxText(document, text, font);
    document.setTextWidth(rect.width());
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette.setColor(QPalette::Text, textColor);
    context.clip = QRectF(0, 0, rect.width(), wholeLinesHeight(rect.height(), font));
    painter.save();
    painter.translate(rect.topLeft());
    painter.setClipRect(context.clip, Qt::IntersectClip);
    document.documentLayout()->draw(&painter, context);
    painter.restore();
}

} // namespace widgets
