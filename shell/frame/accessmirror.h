#pragma once
// What a screen reader in the browser hears of the windows. A page gives the reader nothing of
// what Qt draws on its canvas, so the page keeps a copy of every window's accessible objects as
// hidden elements of its own, with their ARIA names, roles, values and states, placed over the
// canvas where each object is drawn, and follows the keyboard focus with them. On the desktop
// the platform's own accessibility bridge (AT-SPI, UI Automation) does this, and nothing is done.
// One implementation file per kind of platform (accessmirror_desktop.cpp, accessmirror_web.cpp).

// Starts the copy once the application and its first window exist; from then on it follows every
// window the program opens. Calling it again does nothing.
void MirrorAccessibility();
