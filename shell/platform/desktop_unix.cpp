// The desktop on Linux: a calculator from the PATH, the pinned Liberation fonts through the
// program's own fontconfig set-up, and an X11 connection as the display hold.
#include <fontconfig/fontconfig.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <QByteArray>
#include <QByteArrayList>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>

#include "shell/platform/desktop.h"
#include "shell/platform/fonts_unix.h"

QStringList CalculatorCandidates() {
    return {QStringLiteral("gnome-calculator"), QStringLiteral("kcalc"),
            QStringLiteral("mate-calc"),        QStringLiteral("galculator"),
            QStringLiteral("qalculate-gtk"),    QStringLiteral("qalculate-qt"),
            QStringLiteral("speedcrunch"),      QStringLiteral("xcalc")};
}

bool LaunchCalculator() {
    // Each press starts one more calculator; the stand neither waits for nor tracks it.
    for (const QString& name : CalculatorCandidates()) {
        const QString path = QStandardPaths::findExecutable(name);
        if (!path.isEmpty()) return QProcess::startDetached(path, {});
    }
    return false;
}

QString ProgramFileName() {
    return QFileInfo(QCoreApplication::applicationFilePath()).fileName();
}

// A Linux program file carries no icon: the window's icon comes from the form.
QIcon ProgramFileIcon() {
    return QIcon();
}

bool HasOutput(std::FILE*) {
    return true;
}

void PrintLine(std::FILE* to, const QString& text) {
    std::fputs(text.toUtf8().constData(), to);
    std::fputc('\n', to);
    std::fflush(to);
}

// Standard output and error always lead somewhere here (a terminal, a file, the session's log).
void ShowBoxWithoutWindow(const QString&, const QString&, bool) {}

namespace pinned_fonts {

// The four Liberation Sans faces where Debian's fonts-liberation2 puts them. Finding them here
// spares the start-up a parse of the machine's whole fontconfig set-up (some twenty million
// instructions, most of the program's start). Empty unless all four are there.
QByteArrayList PackagedLiberationSans() {
    static const char kDir[] = "/usr/share/fonts/truetype/liberation2/";
    QByteArrayList files;
    for (const char* face : {"Regular", "Bold", "Italic", "BoldItalic"}) {
        const QByteArray file = QByteArray(kDir) + "LiberationSans-" + face + ".ttf";
        if (access(file.constData(), R_OK) != 0) return {};
        files << file;
    }
    return files;
}

// Elsewhere the machine's own configuration serves to find the Liberation Sans files.
QByteArrayList LiberationSansFromSystemConfig() {
    FcConfig* system = FcInitLoadConfigAndFonts();
    if (!system) return {};
    QByteArrayList files;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("Liberation Sans"));
    FcObjectSet* objects = FcObjectSetBuild(FC_FILE, nullptr);
    if (FcFontSet* found = FcFontList(system, pattern, objects)) {
        for (int i = 0; i < found->nfont; ++i) {
            FcChar8* file = nullptr;
            if (FcPatternGetString(found->fonts[i], FC_FILE, 0, &file) == FcResultMatch)
                files << QByteArray(reinterpret_cast<const char*>(file));
        }
        FcFontSetDestroy(found);
    }
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    FcConfigDestroy(system);
    return files;
}

}  // namespace pinned_fonts

bool PinLabFonts() {
    QByteArrayList files = pinned_fonts::PackagedLiberationSans();
    if (files.isEmpty()) files = pinned_fonts::LiberationSansFromSystemConfig();
    if (files.isEmpty()) return false;

    // Every family asked for resolves to Liberation Sans; glyphs are greyscale-smoothed with
    // slight hinting and no sub-pixel colours, as Debian's defaults draw them.
    static const char kRules[] = R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <alias binding="same"><family>Arial</family><prefer><family>Liberation Sans</family></prefer></alias>
  <alias binding="same"><family>MS Sans Serif</family><prefer><family>Liberation Sans</family></prefer></alias>
  <alias binding="same"><family>sans-serif</family><prefer><family>Liberation Sans</family></prefer></alias>
  <match target="pattern">
    <edit name="family" mode="append_last"><string>Liberation Sans</string></edit>
  </match>
  <match target="font">
    <edit name="antialias" mode="assign"><bool>true</bool></edit>
    <edit name="hinting" mode="assign"><bool>true</bool></edit>
    <edit name="hintstyle" mode="assign"><const>hintslight</const></edit>
    <edit name="rgba" mode="assign"><const>none</const></edit>
    <edit name="lcdfilter" mode="assign"><const>lcddefault</const></edit>
    <edit name="embeddedbitmap" mode="assign"><bool>false</bool></edit>
  </match>
</fontconfig>
)";
    FcConfig* pinned = FcConfigCreate();
    if (!FcConfigParseAndLoadFromMemory(pinned, reinterpret_cast<const FcChar8*>(kRules), FcTrue)) {
        FcConfigDestroy(pinned);
        return false;
    }
    for (const QByteArray& file : files)
        FcConfigAppFontAddFile(pinned, reinterpret_cast<const FcChar8*>(file.constData()));
    // The current configuration holds its own reference from here on.
    const bool ok = FcConfigSetCurrent(pinned);
    FcConfigDestroy(pinned);
    return ok;
}

// The window manager places the window.
void FitWindowToPage(QSize) {}

void PlaceLabWindow(QWidget&) {}

void DisplayHold::Keep(const char* displayName) {
    // Only the X11 platform meets a server that resets; Wayland and offscreen keep none.
    if (connection_ || QGuiApplication::platformName() != QLatin1String("xcb")) return;
    xcb_connection_t* c = xcb_connect(displayName && *displayName ? displayName : nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return;
    }
    connection_ = c;
}

void DisplayHold::Release() {
    if (!connection_) return;
    xcb_disconnect(static_cast<xcb_connection_t*>(connection_));
    connection_ = nullptr;
}
