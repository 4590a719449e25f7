#pragma once

#include <QImage>
#include <QSize>
#include <QString>

class QWidget;

namespace app {

// Places a top-level window at the centre of the desktop (once, when it is built).
void centreOnDesktop(QWidget* window);
// The system button face colour as a window's background.
void setButtonFaceBackground(QWidget* window);
// Makes a window visible and brings it to the front.
void showWindow(QWidget* window);

// The event's own picture from the program folder (`relativePath`, written by the proceedings
// builder) when it is there and of the size the window is laid out for; else the compiled-in one.
QImage eventPicture(const QString& relativePath, const QString& compiledIn, QSize size);

} // namespace app
