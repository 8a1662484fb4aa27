// The control layer under the offscreen platform: capture and click order of an image, the
// key-press filter's plumbing, the spin button's repeat, the up-down's ends, the animator.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QSignalSpy>
#include <QTest>

#include "shell/controls.h"
#include "test_support.h"

namespace {

// An image on a shown parent, recording every event it raises in order.
struct ImageFixture : ::testing::Test {
    // The window owns the image as its Qt parent, so the fixture holds only a plain pointer and
    // never deletes it.
    QWidget parent;
    TImage* image = nullptr;
    // One entry per event, such as "down b0 x10 y12": label, button number, then the position in
    // the control's own coordinates.
    QStringList log;

    void SetUp() override {
        parent.resize(400, 300);
        image = new TImage(&parent);
        image->SetBounds(100, 100, 60, 40);
        auto rec = [this](const char* what) {
            return [this, what](TMouseButton b, TShiftState s, int x, int y) {
                log << QStringLiteral("%1 b%2 x%3 y%4%5")
                           .arg(what)
                           .arg(int(b))
                           .arg(x)
                           .arg(y)
                           .arg((s & ssDouble) ? " dbl" : "");
            };
        };
        image->OnMouseDown = rec("down");
        image->OnMouseUp = rec("up");
        image->OnMouseMove = rec("move");
        image->OnClick = [this] { log << QStringLiteral("click"); };
        parent.show();
        // A fatal failure here keeps the test body from running, so no test sends mouse events to
        // an unexposed window.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    }
};

TEST_F(ImageFixture, ClickComesBeforeMouseUpOnReleaseInside) {
    QTest::mousePress(image, Qt::LeftButton, {}, QPoint(10, 12));
    QTest::mouseRelease(image, Qt::LeftButton, {}, QPoint(11, 12));
    // Must stop the test on a wrong size, since the entries are read by index next. A size of 3
    // also means that no move was logged on the way.
    ASSERT_EQ(log.size(), 3) << log.join("; ").toStdString();
    EXPECT_EQ(log[0], "down b0 x10 y12");
    EXPECT_EQ(log[1], "click");
    EXPECT_EQ(log[2], "up b0 x11 y12");
}

TEST_F(ImageFixture, CapturedMovesOutsideGiveNegativeCoordinatesAndNoClick) {
    QTest::mousePress(image, Qt::LeftButton, {}, QPoint(5, 5));
    // x -45 lies 45 pixels left of the image, at 55 in the parent. The move and the release still
    // reach the image because the press captured the mouse.
    QTest::mouseMove(image, QPoint(-45, 5));
    QTest::mouseRelease(image, Qt::LeftButton, {}, QPoint(-45, 5));
    EXPECT_TRUE(log.contains("move b0 x-45 y5")) << log.join("; ").toStdString();
    EXPECT_FALSE(log.contains("click"));
    EXPECT_EQ(log.last(), "up b0 x-45 y5");
}

TEST_F(ImageFixture, MovingTheControlDuringADragShiftsTheNextOrigin) {
    // The drag pattern: Left = Left + X - grab point on every move.
    int grab = 0;
    image->OnMouseDown = [&](TMouseButton, TShiftState, int x, int) { grab = x; };
    // The handler moves the control under the pointer, so the next x is measured from the new
    // Left: 100 + 30 - 10 = 120, then 120 + 20 - 10 = 130.
    image->OnMouseMove = [&](TMouseButton, TShiftState s, int x, int) {
        if (s & ssLeft) image->SetLeft(image->Left() + x - grab);
    };
    QTest::mousePress(image, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseMove(image, QPoint(30, 10));  // 20 to the right
    EXPECT_EQ(image->Left(), 120);
    QTest::mouseMove(image, QPoint(20, 10));  // relative to the moved control: 10 more
    EXPECT_EQ(image->Left(), 130);
    QTest::mouseRelease(image, Qt::LeftButton, {}, QPoint(10, 10));
}

TEST_F(ImageFixture, RightPressRaisesDownAndUpWithoutClick) {
    QTest::mousePress(image, Qt::RightButton, {}, QPoint(3, 4));
    QTest::mouseRelease(image, Qt::RightButton, {}, QPoint(3, 4));
    // Comparing the whole list shows that nothing else was raised, a click included.
    EXPECT_EQ(log, QStringList({"down b1 x3 y4", "up b1 x3 y4"}));
}

TEST_F(ImageFixture, SecondPressOfADoubleClickCarriesTheFlagAndNoClick) {
    QTest::mouseClick(image, Qt::LeftButton, {}, QPoint(7, 7));
    QTest::mouseDClick(image, Qt::LeftButton, {}, QPoint(7, 7));
    QTest::mouseRelease(image, Qt::LeftButton, {}, QPoint(7, 7));
    EXPECT_TRUE(log.contains("down b0 x7 y7 dbl")) << log.join("; ").toStdString();
    EXPECT_EQ(log.count("click"), 1) << "only the first press/release pair clicks";
}

TEST(ImageCanvas, PictureLessImageGetsARasterOfItsSizeOnceAndKeepsIt) {
    QWidget parent;
    TImage image(&parent);
    image.SetBounds(0, 0, 945, 445);
    // The first call creates the raster at the current 945 by 445; the later resize to 10 by 10
    // neither replaces nor crops it, so the pointer, width and pen colour all hold.
    TCanvas* c = image.Canvas();
    EXPECT_EQ(c->Width(), 945);
    EXPECT_EQ(c->Height(), 445);
    c->Pen.Color = clRed;
    image.SetBounds(0, 0, 10, 10);
    EXPECT_EQ(image.Canvas(), c);
    EXPECT_EQ(image.Canvas()->Width(), 945);
    EXPECT_EQ(image.Canvas()->Pen.Color, clRed);
}

TEST(ImageCanvas, CanvasOfANonBitmapPictureFails) {
    QWidget parent;
    TImage image(&parent);
    QByteArray jpeg;
    {
        QImage img(4, 4, QImage::Format_RGB32);
        img.fill(Qt::red);
        QBuffer buf(&jpeg);
        buf.open(QIODevice::WriteOnly);
        img.save(&buf, "JPG");
    }
    image.SetPicture(TGraphic::Decode(jpeg));
    try {
        image.Canvas();
        FAIL() << "expected EInvalidGraphicOperation";
    } catch (const EInvalidGraphicOperation& e) {
        EXPECT_EQ(e.Message(), "Can only modify an image if it contains a bitmap");
    }
}

TEST(ImageCanvas, AutoSizeTakesThePictureSizeAndAssignCopies) {
    QWidget parent;
    TImage a(&parent), b(&parent);
    a.SetAutoSize(true);
    a.SetPicture(TGraphic::NewBitmap(17, 26));
    EXPECT_EQ(a.size(), QSize(17, 26));
    b.SetAutoSize(true);
    b.AssignPicture(a);
    EXPECT_EQ(b.size(), QSize(17, 26));
    // The write goes to b alone: the same pixel read back from a is still the white that a new
    // bitmap starts with.
    b.Canvas()->Pixels(0, 0) = clRed;
    EXPECT_EQ(TColor(a.Canvas()->Pixels(0, 0)), clWhite) << "Assign must copy, not share";
}

struct KeyCase {
    const char* typed;
    const char* expected;
};

TEST(EditKeyPress, FilterMayReplaceOrDiscardTheCharacter) {
    // Digits and backspace pass, a point becomes a comma, everything else is discarded.
    const KeyCase cases[] = {{"12.5", "12,5"}, {"a1b2", "12"}, {"-3 ", "3"}, {"", ""}};
    // Each case types into a new edit, so no text carries over from the one before.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        QWidget parent;
        TEdit edit(&parent);
        // The filter gets the character by reference: what it leaves there is typed, and a null
        // QChar types nothing. "a1b2" gives null, 1, null, 2, hence "12".
        edit.OnKeyPress = [](QChar& k) {
            if (k == '.')
                k = ',';
            else if (!(k.isDigit() || k == QChar(8) || k == ','))
                k = QChar();
        };
        parent.show();
        QTest::keyClicks(&edit, QString::fromUtf8(c.typed));
        EXPECT_EQ(edit.Text(), QString::fromUtf8(c.expected));
    }
}

TEST(EditKeyPress, ControlKeysArriveAsControlCharactersAndArrowsAreNotFiltered) {
    QWidget parent;
    TEdit edit(&parent);
    QList<int> seen;
    edit.OnKeyPress = [&](QChar& k) { seen << k.unicode(); };
    parent.show();
    edit.SetText("ab");
    QTest::keyClick(&edit, Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(&edit, Qt::Key_X, Qt::ControlModifier);
    QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(&edit, Qt::Key_Backspace);
    QTest::keyClick(&edit, Qt::Key_Left);
    QTest::keyClick(&edit, Qt::Key_Delete);
    // Ctrl with a letter comes as the letter's place in the alphabet: C is 3, X is 24, V is 22;
    // Backspace is 8. Left and Delete add nothing.
    EXPECT_EQ(seen, QList<int>({3, 24, 22, 8}));
}

TEST(EditKeyPress, AThrowingFilterReachesTheErrorBoxAndTheKeyStillArrives) {
    ErrorBoxRecorder rec;
    QWidget parent;
    TEdit edit(&parent);
    edit.OnKeyPress = [](QChar&) { throw EConvertError("'x' is not a valid integer value"); };
    parent.show();
    QTest::keyClicks(&edit, "7");
    // One key gives one box; the full stop at the end is not in the thrown message but added on
    // the way to the box.
    EXPECT_EQ(rec.texts, QStringList({"'x' is not a valid integer value."}));
}

// A full stop is added when the last character sorts after '.', which is 46: 'e' (101) and '7'
// (55) get one, '.' itself and '!' (33) do not.
TEST(ErrorBox, FullStopRuleAndCaption) {
    const struct {
        const char* message;
        const char* shown;
    } cases[] = {
        {"'abc' is not a valid integer value", "'abc' is not a valid integer value."},
        {"ends with a digit 7", "ends with a digit 7."},
        {"already.", "already."},
        {"bang!", "bang!"},  // '!' comes before '.'
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        ErrorBoxRecorder rec;
        Dispatch([&] { throw EConvertError(QString::fromUtf8(c.message)); });
        // Even the empty message gives one box. Fatal, since texts[0] is read next.
        ASSERT_EQ(rec.texts.size(), 1);
        EXPECT_EQ(rec.texts[0], QString::fromUtf8(c.shown));
        EXPECT_EQ(rec.captions[0], Application().Title);
    }
}

TEST(ErrorBox, ForeignExceptionsAreCaughtToo) {
    ErrorBoxRecorder rec;
    Dispatch([] { throw std::runtime_error("boom"); });
    // An int has no std::exception base, so this one needs a catch-all handler.
    Dispatch([] { throw 42; });
    EXPECT_EQ(rec.texts.size(), 2);
}

TEST(SpinButton, ClickOnReleaseOverTheHalfAndRepeatWhileHeld) {
    QWidget parent;
    QLineEdit focusTarget(&parent);
    TSpinButton spin(&parent);
    // 28 high, so the halves meet at 14: y 5 is on the up half and y 22 on the down half.
    spin.SetBounds(50, 0, 20, 28);
    spin.FocusControl = &focusTarget;
    int up = 0, down = 0;
    spin.OnUpClick = [&] { ++up; };
    spin.OnDownClick = [&] { ++down; };
    parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));

    QTest::mouseClick(&spin, Qt::LeftButton, {}, QPoint(10, 5));
    QTest::mouseClick(&spin, Qt::LeftButton, {}, QPoint(10, 22));
    EXPECT_EQ(up, 1);
    EXPECT_EQ(down, 1);
    EXPECT_TRUE(focusTarget.hasFocus() || QApplication::focusWidget() == &focusTarget);

    // Press, two repeat ticks, release: the first repeat waits 400 ms, later ones 100 ms.
    QTest::mousePress(&spin, Qt::LeftButton, {}, QPoint(10, 5));
    EXPECT_EQ(spin.RepeatTimer().interval(), 400);
    // Called by hand, so the test need not wait for the timer; the first tick also shortens the
    // interval.
    spin.RepeatTick();
    EXPECT_EQ(spin.RepeatTimer().interval(), 100);
    spin.RepeatTick();
    QTest::mouseRelease(&spin, Qt::LeftButton, {}, QPoint(10, 5));
    // One click from before, two ticks and the release make 4; the press alone adds none, as the
    // case below shows.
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
    ud.SetAssociate(&buddy);
    QList<int> clicks;
    ud.OnClick = [&](TUDBtnType b) { clicks << int(b); };
    parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    // Docked to the buddy's right edge: 520 + 25 = 545, with the buddy's top and height and its
    // own width of 16.
    EXPECT_EQ(ud.geometry(), QRect(545, 40, 16, 26));
    EXPECT_EQ(buddy.Text(), "1");

    QTest::mouseClick(&ud, Qt::LeftButton, {}, QPoint(8, 20));  // down at 1: nothing
    EXPECT_TRUE(clicks.isEmpty());
    QTest::mouseClick(&ud, Qt::LeftButton, {}, QPoint(8, 4));
    QTest::mouseClick(&ud, Qt::LeftButton, {}, QPoint(8, 4));
    QTest::mouseClick(&ud, Qt::LeftButton, {}, QPoint(8, 4));  // up at 3: nothing
    EXPECT_EQ(buddy.Text(), "3");
    // From 1 the three clicks give 2, 3 and nothing, so two entries.
    EXPECT_EQ(clicks, QList<int>({btNext, btNext}));
    buddy.setFocus();
    // The arrow key is typed in the buddy, yet it steps the up-down from 3 to 2 and raises its
    // click.
    QTest::keyClick(&buddy, Qt::Key_Down);
    EXPECT_EQ(buddy.Text(), "2");
    EXPECT_EQ(clicks.last(), int(btPrev));

    // A held lower arrow repeats (400 ms, then every 100 ms) and stops at the range's end.
    clicks.clear();
    QTest::mousePress(&ud, Qt::LeftButton, {}, QPoint(8, 20));
    EXPECT_EQ(ud.RepeatTimer().interval(), 400);
    ud.RepeatTick();
    EXPECT_EQ(ud.RepeatTimer().interval(), 100);
    ud.RepeatTick();
    QTest::mouseRelease(&ud, Qt::LeftButton, {}, QPoint(8, 20));
    EXPECT_FALSE(ud.RepeatTimer().isActive());
    EXPECT_EQ(buddy.Text(), "1");
    // The hold starts at 2, so one step reaches Min; the rest of the press, ticks and release
    // finds no room and raises nothing.
    EXPECT_EQ(clicks, QList<int>({btPrev}));
}

TEST(Timer, TickRaisesOnTimerThroughTheDispatcher) {
    ErrorBoxRecorder rec;
    TTimer t(nullptr);
    int ticks = 0;
    t.OnTimer = [&] {
        // The throw on the second tick is caught before it can leave Tick, so the lines after the
        // call run and the text lands in the recorder.
        if (++ticks == 2) throw EConvertError("'' is not a valid integer value");
    };
    t.SetInterval(100);
    t.SetEnabled(true);
    EXPECT_TRUE(t.Enabled());
    // Raised by hand; the event loop does not run here, so the 100 ms timer adds no ticks of its
    // own and the count is exactly 2.
    t.Tick();
    t.Tick();
    t.SetEnabled(false);
    EXPECT_FALSE(t.Enabled());
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(rec.texts, QStringList({"'' is not a valid integer value."}));
}

}  // namespace
