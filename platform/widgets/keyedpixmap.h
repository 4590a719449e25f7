#pragma once

#include <QImage>
#include <QPixmap>

namespace widgets {

// The picture with every pixel of its lower-left pixel's colour made transparent, wherever that
// colour occurs (icons and pictures are plain bitmaps that mark their background this way).
QPixmap keyedPixmap(const QImage& image);

} // namespace widgets
