#pragma once
// Where the program's main window goes and at what scale.
#include <QSize>
#include <QWidget>

// In a browser, scales the screen so that a window with a client area of `client` pixels fits
// the page as it is at the start (PageFitScale), from before the window is shown. A desktop
// leaves the scale to --scale.
void FitWindowToPage(QSize client);

// Places the program's main window once it is shown. A desktop leaves that to its window
// manager; a browser page centres the window and keeps it centred as the page changes size,
// the page scrolling where it is smaller than the window even at the smallest scale.
void PlaceLabWindow(QWidget& window);
