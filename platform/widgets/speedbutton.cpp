/*
 * Paints a button in two passes, the frame first and then the icon and caption over it, from
 * settings whose setters ask for a repaint. The held state from QAbstractButton changes both
 * passes: the frame sinks and the content shifts. A click comes in as the clicked signal and
 * leaves through onClick, run by guarded.
 */
#include "widgets/speedbutton.h"

#include "widgets/accessibility.h"
#include "widgets/dbdraw.h"
#include "widgets/guard.h"
#include "widgets/keyedpixmap.h"
#include "widgets/textline.h"

#include <QFontMetrics>
#include <QPainter>
#include <qdrawutil.h>

#include <optional>

namespace widgets {
namespace {

constexpr int kIconSpacing = 4;

} // namespace

SpeedButton::SpeedButton(QWidget* parent)
    : QAbstractButton(parent)
{
    installAccessibility();
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover); // repaint on entering and leaving
    connect(this, &QAbstractButton::clicked, this, [this] {
        // A copy: the action may replace onClick or delete this button.
        const auto action = onClick;
        // An empty std::function throws when called, so a button without an action does nothing.
        if (action)
            guarded(action);
    });
}

void SpeedButton::setCaption(const QString& caption)
{
    m_caption = caption;
    // Only the name is trimmed and escaped: " A & B " is named "A && B", while m_caption keeps its
    // spaces for painting.
    QString name = caption.trimmed();
    name.replace(QLatin1Char('&'), QLatin1String("&&")); // no mnemonic, no shortcut
    setText(name);
    update();
}

void SpeedButton::setTextColor(const QColor& color)
{
    m_textColor = color;
    update();
}

void SpeedButton::setIcon(const QImage& icon)
{
    m_icon = icon;
    // Keyed once here, not at every paint; m_icon stays as given for icon().
    m_keyedIcon = keyedPixmap(icon);
    update();
}

void SpeedButton::setFlat(bool flat)
{
    m_flat = flat;
    update();
}

void SpeedButton::setTransparent(bool transparent)
{
    m_transparent = transparent;
    update();
}

void SpeedButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintFrame(painter);
    paintContent(painter);
}

void SpeedButton::paintFrame(QPainter& painter) const
{
    const QPalette& colors = palette();
    if (!m_flat) {
        qDrawWinButton(&painter, rect(), colors, isDown(), &colors.brush(QPalette::Button));
        return;
    }
    if (!m_transparent)
        painter.fillRect(rect(), colors.brush(QPalette::Button));
    // Being held wins over being hovered, and a disabled button gets no raised frame under the
    // mouse.
    if (isDown())
        drawShadeEdge(painter, rect(), colors, true);
    else if (isEnabled() && underMouse())
        drawShadeEdge(painter, rect(), colors, false);
}

void SpeedButton::paintContent(QPainter& painter) const
{
    const QFontMetrics metrics(font());
    // Set only when there is one: a picture alone loads no font.
    std::optional<TextLine> caption;
    if (!m_caption.isEmpty())
        caption.emplace(m_caption, font());
    // Trailing spaces count, and widen the block as they do on screen.
    const int textWidth = caption ? qRound(caption->width()) : 0;
    const int iconWidth = m_keyedIcon.isNull() ? 0 : m_keyedIcon.width();
    const int spacing = iconWidth > 0 && textWidth > 0 ? kIconSpacing : 0;
    const int shift = isDown() ? 1 : 0;

    // The icon, gap and text are centred as one block: in a width of 100, an icon of 16 and a text
    // of 40 start at x 20 and 40. A block wider than the button starts at a negative x and is cut
    // at both sides.
    int x = (width() - (iconWidth + spacing + textWidth)) / 2 + shift;
    if (iconWidth > 0) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform); // enlarged smoothly on a scaled screen
        painter.drawPixmap(x, (height() - m_keyedIcon.height()) / 2 + shift, m_keyedIcon);
        x += iconWidth + spacing;
    }
    // Also true when there is no caption, so the optional holds a line wherever it is used below.
    if (textWidth == 0)
        return;

    const int baseline = (height() - metrics.height()) / 2 + metrics.ascent() + shift;
    if (isEnabled()) {
        painter.setPen(m_textColor);
    } else {
        // Engraved grey, as disabled captions are drawn.
        painter.setPen(palette().color(QPalette::Light));
        // The light copy goes first, one pixel right and down, so that the dark text drawn next
        // lies over it.
        caption->draw(painter, QPointF(x + 1, baseline + 1));
        painter.setPen(palette().color(QPalette::Dark));
    }
    caption->draw(painter, QPointF(x, baseline));
}

} // namespace widgets
