#pragma once
#include <QObject>
#include <QPointer>
#include <QTimer>

#include "shell/controls/control.h"

class TImage;

// A timer; as the repeat of a press held on an image it stops once that press has ended.
class TTimer : public QObject {
    Q_OBJECT

public:
    explicit TTimer(QObject* parent);
    int Interval() const { return timer_.interval(); }
    void SetInterval(int ms) { timer_.setInterval(ms); }
    bool Enabled() const { return timer_.isActive(); }
    void SetEnabled(bool on);
    // Makes this the repeat of a press held on `control`: a tick while that press is not held
    // with the left button physically down, or while a release of the control waits to be
    // raised, does nothing and stops the timer, and a press whose release was lost is ended
    // as if released.
    void SetRepeatOf(TImage* control);
    // Raises OnTimer now, as a tick would (tests drive time through this).
    void Tick();
    TNotifyEvent OnTimer;

private:
    QTimer timer_;
    QPointer<TImage> repeatOf_;
};
