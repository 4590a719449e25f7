#include "widgets/scrollbar.h"

#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QStyleOptionSlider>

#include <array>

namespace widgets {

// The bar stands on its own background, so that a look does not depend on what lies beneath.
ScrollBar::ScrollBar(Qt::Orientation orientation, QWidget* parent) : QScrollBar(orientation, parent)
{
    setAutoFillBackground(true);
}

void ScrollBar::paintEvent(QPaintEvent* event)
{
    if (underMouse() || isSliderDown()) {
        QScrollBar::paintEvent(event);
        return;
    }
    // What the bar's own painting gives the style while no part of it is hovered or pressed.
    QStyleOptionSlider option;
    initStyleOption(&option);
    option.subControls = QStyle::SC_All;
    option.activeSubControls = QStyle::SC_None;

    const qreal ratio = devicePixelRatioF();
    const std::array<qint64, 11> look{qint64(quintptr(style())), width(), height(), qRound64(ratio * 100),
                                      option.minimum, option.maximum, option.sliderPosition, option.pageStep,
                                      int(option.orientation) | (option.upsideDown ? 4 : 0) | (int(option.direction) << 3),
                                      int(option.state), qint64(option.palette.cacheKey())};
    const QString key = QStringLiteral("verdalia-scrollbar:")
                        + QString::fromLatin1(
                            QByteArray::fromRawData(reinterpret_cast<const char*>(look.data()), sizeof look).toHex());
    QPixmap drawn;
    if (!QPixmapCache::find(key, &drawn)) {
        drawn = QPixmap(size() * ratio);
        drawn.setDevicePixelRatio(ratio);
        drawn.fill(palette().color(backgroundRole()));
        QPainter painter(&drawn);
        style()->drawComplexControl(QStyle::CC_ScrollBar, &option, &painter, this);
        painter.end();
        QPixmapCache::insert(key, drawn);
    }
    QPainter(this).drawPixmap(0, 0, drawn);
}

} // namespace widgets
