/*
 * Makes a bitmap's background transparent by clearing the matching pixels in a 32-bit copy of it.
 */
#include "widgets/keyedpixmap.h"

namespace widgets {

QPixmap keyedPixmap(const QImage& image)
{
    if (image.isNull())
        return {};
    QImage keyed = image.convertToFormat(QImage::Format_ARGB32);
    // Alpha is masked out here and in the loop, so pixels match by colour alone.
    const QRgb key = keyed.pixel(0, keyed.height() - 1) & RGB_MASK;
    for (int y = 0; y < keyed.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(keyed.scanLine(y));
        for (int x = 0; x < keyed.width(); ++x)
            if ((line[x] & RGB_MASK) == key)
                line[x] = 0;
    }
    return QPixmap::fromImage(keyed);
}

} // namespace widgets
