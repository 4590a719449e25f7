/*
 * Keeps four arrow buttons in step with a data source's query. A click goes through guarded to
 * move, which steps the current row; the source's events call syncButtons, which enables or
 * disables the buttons from the query's state. The query is asked of the source anew each time, so
 * no pointer to it is held here.
 */
#include "widgets/navigator.h"

#include "widgets/dbdraw.h"
#include "widgets/guard.h"

#include <QAbstractButton>
#include <QPainter>
#include <qdrawutil.h>

namespace widgets {
namespace {

using Button = RecordNavigator::Button;

// A raised button face with a black arrow glyph: a bar beside the arrow for first and last.
class ArrowButton final : public QAbstractButton {
public:
    ArrowButton(Button which, QWidget* parent) : QAbstractButton(parent), m_which(which)
    {
        // A click leaves the keyboard focus in the widget that had it.
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        guarded([this] {
            QPainter painter(this);
            const QPalette& colours = palette();
            const bool down = isDown();
            qDrawWinButton(&painter, rect(), colours, down, &colours.brush(QPalette::Button));
            const QPoint centre = rect().center() + (down ? QPoint(1, 1) : QPoint());
            if (isEnabled()) {
                drawGlyph(painter, centre, Qt::black);
            } else {
                // The light copy goes first, one pixel down and right, so the dark glyph covers
                // most of it and leaves an etched edge.
                drawGlyph(painter, centre + QPoint(1, 1), colours.color(QPalette::Light));
                drawGlyph(painter, centre, colours.color(QPalette::Dark));
            }
        });
    }

private:
    // The arrow, with a two-pixel bar before it for first and after it for last.
    void drawGlyph(QPainter& painter, QPoint centre, const QColor& colour) const
    {
        const bool left = m_which == Button::First || m_which == Button::Prior;
        const bool bar = m_which == Button::First || m_which == Button::Last;
        // The bar is centred on the arrow's middle row: a depth of 4 would give 7 rows, from 3
        // above the centre to 3 below it.
        const int barTop = centre.y() - kArrowDepth + 1;
        const int barHeight = 2 * kArrowDepth - 1;
        // The 3 is the two-pixel bar and a one-pixel gap, so bar and arrow are centred together.
        int x = centre.x() - (kArrowDepth + (bar ? 3 : 0)) / 2;
        if (bar && left) {
            painter.fillRect(x, barTop, 2, barHeight, colour);
            x += 3;
        }
        drawArrow(painter, x, centre.y(), left ? Qt::LeftArrow : Qt::RightArrow, colour);
        if (bar && !left)
            painter.fillRect(x + kArrowDepth + 1, barTop, 2, barHeight, colour);
    }

    Button m_which;
};

constexpr std::array kButtons = {Button::First, Button::Prior, Button::Next, Button::Last};

QString buttonName(Button which)
{
    switch (which) {
    case Button::First:
        return QStringLiteral("Primeiro registro");
    case Button::Prior:
        return QStringLiteral("Registro anterior");
    case Button::Next:
        return QStringLiteral("Próximo registro");
    case Button::Last:
        return QStringLiteral("Último registro");
    }
    return {};
}

} // namespace

RecordNavigator::RecordNavigator(QWidget* parent) : QWidget(parent)
{
    for (const Button which : kButtons) {
        auto* button = new ArrowButton(which, this);
        button->setAccessibleName(buttonName(which));
        connect(button, &QAbstractButton::clicked, this, [this, which] { guarded([&] { move(which); }); });
        // The enum's value is the index, and resizeEvent places the buttons from left to right by
        // index.
        m_buttons[static_cast<std::size_t>(which)] = button;
    }
    syncButtons();
}

void RecordNavigator::setDataSource(dataset::DataSource* source)
{
    // The old subscription ends before the source changes. The syncButtons call at the end sets
    // the buttons without waiting for an event, and disables all four when there is no source.
    m_subscription.reset();
    m_source = source;
    if (m_source)
        m_subscription = m_source->subscribe([this](dataset::QueryEvent) { syncButtons(); });
    syncButtons();
}

QAbstractButton* RecordNavigator::button(Button which) const
{
    return m_buttons[static_cast<std::size_t>(which)];
}

dataset::Query* RecordNavigator::query() const
{
    return m_source ? m_source->dataSet() : nullptr;
}

void RecordNavigator::move(Button which)
{
    // The buttons are not updated here: they follow through the subscription to the source.
    dataset::Query* rows = query();
    if (!rows)
        return;
    switch (which) {
    case Button::First:
        rows->first();
        break;
    case Button::Prior:
        rows->prior();
        break;
    case Button::Next:
        rows->next();
        break;
    case Button::Last:
        rows->last();
        break;
    }
}

void RecordNavigator::syncButtons()
{
    const dataset::Query* rows = query();
    const bool open = rows && rows->active();
    // An absent or closed query disables all four buttons, and bof and eof are not asked of it.
    const bool back = open && !rows->bof();
    const bool forward = open && !rows->eof();
    button(Button::First)->setEnabled(back);
    button(Button::Prior)->setEnabled(back);
    button(Button::Next)->setEnabled(forward);
    button(Button::Last)->setEnabled(forward);
}

void RecordNavigator::resizeEvent(QResizeEvent*)
{
    // Equal widths; the pixels left over go to the last buttons, one each.
    const int count = static_cast<int>(m_buttons.size());
    const int base = width() / count;
    const int extra = width() % count;
    int x = 0;
    for (int i = 0; i < count; ++i) {
        // At a width of 103 pixels, base is 25 and extra is 3, so the widths are 25, 26, 26 and
        // 26.
        const int w = base + (i >= count - extra ? 1 : 0);
        m_buttons[static_cast<std::size_t>(i)]->setGeometry(x, 0, w, height());
        x += w;
    }
}

} // namespace widgets
