// The lens stand under a finger, and run from start to verdict by the keyboard alone and by a
// finger alone: a finger drags the knob and the ruler as the mouse does (a second finger landing
// mid-drag is ignored, a touch the system cancels ends the drag where the finger was), and taps
// the lens arrows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <memory>

#include "focuslab/form.h"
#include "focuslab/mainUnit.h"
#include "shell/raster/canvas.h"
#include "test_support.h"
#include "touch_support.h"

namespace focuslab {
namespace {

QImage Scene(TForm1& f) {
    return f.Img_osn->Canvas()->Raster().copy();
}

// The knob and the ruler move under the finger: points are taken on the window, fixed at the
// press.
TEST(FocuslabTouch, AFingerDragsTheKnobAsTheMouseDoes) {
    ErrorBoxRecorder rec;
    QImage byMouse;
    {
        auto f = OpenStand<TForm1>();
        const QPoint grab(5, 7);
        pupil::Press(f->Img_polz, grab);
        pupil::Move(f->Img_polz, grab + QPoint(120, 0));
        pupil::Release(f->Img_polz, grab);
        ASSERT_EQ(f->Img_polz->Left(), kKnobFarLeft + 120);
        byMouse = Scene(*f);
    }
    auto f = OpenStand<TForm1>();
    QWidget* w = f.get();
    const QPoint start = touch::InWindow(f->Img_polz, QPoint(5, 7));
    touch::Press(w, start);
    touch::Move(w, start + QPoint(60, 0));
    ASSERT_TRUE(f->polz_drag);
    // A second finger lands on the scene and moves; the knob follows the first finger alone.
    const QPoint other = touch::InWindow(f->Img_osn, QPoint(300, 100));
    QTest::touchEvent(f->windowHandle(), touch::Screen()).stationary(0).press(1, other);
    QTest::touchEvent(f->windowHandle(), touch::Screen())
        .stationary(0)
        .move(1, other + QPoint(90, 0));
    QTest::touchEvent(f->windowHandle(), touch::Screen())
        .move(0, start + QPoint(120, 0))
        .stationary(1);
    QTest::touchEvent(f->windowHandle(), touch::Screen())
        .stationary(0)
        .release(1, other + QPoint(90, 0));
    touch::Release(w, start + QPoint(120, 0));
    EXPECT_FALSE(f->polz_drag);
    EXPECT_EQ(f->Img_polz->Left(), kKnobFarLeft + 120);
    EXPECT_TRUE(Scene(*f) == byMouse) << "the finger's scene differs from the mouse's";
    EXPECT_TRUE(rec.texts.isEmpty());
}

// The system cancels the touch in the middle of a drag of the knob or of the ruler: the drag
// ends where the finger last was, as on a release, and nothing follows the pointer after it.
TEST(FocuslabTouch, ACancelledTouchEndsTheDragWhereTheFingerWas) {
    ErrorBoxRecorder rec;
    const struct {
        const char* what;
        TImage* TForm1::*control;
        bool TForm1::*drag;
        QPoint grab;
    } cases[] = {
        {"knob", &TForm1::Img_polz, &TForm1::polz_drag, {5, 7}},
        {"ruler", &TForm1::Img_linej, &TForm1::ruler_drag, {10, 10}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto f = OpenStand<TForm1>();
        TImage* control = (*f).*c.control;
        QWidget* w = f.get();
        const QPoint start = touch::InWindow(control, c.grab);
        const QPoint from = control->pos();
        touch::Press(w, start);
        touch::Move(w, start + QPoint(40, 0));
        ASSERT_TRUE((*f).*c.drag);
        touch::Cancel(w);
        EXPECT_FALSE((*f).*c.drag);
        EXPECT_EQ(control->pos(), from + QPoint(40, 0));
        QTest::mouseMove(w, start + QPoint(90, 0));
        EXPECT_EQ(control->pos(), from + QPoint(40, 0)) << "the drag went on after the cancel";
    }
    EXPECT_TRUE(rec.texts.isEmpty());
}

// The whole experiment by keys: the lens by its arrows' keys, the knob to the candle's place,
// the ruler moved along, the two answers typed (read off the stand as a pupil reads them) and
// the check pressed with Space.
TEST(FocuslabWalk, TheKeyboardAloneRunsTheExperimentToTheVerdict) {
    ErrorBoxRecorder rec;
    auto f = OpenWindow<TForm1>();
    auto key = [&](Qt::Key k, Qt::KeyboardModifiers m = {}) {
        QTest::keyClick(f->windowHandle(), k, m);
    };
    ASSERT_EQ(QApplication::focusWidget(), f->Button1);
    key(Qt::Key_Tab);
    key(Qt::Key_Space);  // «Эксперимент»
    ASSERT_TRUE(f->P3->isVisible());
    auto tabTo = [&](QWidget* w) {
        for (int i = 0; i < 30 && QApplication::focusWidget() != w; ++i) key(Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), w);
    };
    tabTo(f->Img_linej);
    const QPoint rulerFrom = f->Img_linej->pos();
    key(Qt::Key_Down, Qt::ShiftModifier);
    key(Qt::Key_Left);
    EXPECT_EQ(f->Img_linej->pos(), rulerFrom + QPoint(-1, 10));
    tabTo(f->Img_polz);
    key(Qt::Key_PageDown);
    key(Qt::Key_PageDown);
    EXPECT_EQ(f->obj_dist, kFarDistance - 80);
    tabTo(f->Ed_num_l);
    key(Qt::Key_Up);
    key(Qt::Key_Up);
    ASSERT_EQ(f->Ed_num_l->Text(), QStringLiteral("3"));
    tabTo(f->Ed_f);
    QTest::keyClicks(QApplication::focusWidget(), f->Ed_otv_f->Text());
    tabTo(f->Ed_o);
    QTest::keyClicks(QApplication::focusWidget(), f->Ed_otv_o->Text());
    tabTo(f->Button6);
    key(Qt::Key_Space);
    EXPECT_EQ(f->Lbl_otv->Caption(), QStringLiteral("Верно !!!"));
    EXPECT_TRUE(rec.texts.isEmpty());
}

TEST(FocuslabWalk, AFingerAloneRunsTheExperimentToTheVerdict) {
    ErrorBoxRecorder rec;
    auto f = OpenWindow<TForm1>();
    touch::Tap(f->Button2, QPoint(10, 10));
    ASSERT_TRUE(f->P3->isVisible());
    // The lens: two taps on the upper arrow.
    for (int i = 0; i < 2; ++i) touch::Tap(f->UpDown1, QPoint(f->UpDown1->width() / 2, 3));
    ASSERT_EQ(f->Ed_num_l->Text(), QStringLiteral("3"));
    QWidget* w = f.get();
    // The knob a centimetre nearer, the ruler a little down.
    const QPoint knob = touch::InWindow(f->Img_polz, QPoint(5, 7));
    touch::Press(w, knob);
    touch::Move(w, knob + QPoint(40, 0));
    touch::Release(w, knob + QPoint(40, 0));
    EXPECT_EQ(f->obj_dist, kFarDistance - 40);
    const QPoint ruler = touch::InWindow(f->Img_linej, QPoint(10, 10));
    const QPoint rulerFrom = f->Img_linej->pos();
    touch::Press(w, ruler);
    touch::Move(w, ruler + QPoint(-20, 30));
    touch::Release(w, ruler + QPoint(-20, 30));
    EXPECT_EQ(f->Img_linej->pos(), rulerFrom + QPoint(-20, 30));
    // The answers: a tap in each field, the digits from the on-screen keyboard as keys.
    touch::Tap(f->Ed_f, QPoint(10, 10));
    ASSERT_EQ(QApplication::focusWidget(), f->Ed_f);
    QTest::keyClicks(f->Ed_f, f->Ed_otv_f->Text());
    touch::Tap(f->Ed_o, QPoint(10, 10));
    ASSERT_EQ(QApplication::focusWidget(), f->Ed_o);
    QTest::keyClicks(f->Ed_o, f->Ed_otv_o->Text());
    touch::Tap(f->Button6, QPoint(10, 10));
    EXPECT_EQ(f->Lbl_otv->Caption(), QStringLiteral("Верно !!!"));
    EXPECT_TRUE(rec.texts.isEmpty());
}

}  // namespace
}  // namespace focuslab
