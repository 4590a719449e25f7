/*
 * Builds the widgets that pages share, so that bars, buttons, labels and panels look alike. Each
 * builder creates a widget under the parent it is given, styles it and returns the pointer for
 * further changes. Positions are worked out once from the page's size at the time of the call, so
 * a page needs its final size first.
 */
#include "pages/look.h"

#include "widgets/colors.h"
#include "widgets/fonts.h"
#include "widgets/label.h"
#include "widgets/pagecontrol.h"
#include "widgets/panel.h"
#include "widgets/speedbutton.h"

namespace look {

QImage icon(Icon kind)
{
    switch (kind) {
    case Icon::Menu: return QImage(QStringLiteral(":/icons/menu.png"));
    case Icon::WindowMagnifier: return QImage(QStringLiteral(":/icons/window_magnifier.png"));
    case Icon::Magnifier: return QImage(QStringLiteral(":/icons/magnifier.png"));
    case Icon::PresentationBoard: return QImage(QStringLiteral(":/icons/presentation_board.png"));
    case Icon::Schedule: return QImage(QStringLiteral(":/icons/schedule.png"));
    case Icon::People: return QImage(QStringLiteral(":/icons/people.png"));
    case Icon::Monitor: return QImage(QStringLiteral(":/icons/monitor.png"));
    case Icon::Power: return QImage(QStringLiteral(":/icons/power.png"));
    }
    // Reached only by a value outside the enumerators; the result is then a null image.
    return {};
}

widgets::Panel* navigationBar(QWidget* page, int height, QColor colour)
{
    auto* bar = new widgets::Panel(page);
    // The top edge is the page height less the bar's: on a page 600 high, a bar of 40 starts at y
    // = 560.
    bar->setGeometry(0, page->height() - height, page->width(), height);
    bar->setColor(colour);
    bar->setEdge(widgets::Edge::Raised);
    bar->setFont(widgets::msSansSerif(11));
    bar->setFontColor(Qt::white);
    return bar;
}

widgets::SpeedButton* navigationButton(QWidget* parent, QRect geometry, const QString& caption, Icon kind)
{
    auto* button = new widgets::SpeedButton(parent);
    button->setGeometry(geometry);
    button->setFlat(true);
    button->setCaption(caption);
    button->setFont(widgets::msSansSerif(11, true));
    button->setTextColor(Qt::white);
    button->setIcon(icon(kind));
    return button;
}

widgets::SpeedButton* papersMenuButton(QWidget* parent, QRect geometry, const QString& caption,
                                       widgets::PageControl& pages)
{
    auto* button = navigationButton(parent, geometry, caption, Icon::Menu);
    // The page control is captured by reference, so it must outlive the button's use.
    button->onClick = [&pages] { pages.selectPage(papersMenuPage); };
    return button;
}

widgets::Label* label(QWidget* parent, QRect geometry, const QString& text, const QFont& font, QColor colour,
                      Qt::Alignment alignment)
{
    auto* label = new widgets::Label(text, parent);
    label->setGeometry(geometry);
    label->setFont(font);
    label->setAlignment(alignment);
    widgets::setTextColor(*label, colour);
    return label;
}

widgets::Panel* pagePanel(QWidget* page, QColor colour, bool raisedEdge, int barHeight)
{
    auto* panel = new widgets::Panel(page);
    // `barHeight` has to match the height given to navigationBar, or the two overlap or leave a
    // gap; 0 covers the whole page.
    panel->setGeometry(0, 0, page->width(), page->height() - barHeight);
    panel->setColor(colour);
    panel->setEdge(raisedEdge ? widgets::Edge::Raised : widgets::Edge::None);
    return panel;
}

} // namespace look
