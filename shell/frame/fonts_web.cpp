// The fonts in a browser: the Liberation Sans faces from the program's own resources.
#include <QCoreApplication>
#include <QFont>
#include <QFontDatabase>

#include "shell/frame/fonts.h"

namespace {

// Runs once the application object has its platform: the font database exists from then on.
// These faces are the page's only fonts (the build leaves Qt's own browser fonts out), so the
// family Qt's browser platform gives every window by default, which draws the title bars and
// any window without a font of its own, is pinned to them too.
void LoadEmbeddedFonts() {
    for (const char* face : {"Regular", "Bold", "Italic", "BoldItalic"})
        QFontDatabase::addApplicationFont(
            QStringLiteral(":/fonts/LiberationSans-%1.ttf").arg(QLatin1String(face)));
    for (const char* family : {"Arial", "MS Sans Serif", "sans-serif", "Bitstream Vera Sans"})
        QFont::insertSubstitution(QLatin1String(family), QLatin1String(kPinnedFamily));
}

}  // namespace

bool PinLabFonts() {
    static bool added = false;
    if (!added) {
        qAddPreRoutine(LoadEmbeddedFonts);
        added = true;
    }
    return true;
}
