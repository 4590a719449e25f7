#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QStringList>

namespace draw {

// The program's own colours, so the pictures sit well beside its panels.
namespace colour {
inline const QColor green{0, 153, 57};
inline const QColor teal{0, 122, 122};
inline const QColor lime{202, 231, 105};
inline const QColor orange{232, 116, 0};
inline const QColor deepTeal{0, 84, 84};
inline const QColor forest{0, 96, 48};
inline const QColor cream{250, 251, 241};
inline const QColor ink{32, 52, 44};
} // namespace colour

// Transparent colours: the program shows these pixels as the background.
namespace key {
inline const QColor blue{0, 0, 204};
inline const QColor white{255, 255, 255};
inline const QColor magenta{255, 0, 255};
} // namespace key

// Registers the fonts the drawings use from their files, so the result does not depend on what
// the machine's font configuration would pick. Throws std::runtime_error when one is missing.
void registerFonts();

// DejaVu rather than the program's Tahoma: Tahoma's bold face here is too light for headings.
inline const QString sansFamily = QStringLiteral("DejaVu Sans");
inline const QString condensedFamily = QStringLiteral("DejaVu Sans Condensed");
inline const QString serifFamily = QStringLiteral("Liberation Serif");

QFont sans(int pixelSize, bool bold = false, qreal letterSpacing = 0);
QFont condensed(int pixelSize, bool bold = false);
QFont serifItalic(int pixelSize);

// An empty ARGB picture to draw on with antialiasing.
QImage transparentCanvas(int width, int height);

// A painter with antialiasing on; the drawings are all vector shapes.
class Painter : public QPainter {
public:
    explicit Painter(QImage* image);
};

// Puts a drawing onto its transparent colour with hard edges: a pixel the drawing covers at
// least half becomes the drawing's own colour, any other the key. Antialiasing against the key
// would leave a fringe of key-tinted pixels that no longer read as transparent.
QImage onKey(const QImage& drawing, const QColor& key);

// Draws `text` with its left end at `left` and its baseline at `baseline`; returns the width.
qreal drawText(QPainter& painter, qreal left, qreal baseline, const QString& text);
// The same, centred on `centreX`.
void drawCentredText(QPainter& painter, qreal centreX, qreal baseline, const QString& text);

// Makes an organiser's text fit `width`: sets the painter's font to the largest pixel size, down
// to three fifths of its own, at which it fits; a text too wide even then is cut with an ellipsis
// and added to `shortened`. Returns the text to draw.
QString fitText(QPainter& painter, const QString& text, qreal width, QStringList& shortened);

// Saves as PNG with 24-bit colour unless the picture has an alpha channel. Throws
// std::runtime_error when the file cannot be written.
void save(const QImage& image, const QString& path);

} // namespace draw
