#pragma once

class QApplication;

namespace widgets {

// Every message box of the application, Qt's own dialogs' among them, shows its texts as plain
// text: a message names files and folders, and a name holding markup would otherwise be drawn
// as markup (a fake warning) or load a picture from wherever it points.
void showMessageBoxesAsPlainText(QApplication& application);

} // namespace widgets
