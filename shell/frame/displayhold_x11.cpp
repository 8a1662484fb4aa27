// The display hold on Linux: an X11 connection of the program's own.
#include <xcb/xcb.h>

#include <QGuiApplication>

#include "shell/frame/displayhold.h"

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
