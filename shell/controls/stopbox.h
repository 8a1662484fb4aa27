#pragma once
// The stop box of a handler's error, as each platform can show it. On the desktop it waits
// until the pupil closes it. A browser cannot wait inside a handler (the page would have to
// stop), so there the box opens, the call returns, and the box goes away when closed; until
// then it blocks the window as the desktop's does. One implementation file per kind of
// platform, chosen by the build (stopbox_desktop.cpp, stopbox_web.cpp).
#include <QString>

class QWidget;

void ShowStopBox(QWidget* parent, const QString& caption, const QString& text);
