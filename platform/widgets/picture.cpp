/*
 * Keeps both the image as given and a pixmap made from it: either setter ends in updatePixmap, so
 * a paint only copies what is ready.
 */
#include "widgets/picture.h"

#include "widgets/keyedpixmap.h"

#include <QPainter>

namespace widgets {

Picture::Picture(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void Picture::setImage(const QImage& image)
{
    m_image = image;
    updatePixmap();
}

void Picture::setTransparent(bool transparent)
{
    m_transparent = transparent;
    updatePixmap();
}

void Picture::updatePixmap()
{
    // Made from m_image again, so turning transparency off brings the keyed colour back.
    m_pixmap = m_transparent ? keyedPixmap(m_image) : QPixmap::fromImage(m_image);
    update();
}

void Picture::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // On a scaled screen the bitmap is enlarged: smoothly, not in blocks.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(0, 0, m_pixmap);
}

} // namespace widgets
