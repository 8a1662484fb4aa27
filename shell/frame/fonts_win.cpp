// The forms' fonts are Windows' own: nothing to pin.
#include "shell/frame/fonts.h"

bool PinLabFonts() {
    return true;
}
