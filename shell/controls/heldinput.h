#pragma once
// Presses, drags and repeats that controls hold between a mouse button's press and its release.
//
// A modal box takes every input of the window while it is open, so the release of a button
// that was held when it opened never reaches the control that holds the press. The same holds
// when the window is blocked by any other modal window or loses the activation (and with it
// the mouse), and when the system cancels a touch (its finger lifts nowhere). Left alone, a
// repeat would go on behind the box and a drag would go on after it.
// So whenever that happens, every holding control ends its hold as if the button had been
// released: its repeat stops and its pressed look returns to normal at once, and its release
// handler runs once, after the box has closed.
#include <Qt>

class THeldInput {
public:
    THeldInput() = default;
    THeldInput(const THeldInput&) = delete;
    THeldInput& operator=(const THeldInput&) = delete;

    bool Holding() const { return holding_; }
    // Ends this control's hold as if released (its button was let go where the control could
    // not see it); the release handler runs at once unless a modal window is open.
    void EndHoldNow();

protected:
    virtual ~THeldInput();

    // The control now holds a press (repeated calls are harmless).
    void BeginHold();
    // The press ended by its own release.
    void EndHold();

    // Ends the hold as if released: stop repeats, show the normal look. Returns true when a
    // release handler has to run once the window takes input again (FinishEndedHold).
    virtual bool EndHoldAsReleased() = 0;
    // Runs that release handler.
    virtual void FinishEndedHold() {}
    // A control whose release handler cannot run yet (its press handler is still running)
    // answers false here; it runs the handler itself when the press handler returns.
    virtual bool CanFinishNow() const { return true; }

    // Takes this control off the list of ended holds whose release handler is still to run.
    void ForgetEndedHold();

private:
    friend void EndHeldInput();
    friend void FinishHeldInput();
    bool holding_ = false;
};

// Ends every hold now, as a release would (a modal box is about to open).
void EndHeldInput();
// Runs the release handlers of the holds ended by EndHeldInput(), once no modal window is
// open; while one is, they wait until it closes.
void FinishHeldInput();

// Whether the button is physically down now, whichever window the press went to.
bool MouseButtonHeld(Qt::MouseButton button);
