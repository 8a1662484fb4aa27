#pragma once
// The fonts the stands draw with, the same on every machine.

// Makes the stands draw with the fonts their forms declare, whatever else the machine has:
// on Linux the program's font configuration holds the Liberation fonts alone ("Arial" and
// "MS Sans Serif" resolve to Liberation Sans, a missing glyph has nothing to fall back on) with
// fixed rendering rules, so the same build gives the same pixels on every machine. Returns false
// when the Liberation fonts are not installed (the machine's own configuration then stays).
// On Windows the forms' fonts are the system's own and nothing is changed. Call it before the
// application object exists.
bool PinLabFonts();
// The family the declared fonts resolve to once pinned.
inline constexpr const char* kPinnedFamily = "Liberation Sans";
