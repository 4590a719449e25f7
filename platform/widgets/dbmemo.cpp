#include "widgets/dbmemo.h"

#include "widgets/dbtext.h"

#include <QPainter>

namespace widgets {
namespace {

constexpr auto kWrap = QTextOption::WrapAtWordBoundaryOrAnywhere;

} // namespace

DbMemo::DbMemo(QWidget* parent) : QPlainTextEdit(parent)
{
    setReadOnly(true);
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(kWrap);
    // Text from the box's top-left pixel, as its painted copies lay it out.
    document()->setDocumentMargin(0);
    setBackground(Qt::white);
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

void DbMemo::paintCopy(QPainter& painter, const QRect& rect, const QString& text, const QFont& font,
                       const QColor& textColor, const QColor& background)
{
    painter.fillRect(rect, background);
    drawTextLines(painter, rect, text, font, textColor, Qt::AlignLeft, kWrap);
}

} // namespace widgets
