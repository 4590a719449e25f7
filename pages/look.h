#pragma once

#include "widgets/dbtext.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRect>
#include <QString>

class QWidget;

namespace widgets {
class Label;
class PageControl;
class Panel;
class SpeedButton;
} // namespace widgets

// The main window's shared look: its colours, icons and navigation bars.
namespace look {

inline const QColor green{0, 153, 57};      // banner; navigation bars
inline const QColor teal{0, 122, 122};      // pages 2, 3, 5, 6; selected day and session
inline const QColor lime{202, 231, 105};    // pages 7 and 8; fixed cells of the authors grid
inline const QColor lightGrey{235, 235, 235}; // selected paper
inline const QColor orange{232, 116, 0};    // "Voltar para pesquisa"; the search result count
inline const QColor formatGreen{0, 128, 0};
inline const QColor categoryNavy{0, 0, 128};

enum class Icon { Menu, WindowMagnifier, Magnifier, PresentationBoard, Schedule, People, Monitor, Power };
QImage icon(Icon kind);

// A bottom-aligned navigation bar of `height` pixels with a raised one-pixel edge.
widgets::Panel* navigationBar(QWidget* page, int height = 40, QColor colour = green);

// A flat navigation button: 40 x 40 icon at the left of a bold white caption.
widgets::SpeedButton* navigationButton(QWidget* parent, QRect geometry, const QString& caption, Icon kind);

// The page index of the papers menu, the hub every page leads back to.
inline constexpr int papersMenuPage = 3;

// A navigation button that leads back to the papers menu ("Menu de trabalhos").
widgets::SpeedButton* papersMenuButton(QWidget* parent, QRect geometry, const QString& caption,
                                       widgets::PageControl& pages);

// A transparent label with its font, colour and alignment.
widgets::Label* label(QWidget* parent, QRect geometry, const QString& text, const QFont& font, QColor colour,
                      Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop);

// A panel that fills the page above its navigation bar (or the whole page).
widgets::Panel* pagePanel(QWidget* page, QColor colour, bool raisedEdge, int barHeight = 40);

// A paper's number in its narrow box: whole, drawn narrower when it has more digits than the
// box holds.
inline widgets::TextLook paperNumber(widgets::TextLook look)
{
    look.narrowToFit = true;
    return look;
}

} // namespace look
