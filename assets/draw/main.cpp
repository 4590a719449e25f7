// Draws every picture and icon of the program into the assets folder given on the command line.
// The output is committed; run this only after changing a drawing.

#include "canvas.h"
#include "pictures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>

#include <cstdio>
#include <exception>
#include <stdexcept>

using namespace draw;

namespace {

// The sample event, whose pictures are compiled into the program.
EventTexts sampleEvent()
{
    // Held to the sizes of both pictures by whole(): a longer text here can stop the run.
    return {
        .heading = QStringLiteral("VII Congresso Brasileiro de"),
        .subject = QStringLiteral("Agroecologia e Ambiente"),
        .dates = QStringLiteral("18 a 21 de outubro de 2011"),
        .place = QStringLiteral("Santa Aurora · Rio Grande do Sul"),
        .placeShort = QStringLiteral("Santa Aurora, RS"),
        .motto = QStringLiteral("Saberes que cultivam o futuro"),
        .organisers = {{QStringLiteral("ABAA"), QStringLiteral("Associação Brasileira de Agroecologia")},
                       {QStringLiteral("UFVS"), QStringLiteral("Universidade Federal do Vale Sereno")}},
        .sponsors = {{QStringLiteral("FAPEV"), QStringLiteral("Fundação de Amparo à Pesquisa do Vale")},
                     {QStringLiteral("Semente Viva"), QStringLiteral("Cooperativa Agroindustrial")},
                     {QStringLiteral("Instituto Raiz"), QStringLiteral("Pesquisa e Extensão Rural")}},
    };
}

// The sample's texts all fit their pictures.
QImage whole(const Drawing& drawing)
{
    // A shortened text is an error here, not a warning, so a cut sample is never saved. main
    // catches the exception and ends with code 1.
    if (!drawing.shortened.isEmpty())
        throw std::logic_error("the sample's text " + drawing.shortened.first().toStdString() + " does not fit");
    return drawing.image;
}

void writeText(const QString& text, const QString& path)
{
    // Creates the target folder first, since QFile creates files but not folders.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text.toUtf8()) < 0)
        throw std::runtime_error("cannot write " + path.toStdString() + ": " + file.errorString().toStdString());
}

// Each icon gets a canvas and a painter of its own, so no pen, brush or transform passes from one
// to the next.
void drawButtonIcons(const QDir& icons)
{
    for (const Icon& icon : buttonIcons()) {
        QImage drawing = transparentCanvas(40, 40);
        {
            // The painter has to end before the image is read, hence the inner block.
            Painter painter(&drawing);
            icon.paint(painter);
        }
        save(onKey(drawing, icon.key), icons.filePath(QString::fromLatin1(icon.file)));
    }
}

// Writes one set of shapes twice over: as an SVG document and as pictures of fixed sizes. A change
// to the shapes therefore reaches both.
void drawApplicationIcon(const QDir& icons)
{
    writeText(svgDocument(applicationIcon(), applicationIconUnits), icons.filePath(QStringLiteral("verdalia.svg")));
    // Each size is drawn afresh from the shapes and not reduced from a larger picture, which keeps
    // the edges sharp.
    for (const int size : {16, 32, 48, 64, 128, 256}) {
        QImage image = transparentCanvas(size, size);
        {
            Painter painter(&image);
            // Maps the 256 units onto the picture: for 16 pixels the factor is 0.0625, for 256 it
            // is 1.
            painter.scale(qreal(size) / applicationIconUnits, qreal(size) / applicationIconUnits);
            paintShapes(painter, applicationIcon());
        }
        // Both places marked %1 take the same number, as in hicolor/16x16/apps/verdalia.png. The
        // canvas goes to save without a key, so these icons keep their alpha channel.
        save(image, icons.filePath(QStringLiteral("hicolor/%1x%1/apps/verdalia.png").arg(size)));
    }
}

} // namespace

// Returns 0 when everything is written, 1 when a drawing or a file fails and 2 for wrong usage.
// Pictures saved before a failure stay on the disk.
int main(int argc, char** argv)
{
    // Everything is drawn into images; no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Has to exist before the fonts are registered, and the platform has to be chosen before it is
    // built.
    QGuiApplication application(argc, argv);
    // Checked only now because Qt takes the options it knows out of the arguments.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s ASSETS_FOLDER\n", argv[0]);
        return 2;
    }
    const QDir assets(QString::fromLocal8Bit(argv[1]));
    const QDir images(assets.filePath(QStringLiteral("images")));
    const QDir icons(assets.filePath(QStringLiteral("icons")));
    try {
        // Comes before the first drawing, whose text is measured with these fonts.
        registerFonts();
        save(whole(startPicture(sampleEvent())), images.filePath(QStringLiteral("start.bmp")));
        save(whole(banner(sampleEvent())), images.filePath(QStringLiteral("banner.png")));
        // Arrives already on its key colour, so it needs no further step before saving.
        save(searchIllustration(), images.filePath(QStringLiteral("search.png")));
        drawButtonIcons(icons);
        drawApplicationIcon(icons);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: %s\n", argv[0], error.what());
        return 1;
    }
    return 0;
}
