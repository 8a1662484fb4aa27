// Holds of the controls against modal boxes and lost releases, a release that arrives inside
// the press handler, and the small desktop conventions of the controls: a written text shows
// its beginning, an up-down steps from its buddy's number, Enter presses a focused button.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "shell/base/convert.h"
#include "shell/controls/controls.h"
#include "test_support.h"

namespace {

struct Shown : ::testing::Test {
    QWidget parent;
    void SetUp() override {
        parent.resize(400, 300);
        parent.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    }
};

using HeldUpDown = Shown;

// A held arrow whose click fails: the box opens at the press, the repeat must not open more.
TEST_F(HeldUpDown, FailingClickShowsOneRealBoxAndStopsTheRepeat) {
    TEdit buddy(&parent);
    buddy.SetBounds(20, 20, 40, 26);
    TUpDown ud(&parent);
    ud.resize(16, 26);
    ud.Min = 1;
    ud.Max = 50;
    ud.SetPosition(1);
    ud.SetAssociate(&buddy);
    int clicks = 0;
    ud.OnClick = [&](TUDBtnType) {
        ++clicks;
        throw EConvertError(QStringLiteral("'x' is not a valid integer value"));
    };
    ud.show();
    {
        RealErrorBoxes boxes;
        boxes.whileOpen = [&] {
            QTest::qWait(300);
            pupil::Release(&ud, QPoint(8, 4));
        };
        boxes.stopRunaway = [&] { ud.RepeatTimer().stop(); };
        pupil::Press(&ud, QPoint(8, 4));
        QTest::qWait(900);
        EXPECT_EQ(boxes.texts, QStringList({"'x' is not a valid integer value."}));
    }
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(buddy.Text(), "2");
    EXPECT_FALSE(ud.RepeatTimer().isActive());
    pupil::Move(&ud, QPoint(8, 20));
    QTest::qWait(250);
    EXPECT_EQ(clicks, 1);
}

// An image that a press holds: the stand's release handler must run exactly once, whatever
// ends the hold.
struct HeldImage : Shown {
    TImage* image = nullptr;
    QStringList log;
    void SetUp() override {
        Shown::SetUp();
        image = new TImage(&parent);
        image->SetBounds(100, 100, 60, 40);
        image->OnMouseDown = [this](TMouseButton, TShiftState, int, int) { log << "down"; };
        image->OnMouseUp = [this](TMouseButton, TShiftState, int x, int y) {
            log << QStringLiteral("up %1,%2").arg(x).arg(y);
        };
        image->OnClick = [this] { log << "click"; };
        image->show();
    }
};

TEST_F(HeldImage, ErrorBoxDuringADragRaisesMouseUpOnceAfterTheBox) {
    image->OnMouseMove = [this](TMouseButton, TShiftState s, int x, int) {
        if (!(s & ssLeft)) return;  // the pointer only passing over the image
        log << QStringLiteral("move %1").arg(x);
        if (x > 30) throw EConvertError(QStringLiteral("'a' is not a valid integer value"));
    };
    {
        RealErrorBoxes boxes(150);
        boxes.whileOpen = [&] {
            log << "box";
            pupil::Release(image, QPoint(40, 5));  // not seen: the box has the mouse
        };
        pupil::Press(image, QPoint(10, 5));
        pupil::Move(image, QPoint(40, 5));
        QTest::qWait(50);
        EXPECT_EQ(boxes.texts.size(), 1);
    }
    EXPECT_EQ(log, QStringList({"down", "move 40", "box", "up 40,5"}));
    EXPECT_FALSE(image->Holding());
    // A release that still arrives (from a test double of the box) raises nothing more.
    QTest::mouseRelease(image, Qt::LeftButton, {}, QPoint(40, 5));
    EXPECT_EQ(log.count("up 40,5"), 1);
}

TEST_F(HeldImage, ReleaseArrivingInsideThePressHandlerIsRaisedAfterIt) {
    image->OnMouseDown = [this](TMouseButton, TShiftState, int, int) {
        log << "down";
        QCoreApplication::sendPostedEvents();  // the handler lets pending messages run
        log << "down done";
    };
    for (auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        const Qt::MouseButtons buttons =
            type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
        QCoreApplication::postEvent(image, new QMouseEvent(type, QPointF(7, 8), QPointF(7, 8),
                                                           Qt::LeftButton, buttons, {}));
    }
    QCoreApplication::sendPostedEvents(image);
    EXPECT_EQ(log, QStringList({"down", "down done", "click", "up 7,8"}));
    EXPECT_FALSE(image->Holding());
}

// Quick taps queued together nest: each press handler lets pending messages run and meets the
// next tap. Every release is raised after the outermost handler, each with its own press's
// click (a double click's second press has none), and a press still down at the end keeps
// its hold until its own release comes.
TEST_F(HeldImage, NestedTapsKeepTheirOwnClicksAndTheLastPressItsHold) {
    image->OnMouseDown = [this](TMouseButton, TShiftState s, int, int) {
        log << ((s & ssDouble) ? "double" : "down");
        QCoreApplication::sendPostedEvents();  // the handler lets pending messages run
    };
    auto post = [this](QEvent::Type type) {
        const Qt::MouseButtons buttons =
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QCoreApplication::postEvent(image, new QMouseEvent(type, QPointF(7, 8), QPointF(7, 8),
                                                           Qt::LeftButton, buttons, {}));
    };
    using E = QEvent;
    for (auto type :
         {E::MouseButtonPress, E::MouseButtonRelease, E::MouseButtonDblClick, E::MouseButtonRelease,
          E::MouseButtonPress, E::MouseButtonRelease, E::MouseButtonPress})  // the last one held
        post(type);
    QCoreApplication::sendPostedEvents(image);
    EXPECT_EQ(log, QStringList({"down", "double", "down", "down", "click", "up 7,8", "up 7,8",
                                "click", "up 7,8"}));
    EXPECT_TRUE(image->Holding()) << "the last press is still down";
    log.clear();
    post(QEvent::MouseButtonRelease);
    QCoreApplication::sendPostedEvents(image);
    EXPECT_EQ(log, QStringList({"click", "up 7,8"}));
    EXPECT_FALSE(image->Holding());
}

// The press's release went where the image could not see it: the repeat's next tick does
// nothing, stops the timer and ends the press as if released.
TEST_F(HeldImage, RepeatTickAfterALostReleaseStopsAndEndsThePress) {
    TTimer repeat(nullptr);
    repeat.SetInterval(100);
    repeat.SetRepeatOf(image);
    int ticks = 0;
    repeat.OnTimer = [&] { ++ticks; };
    QTest::mousePress(image, Qt::LeftButton, {}, QPoint(5, 5));
    repeat.SetEnabled(true);
    repeat.Tick();
    EXPECT_EQ(ticks, 1) << "held: the tick runs";
    QTest::mouseRelease(&parent, Qt::LeftButton, {}, QPoint(5, 5));  // seen by another widget
    ASSERT_FALSE(MouseButtonHeld(Qt::LeftButton));
    repeat.Tick();
    EXPECT_EQ(ticks, 1);
    EXPECT_FALSE(repeat.Enabled());
    EXPECT_FALSE(image->Holding());
    EXPECT_EQ(log, QStringList({"down", "up 5,5"}));
}

// The same for the spin button and the up-down, whose repeat is their own.
TEST_F(Shown, OwnRepeatTickWithoutAHeldButtonStops) {
    TSpinButton spin(&parent);
    spin.SetBounds(50, 0, 20, 28);
    TUpDown ud(&parent);
    ud.SetBounds(100, 0, 16, 26);
    ud.Max = 10;
    int spins = 0, steps = 0;
    spin.OnUpClick = [&] { ++spins; };
    ud.OnClick = [&](TUDBtnType) { ++steps; };
    spin.show();
    ud.show();
    QTest::mousePress(&spin, Qt::LeftButton, {}, QPoint(10, 5));
    QTest::mouseRelease(&parent, Qt::LeftButton, {}, QPoint(1, 1));
    spin.RepeatTick();
    EXPECT_EQ(spins, 0);
    EXPECT_FALSE(spin.RepeatTimer().isActive());
    EXPECT_FALSE(spin.Holding());

    QTest::mousePress(&ud, Qt::LeftButton, {}, QPoint(8, 4));
    EXPECT_EQ(steps, 1);
    QTest::mouseRelease(&parent, Qt::LeftButton, {}, QPoint(1, 1));
    ud.RepeatTick();
    EXPECT_EQ(steps, 1);
    EXPECT_FALSE(ud.RepeatTimer().isActive());
    EXPECT_FALSE(ud.Holding());
}

TEST(UpDownBuddy, StepsFromTheNumberInTheBuddy) {
    struct Case {
        const char* what;
        const char* typed;
        int stored;
        bool up;
        const char* shown;
        bool clicked;
    } cases[] = {
        {"typed 1 at 3, up", "1", 3, true, "2", true},
        {"typed 1 at 3, down stays at Min", "1", 3, false, "1", false},
        {"typed 2 at 1, down", "2", 1, false, "1", true},
        {"letters: from the stored position", "1abc", 2, true, "3", true},
        {"empty: from the stored position", "", 2, false, "1", true},
        {"above Max: from the stored position", "7", 2, false, "1", true},
        {"blanks before the number", " 2", 3, true, "3", true},
        {"blank after the number is no number", "1 ", 2, true, "3", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget parent;
        TEdit buddy(&parent);
        TUpDown ud(&parent);
        ud.Min = 1;
        ud.Max = 3;
        ud.SetPosition(c.stored);
        ud.SetAssociate(&buddy);
        bool clicked = false;
        ud.OnClick = [&](TUDBtnType) { clicked = true; };
        buddy.setText(QString::fromUtf8(c.typed));
        ud.Step(c.up ? btNext : btPrev);
        EXPECT_EQ(buddy.Text(), QString::fromUtf8(c.shown));
        EXPECT_EQ(clicked, c.clicked);
    }
}

TEST(EditSetText, WrittenTextShowsItsBeginning) {
    struct Case {
        const char* what;
        int width;
        const char* text;
    } cases[] = {{"distance read-out", 41, "10,00"},
                 {"height read-out", 41, "2,5E03"},
                 {"long text", 30, "123456789012345"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget parent;
        TEdit edit(&parent);
        edit.setFont(MakeFont(QStringLiteral("Liberation Sans"), 11));
        edit.SetBounds(0, 0, c.width, 26);
        edit.SetText(QStringLiteral("1"));
        edit.SetText(QString::fromUtf8(c.text));
        parent.show();
        edit.grab();  // lays the text out as it is painted
        EXPECT_EQ(edit.cursorPosition(), 0);
        EXPECT_EQ(edit.cursorPositionAt(QPoint(4, 13)), 0) << "the first character is in view";
        // Typing still goes where the pupil puts the caret.
        edit.end(false);
        QTest::keyClicks(&edit, "7");
        EXPECT_EQ(edit.Text(), QString::fromUtf8(c.text) + "7");
    }
}

TEST(ButtonKeys, EnterAndSpacePressTheFocusedButton) {
    struct Case {
        const char* what;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int clicks;
    } cases[] = {{"Return", Qt::Key_Return, Qt::NoModifier, 1},
                 {"Enter of the keypad", Qt::Key_Enter, Qt::KeypadModifier, 1},
                 {"Space", Qt::Key_Space, Qt::NoModifier, 1},
                 {"Ctrl+Return", Qt::Key_Return, Qt::ControlModifier, 0},
                 {"a letter", Qt::Key_A, Qt::NoModifier, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget parent;
        TButton button(&parent);
        int clicks = 0;
        button.OnClick = [&] { ++clicks; };
        parent.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
        button.setFocus();
        QTest::keyClick(&button, c.key, c.modifiers);
        EXPECT_EQ(clicks, c.clicks);
    }
}

}  // namespace
