// The desktop in a browser: the lab's own calculator, no program file, the browser's console for
// output, the Liberation Sans faces from the program's own resources, and no display server.
#include <emscripten/val.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <string>
#include <QFont>
#include <QFontDatabase>

#include "shell/frame/calculator.h"
#include "shell/platform/desktop.h"

QStringList CalculatorCandidates() {
    return {};
}

// A page cannot start a program of the machine's: the lab's own calculator opens instead.
bool LaunchCalculator() {
    TLabCalculator::Open();
    return true;
}

QString ProgramFileName() {
    const auto path = emscripten::val::global("location")["pathname"].as<std::string>();
    return QFileInfo(QString::fromStdString(path)).fileName();
}

QIcon ProgramFileIcon() {
    return QIcon();
}

// Both streams end in the browser's console.
bool HasOutput(std::FILE*) {
    return true;
}

void PrintLine(std::FILE* to, const QString& text) {
    std::fputs(text.toUtf8().constData(), to);
    std::fputc('\n', to);
    std::fflush(to);
}

void ShowBoxWithoutWindow(const QString&, const QString&, bool) {}

namespace {

// Runs once the application object has its platform: the font database exists from then on.
void LoadEmbeddedFonts() {
    for (const char* face : {"Regular", "Bold", "Italic", "BoldItalic"})
        QFontDatabase::addApplicationFont(
            QStringLiteral(":/fonts/LiberationSans-%1.ttf").arg(QLatin1String(face)));
    for (const char* family : {"Arial", "MS Sans Serif", "sans-serif"})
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

// A browser's page has no display server to reset under it.
void DisplayHold::Keep(const char*) {}

void DisplayHold::Release() {}
