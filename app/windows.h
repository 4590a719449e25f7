#pragma once

class QWidget;

namespace app {

// Places a top-level window at the centre of the desktop (once, when it is built).
void centreOnDesktop(QWidget* window);
// The system button face colour as a window's background.
void setButtonFaceBackground(QWidget* window);
// Makes a window visible and brings it to the front.
void showWindow(QWidget* window);

} // namespace app
