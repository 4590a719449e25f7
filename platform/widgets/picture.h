#pragma once

#include <QImage>
#include <QPixmap>
#include <QWidget>

namespace widgets {

// An image drawn unscaled at the top-left of its frame and clipped to it. It only draws: the
// mouse reaches whatever lies under it.
class Picture : public QWidget {
public:
    explicit Picture(QWidget* parent = nullptr);

    void setImage(const QImage& image);
    const QImage& image() const { return m_image; }

    // When true, the colour of the image's lower-left pixel is transparent wherever it occurs.
    void setTransparent(bool transparent);
    bool isTransparent() const { return m_transparent; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void updatePixmap();

    QImage m_image;
    QPixmap m_pixmap;
    bool m_transparent = false;
};

} // namespace widgets
