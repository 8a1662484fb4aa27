// The grating stand by keyboard: real key presses on the real window drive the cursor, the
// spin button and the maxima, and leave the scene, the read-outs and the click targets exactly
// as the same setting made with the mouse leaves them. Tab walks the page as it reads.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <memory>
#include <vector>

#include "shell/raster/canvas.h"
#include "spectrolab/mainUnit.h"
#include "spectrolab/model.h"
#include "test_support.h"

namespace spectrolab {
namespace {

using lab_test::PrintTo;

// Everything a setting shows: both rasters, the read-outs, the cursor and the targets.
struct Shown {
    QImage scene, strip;
    QStringList readOuts;
    int cursorLeft = 0;
    std::int32_t order = 0;
    std::vector<QRect> targets;
    bool operator==(const Shown&) const = default;
};

Shown ShownBy(TForm1& f) {
    Shown s{f.Img_osn->Canvas()->Raster().copy(),
            f.Img_mx->Canvas()->Raster().copy(),
            {f.Ed_mkm->Text(), f.Ed_d->Text(), f.Ed_ym->Text(), f.Ed_k->Text()},
            f.Img_vizir->Left(),
            f.order_k,
            {}};
    for (int m = 0; m <= kHighestOrder; ++m)
        s.targets.push_back(f.TargetUp[m]->geometry()),
            s.targets.push_back(f.TargetDown[m]->geometry());
    return s;
}

// Keys through the window, to whichever control has the focus, as the keyboard delivers them.
void Keys(QWidget* window, std::initializer_list<Qt::Key> keys, Qt::KeyboardModifiers m = {}) {
    for (Qt::Key k : keys) QTest::keyClick(window->windowHandle(), k, m);
}

struct MouseGestures {
    TForm1& f;
    void CursorTo(int left) {
        TImage* v = f.Img_vizir;
        const QPoint grab(2, 8);
        pupil::Press(v, grab);
        pupil::Move(v, grab + QPoint(left - v->Left(), 0));
        pupil::Release(v, grab);
    }
    void Spin(bool up) {
        const QPoint at(10, up ? 6 : 21);
        pupil::Press(f.SpinButton1, at);
        pupil::Release(f.SpinButton1, at);
    }
    void Maximum(int k) {
        TImage* t = k >= 0 ? f.TargetUp[k] : f.TargetDown[-k];
        const QPoint at(t->Width() / 2, 5);
        pupil::Press(t, at);
        pupil::Release(t, at);
    }
};

struct CursorCase {
    const char* what;
    std::vector<Qt::Key> keys;
    int nm;  // the wavelength the mouse sets for comparison
};

class CursorKeys : public ::testing::TestWithParam<CursorCase> {};

TEST_P(CursorKeys, MoveTheCursorAsTheSameDragDoes) {
    const CursorCase& c = GetParam();
    ErrorBoxRecorder rec;
    Shown byKeys, byMouse;
    {
        auto f = OpenStand<TForm1>();
        f->Img_vizir->setFocus(Qt::TabFocusReason);
        for (Qt::Key k : c.keys) Keys(f.get(), {k});
        byKeys = ShownBy(*f);
    }
    {
        auto f = OpenStand<TForm1>();
        MouseGestures{*f}.CursorTo(kBarLeft + c.nm - kShortestWave);
        byMouse = ShownBy(*f);
    }
    EXPECT_EQ(byKeys.readOuts.first(), QString::number(c.nm));
    EXPECT_EQ(byKeys.readOuts, byMouse.readOuts);
    EXPECT_EQ(byKeys.cursorLeft, byMouse.cursorLeft);
    EXPECT_EQ(byKeys.targets, byMouse.targets);
    EXPECT_TRUE(byKeys.scene == byMouse.scene) << "the scene differs from the mouse's";
    EXPECT_TRUE(byKeys.strip == byMouse.strip) << "the envelope differs from the mouse's";
    EXPECT_TRUE(rec.texts.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Keys, CursorKeys,
    ::testing::Values(
        CursorCase{"Right one nanometre", {Qt::Key_Right}, 381},
        CursorCase{"Left at the short end stays", {Qt::Key_Left}, 380},
        CursorCase{"PgUp ten nanometres twice", {Qt::Key_PageUp, Qt::Key_PageUp}, 400},
        CursorCase{
            "PgDn after PgUp and Right", {Qt::Key_PageUp, Qt::Key_Right, Qt::Key_PageDown}, 381},
        CursorCase{"PgDn stops at the short end", {Qt::Key_Right, Qt::Key_PageDown}, 380},
        CursorCase{"End the long end", {Qt::Key_End}, 760},
        CursorCase{"End then Left", {Qt::Key_End, Qt::Key_Left}, 759},
        CursorCase{"PgUp stops at the long end", {Qt::Key_End, Qt::Key_Left, Qt::Key_PageUp}, 760},
        CursorCase{"Home after End", {Qt::Key_End, Qt::Key_Home}, 380},
        CursorCase{"yellow 580 from Home",
                   {Qt::Key_Home,   Qt::Key_PageUp, Qt::Key_PageUp, Qt::Key_PageUp, Qt::Key_PageUp,
                    Qt::Key_PageUp, Qt::Key_PageUp, Qt::Key_PageUp, Qt::Key_PageUp, Qt::Key_PageUp,
                    Qt::Key_PageUp, Qt::Key_PageUp, Qt::Key_PageUp, Qt::Key_PageUp, Qt::Key_PageUp,
                    Qt::Key_PageUp, Qt::Key_PageUp, Qt::Key_PageUp, Qt::Key_PageUp, Qt::Key_PageUp,
                    Qt::Key_PageUp},
                   580}),
    NameFromWhat());

// A key on the cursor leaves a drag of the mouse that is under way as it was.
TEST(SpectrolabKeys, KeyOnTheCursorKeepsTheMouseDragGoing) {
    ErrorBoxRecorder rec;
    auto f = OpenStand<TForm1>();
    f->Img_vizir->setFocus(Qt::TabFocusReason);
    const QPoint grab(2, 8);
    pupil::Press(f->Img_vizir, grab);
    Keys(f.get(), {Qt::Key_PageUp});
    EXPECT_TRUE(f->vizir_drag);
    EXPECT_EQ(f->drag_x, 2);
    pupil::Move(f->Img_vizir, grab + QPoint(5, 0));
    // The cursor has moved under the pointer: it is let go where the pointer is.
    pupil::Release(f->Img_vizir, grab);
    EXPECT_EQ(f->Ed_mkm->Text(), QStringLiteral("395"));
}

TEST(SpectrolabKeys, UpAndDownOnTheSpinButtonStepDAsItsHalvesDo) {
    ErrorBoxRecorder rec;
    const struct {
        const char* what;
        std::vector<Qt::Key> keys;
        std::vector<bool> clicks;  // true: upper half
    } cases[] = {
        {"Up once", {Qt::Key_Up}, {true}},
        {"Up three times, Down once",
         {Qt::Key_Up, Qt::Key_Up, Qt::Key_Up, Qt::Key_Down},
         {true, true, true, false}},
        {"Down at 1,0 holds d", {Qt::Key_Down}, {false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Shown byKeys, byMouse;
        double dKeys = 0, dMouse = 0;
        {
            auto f = OpenStand<TForm1>();
            Keys(f.get(), {Qt::Key_End});  // a scene with several maxima
            f->SpinButton1->setFocus(Qt::TabFocusReason);
            for (Qt::Key k : c.keys) Keys(f.get(), {k});
            byKeys = ShownBy(*f);
            dKeys = f->grating_d;
        }
        {
            auto f = OpenStand<TForm1>();
            MouseGestures g{*f};
            for (bool up : c.clicks) g.Spin(up);
            byMouse = ShownBy(*f);
            dMouse = f->grating_d;
        }
        EXPECT_EQ(dKeys, dMouse);
        EXPECT_EQ(byKeys.readOuts, byMouse.readOuts);
        EXPECT_TRUE(byKeys.scene == byMouse.scene);
    }
}

// At 380 nm and d = 1,0 the maxima of orders -2..2 lie on the scale, 3 and beyond do not.
TEST(SpectrolabKeys, LeftRightPlusMinusChooseTheNeighbouringDrawnMaximum) {
    ErrorBoxRecorder rec;
    const struct {
        const char* what;
        std::vector<Qt::Key> keys;
        std::int32_t order;
    } cases[] = {
        {"Right: order 2", {Qt::Key_Right}, 2},
        {"Right twice: order 3 is off the scale, 2 stays", {Qt::Key_Right, Qt::Key_Right}, 2},
        {"Left: order 0", {Qt::Key_Left}, 0},
        {"Left four times: down to -2 and no further",
         {Qt::Key_Left, Qt::Key_Left, Qt::Key_Left, Qt::Key_Left},
         -2},
        {"minus then plus plus", {Qt::Key_Minus, Qt::Key_Plus, Qt::Key_Plus}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Shown byKeys, byMouse;
        QWidget* focused = nullptr;
        TImage* target = nullptr;
        std::vector<TImage*> stops;
        {
            auto f = OpenStand<TForm1>();
            f->TargetUp[1]->setFocus(Qt::TabFocusReason);
            for (Qt::Key k : c.keys) Keys(f.get(), {k});
            byKeys = ShownBy(*f);
            focused = QApplication::focusWidget();
            target = c.order >= 0 ? f->TargetUp[c.order] : f->TargetDown[-c.order];
            for (int m = 0; m <= kHighestOrder; ++m)
                for (TImage* t : {f->TargetUp[m], f->TargetDown[m]})
                    if ((t->focusPolicy() & Qt::TabFocus) &&
                        std::find(stops.begin(), stops.end(), t) == stops.end())
                        stops.push_back(t);
            EXPECT_EQ(focused, target) << "the focus follows the chosen maximum";
            EXPECT_EQ(stops, std::vector<TImage*>{target}) << "one Tab stop, the chosen maximum";
        }
        {
            auto f = OpenStand<TForm1>();
            MouseGestures{*f}.Maximum(c.order);
            byMouse = ShownBy(*f);
        }
        EXPECT_EQ(byKeys.order, c.order);
        EXPECT_EQ(byKeys.readOuts, byMouse.readOuts);
        EXPECT_EQ(byKeys.targets, byMouse.targets);
        EXPECT_TRUE(byKeys.scene == byMouse.scene);
    }
}

// The stop of the maxima goes with the choice when a click of the mouse makes it, or when a
// larger d pushes the chosen maximum off the scale and the order falls back to 1.
TEST(SpectrolabKeys, TheMaximaStopFollowsAChoiceMadeOtherwise) {
    ErrorBoxRecorder rec;
    auto f = OpenStand<TForm1>();
    MouseGestures g{*f};
    g.Maximum(-2);
    EXPECT_EQ(f->TargetDown[2]->focusPolicy(), Qt::TabFocus);
    EXPECT_EQ(f->TargetUp[1]->focusPolicy(), Qt::NoFocus);
}

// Tab from the first focus walks the page buttons, then the experiment page as it reads: the
// chosen maximum on the scene, then the controls frame line by line, left to right.
TEST(SpectrolabKeys, TabWalksThePageAsItReads) {
    ErrorBoxRecorder rec;
    auto f = OpenStand<TForm1>();
    f->Button1->setFocus(Qt::TabFocusReason);
    const std::vector<QWidget*> expected = {f->Button1, f->Button2,     f->Button3, f->Button4,
                                            f->Button5, f->TargetUp[1], f->Ed_d,    f->SpinButton1,
                                            f->Ed_mkm,  f->Img_vizir,   f->Ed_ym,   f->Ed_k,
                                            f->Edit5,   f->Button6,     f->Button1};
    std::vector<QWidget*> seen = {QApplication::focusWidget()};
    for (size_t i = 1; i < expected.size(); ++i) {
        Keys(f.get(), {Qt::Key_Tab});
        seen.push_back(QApplication::focusWidget());
    }
    EXPECT_EQ(seen, expected);
    // Backtab walks back.
    Keys(f.get(), {Qt::Key_Backtab});
    EXPECT_EQ(QApplication::focusWidget(), f->Button6);
}

}  // namespace
}  // namespace spectrolab
