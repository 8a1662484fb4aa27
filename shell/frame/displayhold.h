#pragma once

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
