// The pinned fonts on Linux: the program's own fontconfig set-up holding the Liberation fonts.
#include <fontconfig/fontconfig.h>
#include <unistd.h>

#include <QByteArray>
#include <QByteArrayList>

#include "shell/frame/fonts.h"
#include "shell/frame/fonts_unix.h"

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
