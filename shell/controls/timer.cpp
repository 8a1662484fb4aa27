#include "shell/controls/timer.h"

#include "shell/controls/application.h"
#include "shell/controls/heldinput.h"
#include "shell/controls/imagecontrol.h"

TTimer::TTimer(QObject* parent) : QObject(parent) {
    timer_.setInterval(1000);
    QObject::connect(&timer_, &QTimer::timeout, this, [this] { Tick(); });
}

void TTimer::SetEnabled(bool on) {
    if (on && !timer_.isActive())
        timer_.start();
    else if (!on)
        timer_.stop();
}

void TTimer::SetRepeatOf(TImage* control) {
    repeatOf_ = control;
    if (control) control->repeats_.emplace_back(&timer_);
}

void TTimer::Tick() {
    if (repeatOf_ && !repeatOf_->releasesInPress_.empty()) {
        // The press being repeated has been let go inside a press handler (quick taps); its
        // release, raised when that handler returns, ends the repeat. Until then no step.
        timer_.stop();
        return;
    }
    if (repeatOf_ && !(repeatOf_->Holding() && MouseButtonHeld(Qt::LeftButton))) {
        timer_.stop();
        repeatOf_->EndHoldNow();
        return;
    }
    Dispatch([this] {
        if (OnTimer) OnTimer();
    });
}
