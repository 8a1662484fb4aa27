// Windows and a browser have no display server that resets between the probe and the window.
#include "shell/frame/displayhold.h"

void DisplayHold::Keep(const char*) {}

void DisplayHold::Release() {
    connection_ = nullptr;
}
