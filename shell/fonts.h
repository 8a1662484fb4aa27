#pragma once
// The fonts the stands draw with. Call PinLabFonts() before the application object exists.

// Makes the stands draw with the fonts their forms declare, whatever else the machine has:
// on Linux the program's font configuration holds the Liberation fonts alone ("Arial" and
// "MS Sans Serif" resolve to Liberation Sans, a missing glyph has nothing to fall back on) with
// fixed rendering rules, so the same build gives the same pixels on every machine. Returns false
// when the Liberation fonts are not installed (the machine's own configuration then stays).
// On Windows the forms' fonts are the system's own and nothing is changed.
bool PinLabFonts();

// The family the declared fonts resolve to once pinned.
inline constexpr const char* kPinnedFamily = "Liberation Sans";

#ifndef _WIN32
#include <QByteArrayList>

// Where the Liberation Sans files are found: first where Debian's fonts-liberation2 installs
// them (all four faces or nothing), else through the machine's own fontconfig set-up.
namespace pinned_fonts {
QByteArrayList PackagedLiberationSans();
QByteArrayList LiberationSansFromSystemConfig();
}  // namespace pinned_fonts
#endif
