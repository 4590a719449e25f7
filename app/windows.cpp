#include "app/windows.h"

#include "data/program_folder.h"

#include <QGuiApplication>
#include <QPalette>
#include <QScreen>
#include <QStyle>
#include <QWidget>

namespace app {

void centreOnDesktop(QWidget* window)
{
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
    const QImage own(QString::fromStdString(programFolder()) + relativePath);
    return own.size() == size ? own : QImage(compiledIn);
}

} // namespace app
