#include "displayhold.h"

// The Windows desktop is always there: nothing resets between the probe and the window.
void DisplayHold::Keep(const char*) {}

void DisplayHold::Release() {
    connection_ = nullptr;
}
