/*
 * Helpers that place, colour and raise top-level windows and choose a picture for them. An event's
 * own picture has to pass the checks on its file, its bitmap data and its size; otherwise the
 * compiled-in one takes its place without any error.
 */
#include "app/windows.h"

#include "data/program_folder.h"
#include "files/bitmap.h"
#include "files/regular_file.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImageReader>
#include <QPalette>
#include <QScreen>
#include <QStyle>
#include <QWidget>

namespace app {

void centreOnDesktop(QWidget* window)
{
    // Without a screen the window stays where it is.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        window->move(screen->availableGeometry().center() - window->rect().center());
}

void setButtonFaceBackground(QWidget* window)
{
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, palette.color(QPalette::Button));
    window->setPalette(palette);
    window->setAutoFillBackground(true);
}

void showWindow(QWidget* window)
{
    window->show();
    window->raise();
    window->activateWindow();
}

QImage eventPicture(const QString& relativePath, const QString& compiledIn, QSize size)
{
    // More than any picture of the window's size takes, even uncompressed with an alpha channel.
    constexpr std::size_t limit = 4 << 20;
    const files::RegularFile file = files::readRegularFile(programFolder() + relativePath.toStdString(), limit);
    QByteArray bytes = QByteArray::fromStdString(file.bytes);
    QBuffer buffer(&bytes);
    // The reader works from `buffer`, which works from `bytes`, so both have to outlive it.
    QImageReader reader(&buffer);
    // The size is read from the header, before anything is decoded.
    if (file.state == files::RegularFile::State::Read && files::bitmapComplete(file.bytes) && reader.size() == size)
        if (const QImage own = reader.read(); own.size() == size)
            return own;
    // A failed check ends here, and so does a failed decode, which gives an image of size 0 x 0.
    return QImage(compiledIn);
}

} // namespace app
