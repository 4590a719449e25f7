/*
 * Shared tools for the drawings: fixed fonts, canvases with an alpha channel, text that is
 * measured and fitted, keying and saving. A drawing is painted on a transparent canvas, then
 * either keeps its alpha or is flattened onto a key colour by onKey, and save stores the result.
 * The fonts have to be registered before text is measured or drawn.
 */
#include "canvas.h"

#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetricsF>

#include <algorithm>
#include <stdexcept>

namespace draw {

void registerFonts()
{
    for (const auto* file : {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                             "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                             "/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed.ttf",
                             "/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed-Bold.ttf",
                             "/usr/share/fonts/truetype/liberation/LiberationSerif-Italic.ttf"}) {
        // A negative id means that the file could not be loaded; stopping here keeps Qt from
        // quietly substituting another font.
        if (QFontDatabase::addApplicationFont(QString::fromLatin1(file)) < 0)
            throw std::runtime_error(std::string("cannot load the font ") + file);
    }
}

static QFont fontOf(const QString& family, int pixelSize)
{
    QFont font(family);
    font.setPixelSize(pixelSize);
    // Without merging, a character that the font lacks is not borrowed from another font of the
    // machine.
    font.setStyleStrategy(QFont::StyleStrategy(QFont::PreferAntialias | QFont::NoFontMerging));
    // Hinting follows the machine's settings unless it is fixed here.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

QFont sans(int pixelSize, bool bold, qreal letterSpacing)
{
    QFont font = fontOf(sansFamily, pixelSize);
    font.setBold(bold);
    if (letterSpacing != 0)
        font.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
    return font;
}

QFont condensed(int pixelSize, bool bold)
{
    QFont font = fontOf(condensedFamily, pixelSize);
    font.setBold(bold);
    return font;
}

QFont serifItalic(int pixelSize)
{
    QFont font = fontOf(serifFamily, pixelSize);
    font.setItalic(true);
    return font;
}

QImage transparentCanvas(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

Painter::Painter(QImage* image) : QPainter(image)
{
    setRenderHint(QPainter::Antialiasing);
    setRenderHint(QPainter::TextAntialiasing);
    setRenderHint(QPainter::SmoothPixmapTransform);
}

QImage onKey(const QImage& drawing, const QColor& key)
{
    // The canvas stores colours multiplied by their alpha. Straight ARGB gives the full colour
    // back, so a half-covered edge pixel does not come out darkened.
    const QImage straight = drawing.convertToFormat(QImage::Format_ARGB32);
    QImage result(straight.size(), QImage::Format_RGB32);
    const QRgb keyRgb = key.rgb();
    for (int y = 0; y < straight.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(straight.constScanLine(y));
        auto* out = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < straight.width(); ++x) {
            // The alpha is dropped here, so the comparison with the key looks at the colour alone.
            // Flipping the lowest bit of each channel is invisible but enough to differ: blue (0,
            // 0, 204) becomes (1, 1, 205), white becomes (254, 254, 254).
            QRgb pixel = qRgb(qRed(in[x]), qGreen(in[x]), qBlue(in[x]));
            // A drawn pixel that happens to equal the key would show as a hole.
            if (pixel == keyRgb)
                pixel = qRgb(qRed(pixel) ^ 1, qGreen(pixel) ^ 1, qBlue(pixel) ^ 1);
            // 128 of 255 is the first alpha value above one half.
            out[x] = qAlpha(in[x]) >= 128 ? pixel : keyRgb;
        }
    }
    return result;
}

qreal drawText(QPainter& painter, qreal left, qreal baseline, const QString& text)
{
    painter.drawText(QPointF(left, baseline), text);
    return QFontMetricsF(painter.font()).horizontalAdvance(text);
}

void drawCentredText(QPainter& painter, qreal centreX, qreal baseline, const QString& text)
{
    const qreal width = QFontMetricsF(painter.font()).horizontalAdvance(text);
    painter.drawText(QPointF(centreX - width / 2, baseline), text);
}

QString fitText(QPainter& painter, const QString& text, qreal width, QStringList& shortened)
{
    QFont font = painter.font();
    // Integer arithmetic: 26 pixels may shrink to 15, while 11 would give 6 and stops at 7. A font
    // already at or below the limit is not changed.
    const int smallest = std::max(7, font.pixelSize() * 3 / 5);
    while (QFontMetricsF(font).horizontalAdvance(text) > width && font.pixelSize() > smallest)
        font.setPixelSize(font.pixelSize() - 1);
    // The painter keeps this font after the return, so the caller draws with the size that was
    // measured.
    painter.setFont(font);
    const QFontMetricsF metrics(font);
    if (metrics.horizontalAdvance(text) <= width)
        return text;
    // The full text is recorded, not the cut one, so that a report can name what was lost.
    shortened << text;
    return metrics.elidedText(text, Qt::ElideRight, width);
}

void save(const QImage& image, const QString& path)
{
    // A folder that cannot be made shows up as a failed save below.
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QImage stored = image.hasAlphaChannel() ? image : image.convertToFormat(QImage::Format_RGB888);
    if (!stored.save(path)) // the format follows the file's suffix
        throw std::runtime_error("cannot write " + path.toStdString());
}

} // namespace draw
