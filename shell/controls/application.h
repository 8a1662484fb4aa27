#pragma once
// The application object the controls report to: its title, the default error box,
// ProcessMessages, and the one dispatcher through which every control event reaches stand code.
#include <QAccessible>
#include <QString>
#include <functional>

#include "shell/base/exception.h"

class TApplication {
public:
    // The program file's name up to its first full stop, every letter after the first in
    // lower case ("spectrolab"); the caption of the error box.
    QString Title;

    // Shows the error box for an exception that escaped a handler; the program goes on.
    void HandleException(const Exception& e);
    // The box itself: modal, stop icon, OK, caption Title. Tests replace it with a recorder.
    std::function<void(const QString& caption, const QString& text)> ShowErrorBox;

    // Tells assistive technology that a control's name or value changed (a new verdict, say).
    // Tests replace it with a recorder: without a screen reader Qt drops such events.
    std::function<void(QObject* control, QAccessible::Event change)> Announce;

    // Runs the events queued now, timers and the release of a held button included.
    void ProcessMessages();
    // Blocks the user-interface thread, as the stand's 100 ms pause asks.
    void Sleep(int milliseconds);
};

TApplication& Application();

// The message shown for an error: a full stop is appended when the last character comes after
// "." in character-code order ("'abc' is not a valid integer value.").
QString ErrorBoxText(const QString& message);

// Runs a handler; an Exception (or any other exception) it throws goes to the error box and
// never unwinds through Qt's event loop.
void Dispatch(const std::function<void()>& handler);
