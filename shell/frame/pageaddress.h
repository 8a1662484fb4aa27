#pragma once
// What a browser page's address asks of the program, and a page of text in place of a window.
// On the desktop there is no address: the command line says it all. One implementation file per
// kind of platform (pageaddress_desktop.cpp, pageaddress_web.cpp).
#include <QString>
#include <QStringList>

// The options of the page's address, as the command line would give them: `?lesson=CODE` is
// "--lesson CODE", `?lesson` alone "--lesson", `?key=CODE` "--key CODE". Nothing on the desktop.
QStringList AddressArguments();

// In a browser, the page shows `text` as preformatted text under the heading `title` in place of
// the program's window, and true is returned; on the desktop nothing happens and false is.
bool ShowTextAsPage(const QString& title, const QString& text);
