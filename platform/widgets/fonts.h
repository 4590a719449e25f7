#pragma once

#include <QFont>

namespace widgets {

// Registers the scalable stand-in for "MS Sans Serif" and its substitutions, once; later calls
// change nothing. Call after the application object exists, before any text is measured.
void installFonts();

// "MS Sans Serif" whose characters are `pixelHeight` pixels high without the internal leading,
// as sizes of that font are given (8 px is 6 pt, 11 px is 8 pt, 13 px is 10 pt at 96 dpi).
QFont msSansSerif(int pixelHeight, bool bold = false);

} // namespace widgets
