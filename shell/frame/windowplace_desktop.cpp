// On a desktop the window manager places the window.
#include "shell/frame/windowplace.h"

void FitWindowToPage(QSize) {}

void PlaceLabWindow(QWidget&) {}
