// The focus frame and the finger on the grating stand: the frame shows around the control the
// keyboard reached (and follows the chosen maximum) on the window, never in the scene raster,
// and a finger drags the cursor and taps the maxima as the mouse does, a second finger landing
// mid-drag included. A pupil runs the experiment with either alone.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPointingDevice>
#include <QTest>
#include <memory>

#include "shell/raster/canvas.h"
#include "spectrolab/mainUnit.h"
#include "spectrolab/model.h"
#include "test_support.h"
#include "touch_support.h"

namespace spectrolab {
namespace {

void Key(QWidget* window, Qt::Key k) {
    QTest::keyClick(window->windowHandle(), k);
}

QPoint At(QWidget* w, QPoint p) {
    return touch::InWindow(w, p);
}

QPointingDevice* Touchscreen() {
    return touch::Screen();
}

// The frame's yellow ring shows in the window's picture just outside the control's rectangle.
bool FrameShownAround(TForm1& f, QWidget* control) {
    if (!f.FocusFrame->isVisible()) return false;
    const QImage shot = f.grab().toImage();
    const QRect r(At(control, QPoint(0, 0)), control->size());
    return shot.pixelColor(r.left() - 2, r.center().y()) == QColor(255, 214, 0) &&
           shot.pixelColor(r.right() + 2, r.center().y()) == QColor(255, 214, 0);
}

TEST(SpectrolabFocusFrame, ShowsAfterAKeyMovedTheFocusFollowsTheMaximumAndStaysOffTheScene) {
    ErrorBoxRecorder rec;
    auto f = OpenWindow<TForm1>();
    EXPECT_FALSE(f->FocusFrame->isVisible()) << "the window's first focus shows no frame";
    // A click on a page button moves the focus and shows no frame.
    QTest::mouseClick(f->Button2, Qt::LeftButton);
    EXPECT_FALSE(f->FocusFrame->isVisible());
    const QImage sceneBefore = f->Img_osn->Canvas()->Raster().copy();
    Key(f.get(), Qt::Key_Tab);  // Button3
    EXPECT_TRUE(FrameShownAround(*f, f->Button3));
    for (int i = 0; i < 3; ++i) Key(f.get(), Qt::Key_Tab);  // Button4, Button5, the maxima
    ASSERT_EQ(QApplication::focusWidget(), f->TargetUp[1]);
    EXPECT_TRUE(FrameShownAround(*f, f->TargetUp[1]));
    EXPECT_TRUE(f->Img_osn->Canvas()->Raster() == sceneBefore) << "the frame is not in the scene";
    Key(f.get(), Qt::Key_Right);
    EXPECT_TRUE(FrameShownAround(*f, f->TargetUp[2])) << "the frame follows the choice";
    // The scene raster holds no pixel of the frame's yellow.
    const QImage scene = f->Img_osn->Canvas()->Raster();
    int yellow = 0;
    for (int y = 0; y < scene.height(); ++y)
        for (int x = 0; x < scene.width(); ++x)
            if (scene.pixelColor(x, y) == QColor(255, 214, 0)) ++yellow;
    EXPECT_EQ(yellow, 0);
    // A press of the mouse puts the frame away.
    pupil::Press(f->Ed_d, QPoint(5, 5));
    pupil::Release(f->Ed_d, QPoint(5, 5));
    EXPECT_FALSE(f->FocusFrame->isVisible());
}

// A finger on the cursor drags it as the mouse does; a second finger landing mid-drag is
// ignored.
TEST(SpectrolabTouch, AFingerDragsTheCursorAndIgnoresASecondFinger) {
    ErrorBoxRecorder rec;
    auto f = OpenWindow<TForm1>();
    f->Button2Click();
    QWindow* win = f->windowHandle();
    TImage* v = f->Img_vizir;
    const QPoint start = At(v, QPoint(2, 8));
    QTest::touchEvent(win, Touchscreen()).press(0, start);
    QTest::touchEvent(win, Touchscreen()).move(0, start + QPoint(100, 0));
    EXPECT_EQ(f->Ed_mkm->Text(), QStringLiteral("480"));
    // A second finger lands on the spectrum and moves: the first finger's drag goes on alone.
    const QPoint other = At(v, QPoint(2, 8)) + QPoint(150, 0);
    QTest::touchEvent(win, Touchscreen()).stationary(0).press(1, other);
    QTest::touchEvent(win, Touchscreen()).stationary(0).move(1, other + QPoint(30, 0));
    QTest::touchEvent(win, Touchscreen()).move(0, start + QPoint(120, 0)).stationary(1);
    EXPECT_EQ(f->Ed_mkm->Text(), QStringLiteral("500"));
    QTest::touchEvent(win, Touchscreen()).stationary(0).release(1, other + QPoint(30, 0));
    QTest::touchEvent(win, Touchscreen()).release(0, start + QPoint(120, 0));
    EXPECT_FALSE(f->vizir_drag);
    EXPECT_EQ(f->Ed_mkm->Text(), QStringLiteral("500"));
}

// The system cancels the touch mid-drag (a system gesture, a palm): the drag ends where the
// finger last was, as on a release, and the cursor no longer follows anything.
TEST(SpectrolabTouch, ACancelledTouchEndsTheCursorDragAsARelease) {
    ErrorBoxRecorder rec;
    auto f = OpenWindow<TForm1>();
    f->Button2Click();
    // The cursor moves under the finger: points are taken on the window, fixed.
    QWidget* w = f.get();
    const QPoint start = At(f->Img_vizir, QPoint(2, 8));
    touch::Press(w, start);
    touch::Move(w, start + QPoint(100, 0));
    ASSERT_TRUE(f->vizir_drag);
    touch::Cancel(w);
    EXPECT_FALSE(f->vizir_drag);
    EXPECT_EQ(f->Ed_mkm->Text(), QStringLiteral("480"));
    EXPECT_FALSE(QGuiApplication::mouseButtons() & Qt::LeftButton);
    // The mouse passing over the bar afterwards moves nothing.
    QTest::mouseMove(w, start + QPoint(150, 0));
    EXPECT_EQ(f->Ed_mkm->Text(), QStringLiteral("480"));
    // And the next finger drags from where it lands.
    touch::Press(w, start + QPoint(100, 0));
    touch::Move(w, start + QPoint(110, 0));
    touch::Release(w, start + QPoint(110, 0));
    EXPECT_EQ(f->Ed_mkm->Text(), QStringLiteral("490"));
    EXPECT_TRUE(rec.texts.isEmpty());
}

// A finger held on an arrow button or on the spin button repeats as the held mouse does; lifted
// or cancelled, the repeat stops at once and the button looks released.
TEST(SpectrolabTouch, AHeldFingerRepeatsTheArrowsAndStopsOnLiftOrCancel) {
    ErrorBoxRecorder rec;
    for (const bool cancel : {false, true}) {
        SCOPED_TRACE(cancel ? "cancelled" : "lifted");
        auto f = OpenWindow<TForm1>();
        f->Button2Click();
        TImage* arrow = f->Img_dl_up;
        touch::Press(arrow, QPoint(8, 12));
        ASSERT_TRUE(f->Timer_r->Enabled());
        EXPECT_EQ(arrow->Picture()->Pixels(), f->Img_rdn->Picture()->Pixels());
        f->Timer_r->Tick();
        f->Timer_r->Tick();
        EXPECT_EQ(f->Ed_mkm->Text(), QStringLiteral("382"));
        if (cancel)
            touch::Cancel(arrow);
        else
            touch::Release(arrow, QPoint(8, 12));
        EXPECT_FALSE(f->Timer_r->Enabled());
        EXPECT_EQ(arrow->Picture()->Pixels(), f->Img_dlup->Picture()->Pixels());
        // A lift over the arrow is a click, one more step, as the mouse's release; a cancelled
        // touch ends the hold as a release away from it does, without the click.
        EXPECT_EQ(f->Ed_mkm->Text(), cancel ? QStringLiteral("382") : QStringLiteral("383"));

        TSpinButton* spin = f->SpinButton1;
        touch::Press(spin, QPoint(10, 4));
        ASSERT_TRUE(spin->RepeatTimer().isActive());
        spin->RepeatTick();
        EXPECT_EQ(f->Ed_d->Text(), QStringLiteral("1,1"));
        if (cancel)
            touch::Cancel(spin);
        else
            touch::Release(spin, QPoint(10, 4));
        EXPECT_FALSE(spin->RepeatTimer().isActive());
        EXPECT_FALSE(spin->Holding());
        EXPECT_TRUE(rec.texts.isEmpty());
    }
}

// From the title page to the verdict with the keyboard alone, and with a finger alone (the
// digits of the answer come from the on-screen keyboard as keys).
TEST(SpectrolabWalk, TheKeyboardAloneRunsTheExperimentToTheVerdict) {
    ErrorBoxRecorder rec;
    auto f = OpenWindow<TForm1>();
    ASSERT_EQ(QApplication::focusWidget(), f->Button1);
    Key(f.get(), Qt::Key_Tab);
    Key(f.get(), Qt::Key_Space);  // «Эксперимент»
    ASSERT_TRUE(f->P3->isVisible());
    auto tabTo = [&](QWidget* w) {
        for (int i = 0; i < 30 && QApplication::focusWidget() != w; ++i) Key(f.get(), Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), w);
    };
    tabTo(f->SpinButton1);
    for (int i = 0; i < 5; ++i)
        Key(f.get(), Qt::Key_Up);  // d = 1,5: the second maximum on the scale
    tabTo(f->Img_vizir);
    for (int i = 0; i < 20; ++i) Key(f.get(), Qt::Key_PageUp);  // 580 nm, yellow
    tabTo(f->TargetUp[1]);
    Key(f.get(), Qt::Key_Right);  // the second maximum
    ASSERT_EQ(f->Ed_k->Text(), QStringLiteral("2"));
    tabTo(f->Edit5);
    QTest::keyClicks(QApplication::focusWidget(), f->Ed_mkm->Text());
    tabTo(f->Button6);
    Key(f.get(), Qt::Key_Space);
    EXPECT_EQ(f->Lbl_otv->Caption(), QStringLiteral("Верно !"));
}

TEST(SpectrolabWalk, AFingerAloneRunsTheExperimentToTheVerdict) {
    ErrorBoxRecorder rec;
    auto f = OpenWindow<TForm1>();
    auto tap = [](QWidget* w, QPoint p) { touch::Tap(w, p); };
    tap(f->Button2, QPoint(10, 10));
    ASSERT_TRUE(f->P3->isVisible());
    for (int i = 0; i < 5; ++i) tap(f->SpinButton1, QPoint(10, 6));
    ASSERT_EQ(f->Ed_d->Text(), QStringLiteral("1,5"));
    QWindow* win = f->windowHandle();
    const QPoint start = At(f->Img_vizir, QPoint(2, 8));
    QTest::touchEvent(win, Touchscreen()).press(0, start);
    QTest::touchEvent(win, Touchscreen()).move(0, start + QPoint(200, 0));
    QTest::touchEvent(win, Touchscreen()).release(0, start + QPoint(200, 0));
    ASSERT_EQ(f->Ed_mkm->Text(), QStringLiteral("580"));
    tap(f->TargetUp[2], QPoint(f->TargetUp[2]->width() / 2, 5));
    ASSERT_EQ(f->Ed_k->Text(), QStringLiteral("2"));
    tap(f->Edit5, QPoint(10, 10));
    ASSERT_EQ(QApplication::focusWidget(), f->Edit5);
    QTest::keyClicks(f->Edit5, f->Ed_mkm->Text());
    tap(f->Button6, QPoint(10, 10));
    EXPECT_EQ(f->Lbl_otv->Caption(), QStringLiteral("Верно !"));
}

}  // namespace
}  // namespace spectrolab
