// The timer raises its ticks through the dispatcher.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QSignalSpy>
#include <QTest>

#include "shell/controls/controls.h"
#include "test_support.h"

namespace {

TEST(Timer, TickRaisesOnTimerThroughTheDispatcher) {
    ErrorBoxRecorder rec;
    TTimer t(nullptr);
    int ticks = 0;
    t.OnTimer = [&] {
        // The first tick only counts; the second throws, and the exception ends in the error box
        // instead of leaving Tick.
        if (++ticks == 2) throw EConvertError("'' is not a valid integer value");
    };
    t.SetInterval(100);
    t.SetEnabled(true);
    EXPECT_TRUE(t.Enabled());
    // Ticks are raised by hand, so the test never waits for the 100 ms interval.
    t.Tick();
    t.Tick();
    t.SetEnabled(false);
    EXPECT_FALSE(t.Enabled());
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(rec.texts, QStringList({"'' is not a valid integer value."}));
}

}  // namespace
