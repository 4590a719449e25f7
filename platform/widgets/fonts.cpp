#include "widgets/fonts.h"

#include <QCoreApplication>
#include <QFile>
#include <QFontDatabase>
#include <QStringList>

#include <utility>

namespace widgets {

void installFonts()
{
    static bool installed = false;
    if (std::exchange(installed, true))
        return;
    // Only the regular face: Qt does not draw Wine's separate bold file (it falls back to another
    // family altogether), while it emboldens the regular face well.
    // A portable program folder brings the font along; elsewhere the system's package has it.
    const QString own = QCoreApplication::applicationDirPath() + QStringLiteral("/fonts/tahoma.ttf");
    QFontDatabase::addApplicationFont(QFile::exists(own) ? own : QStringLiteral("/usr/share/wine/fonts/tahoma.ttf"));
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                               {QStringLiteral("Tahoma"), QStringLiteral("Liberation Sans"),
                                QStringLiteral("DejaVu Sans")});
}

QFont msSansSerif(int pixelHeight, bool bold)
{
#ifdef _WIN32
    // Windows has an MS Sans Serif of its own, with other metrics: the program draws with the
    // Tahoma file it brings, as it does on Linux.
    QFont font(QStringLiteral("Tahoma"));
    // Hinted across too, the glyphs would come out narrower than the slight hinting that Linux's
    // font configuration asks for.
    font.setHintingPreference(QFont::PreferVerticalHinting);
#else
    QFont font(QStringLiteral("MS Sans Serif"));
#endif
    // A height without internal leading is the point size at 96 dpi: 11 px -> 8 pt, 13 -> 10 pt.
    font.setPointSize(qRound(pixelHeight * 0.75));
    font.setBold(bold);
    font.setStyleStrategy(QFont::PreferAntialias);
    font.setKerning(false); // Windows sets its texts without
    return font;
}

} // namespace widgets
