// The spin button's click and repeat, and the up-down's ends and buddy.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QSignalSpy>
#include <QTest>

#include "shell/controls/controls.h"
#include "test_support.h"

namespace {

TEST(SpinButton, ClickOnReleaseOverTheHalfAndRepeatWhileHeld) {
    QWidget parent;
    QLineEdit focusTarget(&parent);
    TSpinButton spin(&parent);
    spin.SetBounds(50, 0, 20, 28);
    spin.FocusControl = &focusTarget;
    int up = 0, down = 0;
    spin.OnUpClick = [&] { ++up; };
    spin.OnDownClick = [&] { ++down; };
    parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));

    // The button is 28 high, so y = 5 falls in the upper half and y = 22 in the lower.
    QTest::mouseClick(&spin, Qt::LeftButton, {}, QPoint(10, 5));
    QTest::mouseClick(&spin, Qt::LeftButton, {}, QPoint(10, 22));
    EXPECT_EQ(up, 1);
    EXPECT_EQ(down, 1);
    EXPECT_TRUE(focusTarget.hasFocus() || QApplication::focusWidget() == &focusTarget);

    // Press, two repeat ticks, release: the first repeat waits 400 ms, later ones 100 ms.
    QTest::mousePress(&spin, Qt::LeftButton, {}, QPoint(10, 5));
    EXPECT_EQ(spin.RepeatTimer().interval(), 400);
    // The ticks are called directly, so the test does not wait for real time. The first one also
    // switches the interval from the initial delay to the faster pace.
    spin.RepeatTick();
    EXPECT_EQ(spin.RepeatTimer().interval(), 100);
    spin.RepeatTick();
    QTest::mouseRelease(&spin, Qt::LeftButton, {}, QPoint(10, 5));
    // One from the first click, two from the ticks and one from the release, which still counts
    // after repeats.
    EXPECT_EQ(up, 4);
    EXPECT_FALSE(spin.RepeatTimer().isActive());

    // Released away from the pressed half: no click.
    QTest::mousePress(&spin, Qt::LeftButton, {}, QPoint(10, 5));
    QTest::mouseRelease(&spin, Qt::LeftButton, {}, QPoint(10, 22));
    EXPECT_EQ(up, 4);
    EXPECT_EQ(down, 1);
}

TEST(UpDown, WritesTheBuddyAndClicksOnlyWhenThePositionChanges) {
    QWidget parent;
    TEdit buddy(&parent);
    buddy.SetBounds(520, 40, 25, 26);
    TUpDown ud(&parent);
    ud.resize(16, 26);
    ud.Min = 1;
    ud.Max = 3;
    ud.SetPosition(1);
    // Associating places the up-down at the buddy's right edge, 520 + 25 = 545, with its own width
    // kept, and writes the position into the buddy.
    ud.SetAssociate(&buddy);
    QList<int> clicks;
    ud.OnClick = [&](TUDBtnType b) { clicks << int(b); };
    parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    EXPECT_EQ(ud.geometry(), QRect(545, 40, 16, 26));
    EXPECT_EQ(buddy.Text(), "1");

    QTest::mouseClick(&ud, Qt::LeftButton, {}, QPoint(8, 20));  // down at 1: nothing
    EXPECT_TRUE(clicks.isEmpty());
    QTest::mouseClick(&ud, Qt::LeftButton, {}, QPoint(8, 4));
    QTest::mouseClick(&ud, Qt::LeftButton, {}, QPoint(8, 4));
    QTest::mouseClick(&ud, Qt::LeftButton, {}, QPoint(8, 4));  // up at 3: nothing
    EXPECT_EQ(buddy.Text(), "3");
    // Three presses on the upper arrow but two changes, 1 to 2 and 2 to 3, so the handler hears of
    // two.
    EXPECT_EQ(clicks, QList<int>({btNext, btNext}));
    buddy.setFocus();
    // The arrow keys work while the focus is in the buddy, not in the up-down.
    QTest::keyClick(&buddy, Qt::Key_Down);
    EXPECT_EQ(buddy.Text(), "2");
    EXPECT_EQ(clicks.last(), int(btPrev));

    // A held lower arrow repeats (400 ms, then every 100 ms) and stops at the range's end.
    clicks.clear();
    // Unlike the spin button, the up-down steps at the press itself: 2 becomes 1 here. Both ticks
    // then find the position at Min and the release adds no step, which leaves a single btPrev.
    QTest::mousePress(&ud, Qt::LeftButton, {}, QPoint(8, 20));
    EXPECT_EQ(ud.RepeatTimer().interval(), 400);
    ud.RepeatTick();
    EXPECT_EQ(ud.RepeatTimer().interval(), 100);
    ud.RepeatTick();
    QTest::mouseRelease(&ud, Qt::LeftButton, {}, QPoint(8, 20));
    EXPECT_FALSE(ud.RepeatTimer().isActive());
    EXPECT_EQ(buddy.Text(), "1");
    EXPECT_EQ(clicks, QList<int>({btPrev}));
}

}  // namespace
