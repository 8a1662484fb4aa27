#pragma once
// What the benches ask of the desktop they run on: the calculator, the program file's icon, a
// line to print or a box to show when there is no console, the pinned fonts and a hold on the
// display while the window is opened. One implementation file per platform, chosen by the build
// (desktop_unix.cpp, desktop_win.cpp, desktop_web.cpp).
#include <QIcon>
#include <QWidget>
#include <QString>
#include <QStringList>
#include <cstdio>

// Starts the desktop's calculator, detached; returns false (and shows nothing) when none can be
// started.
bool LaunchCalculator();
// The calculators tried, in order.
QStringList CalculatorCandidates();

// The name of the program's file ("spectrolab", "SPECTROLAB.EXE"); in a browser, of the page
// ("spectrolab.html"). The application's title is made from it.
QString ProgramFileName();

// The program file's own icon in every size it holds (the Windows .exe's icon resource); a null
// icon where the program file carries none.
QIcon ProgramFileIcon();

// Whether `to` (stdout or stderr) leads anywhere. A windowed Windows program started from a
// shortcut or Explorer has neither a console nor a file there.
bool HasOutput(std::FILE* to);
// One line of text on `to`, legible in a console whatever its code page.
void PrintLine(std::FILE* to, const QString& text);
// A message box of its own, before any window exists, for a program with nowhere to print.
void ShowBoxWithoutWindow(const QString& text, const QString& title, bool error);

// In a browser, scales the screen so that a window with a client area of `client` pixels fits
// the page as it is at the start (PageFitScale), from before the window is shown. A desktop
// leaves the scale to --scale.
void FitWindowToPage(QSize client);

// Places the program's main window once it is shown. A desktop leaves that to its window
// manager; a browser page centres the window and keeps it centred as the page changes size,
// the page scrolling where it is smaller than the window even at the smallest scale.
void PlaceLabWindow(QWidget& window);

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

// A connection of the program's own to the display, held open from the moment the screen is read
// until the window is open. The fit reads the screen through a first, window-less application
// whose connection closes before the real application opens its own; an X server with no other
// client (a kiosk's `xinit`, a projector PC without a desktop session, a bare Xvfb) resets the
// moment its last client leaves and refuses the connections that arrive meanwhile. While the hold
// is open the program is never away from the server, so it never resets under the start.
class DisplayHold {
public:
    DisplayHold() = default;
    ~DisplayHold() { Release(); }
    DisplayHold(const DisplayHold&) = delete;
    DisplayHold& operator=(const DisplayHold&) = delete;

    // Connects to `displayName` (empty: the platform's default display) when the running
    // application's platform talks to a display server that resets; elsewhere it does nothing.
    // Call it while the probing application exists.
    void Keep(const char* displayName);
    void Release();
    bool Holding() const { return connection_ != nullptr; }

private:
    void* connection_ = nullptr;
};
