#include "shell/controls/heldinput.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QWidget>
#include <algorithm>
#include <vector>

namespace {

std::vector<THeldInput*>& Holds() {
    static std::vector<THeldInput*> holds;
    return holds;
}

// Ended holds whose release handler is still to run.
std::vector<THeldInput*>& EndedHolds() {
    static std::vector<THeldInput*> ended;
    return ended;
}

bool Contains(const std::vector<THeldInput*>& list, const THeldInput* h) {
    return std::find(list.begin(), list.end(), h) != list.end();
}

void Remove(std::vector<THeldInput*>& list, const THeldInput* h) {
    list.erase(std::remove(list.begin(), list.end(), h), list.end());
}

bool ModalWindowOpen() {
    return QApplication::activeModalWidget() || QGuiApplication::modalWindow();
}

// Sees every window of the application being blocked by a modal window, unblocked again, losing
// the activation, or having its touches cancelled by the system, and ends the holds accordingly.
class WindowWatcher : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::WindowBlocked:
                EndHeldInput();
                break;
            case QEvent::WindowUnblocked:
                // The modal window is still on the modal stack while it is being hidden.
                QMetaObject::invokeMethod(
                    this, [] { FinishHeldInput(); }, Qt::QueuedConnection);
                break;
            case QEvent::TouchCancel:
                // The system took the finger away (a gesture of its own, a palm): the toolkit
                // follows this with a release where the finger last was, which would click an
                // arrow under it. The holds end first, as a release away from them, so that
                // release finds nothing held.
                if (watched->isWindowType() && !Holds().empty()) {
                    EndHeldInput();
                    FinishHeldInput();
                }
                break;
            case QEvent::WindowDeactivate:
                if (watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow() &&
                    !Holds().empty()) {
                    EndHeldInput();
                    FinishHeldInput();
                }
                break;
            default:
                break;
        }
        return false;
    }
};

void WatchWindows() {
    static QPointer<WindowWatcher> watcher;
    if (watcher || !qApp) return;
    watcher = new WindowWatcher(qApp);
    qApp->installEventFilter(watcher);
}

}  // namespace

THeldInput::~THeldInput() {
    Remove(Holds(), this);
    Remove(EndedHolds(), this);
}

void THeldInput::BeginHold() {
    // A release handler still owed from an ended hold runs before the new press.
    if (Contains(EndedHolds(), this) && CanFinishNow() && !ModalWindowOpen()) {
        Remove(EndedHolds(), this);
        FinishEndedHold();
    }
    if (holding_) return;
    holding_ = true;
    Holds().push_back(this);
    WatchWindows();
}

void THeldInput::EndHold() {
    holding_ = false;
    Remove(Holds(), this);
}

void THeldInput::EndHoldNow() {
    if (!holding_) return;
    EndHold();
    if (EndHoldAsReleased() && !Contains(EndedHolds(), this)) EndedHolds().push_back(this);
    FinishHeldInput();
}

void THeldInput::ForgetEndedHold() {
    Remove(EndedHolds(), this);
}

void EndHeldInput() {
    const std::vector<THeldInput*> holds = Holds();
    for (THeldInput* h : holds) {
        // A hold ended by an earlier one's handling is gone from the list.
        if (!Contains(Holds(), h)) continue;
        h->EndHold();
        if (h->EndHoldAsReleased() && !Contains(EndedHolds(), h)) EndedHolds().push_back(h);
    }
}

void FinishHeldInput() {
    if (ModalWindowOpen()) return;
    const std::vector<THeldInput*> ended = EndedHolds();
    for (THeldInput* h : ended) {
        if (!Contains(EndedHolds(), h) || !h->CanFinishNow()) continue;
        Remove(EndedHolds(), h);
        h->FinishEndedHold();
    }
}

bool MouseButtonHeld(Qt::MouseButton button) {
    return QGuiApplication::mouseButtons() & button;
}
