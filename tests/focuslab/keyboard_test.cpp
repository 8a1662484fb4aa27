// The lens stand by keyboard: real key presses on the real window drive the knob, the ruler
// and the lens selector, and leave the scene and the read-outs exactly as the same setting made
// with the mouse leaves them. Tab walks the page as it reads.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <memory>
#include <vector>

#include "focuslab/mainUnit.h"
#include "focuslab/ruler.h"
#include "shell/raster/canvas.h"
#include "test_support.h"

namespace focuslab {
namespace {

struct Shown {
    QImage scene;
    QStringList readOuts;
    int knobLeft = 0;
    std::int32_t obj_dist = 0;
    bool operator==(const Shown&) const = default;
};

Shown ShownBy(TForm1& f) {
    return {f.Img_osn->Canvas()->Raster().copy(),
            {f.Ed_d->Text(), f.Ed_num_l->Text(), f.Ed_otv_f->Text(), f.Ed_otv_o->Text()},
            f.Img_polz->Left(),
            f.obj_dist};
}

void Keys(QWidget* window, const std::vector<Qt::Key>& keys, Qt::KeyboardModifiers m = {}) {
    for (Qt::Key k : keys) QTest::keyClick(window->windowHandle(), k, m);
}

// The mouse drags the knob past `left` by a few pixels and back to it, so that the drag moves
// (and redraws) also when `left` is where the knob stands.
void DragKnobTo(TForm1& f, int left) {
    const QPoint grab(5, 7);
    pupil::Press(f.Img_polz, grab);
    pupil::Move(f.Img_polz, grab + QPoint(left - 3 - f.Img_polz->Left(), 0));
    pupil::Move(f.Img_polz, grab + QPoint(left - f.Img_polz->Left(), 0));
    pupil::Release(f.Img_polz, grab);
}

TEST(FocuslabKeys, KnobKeysMoveTheKnobAsTheSameDragDoes) {
    ErrorBoxRecorder rec;
    const struct {
        const char* what;
        std::vector<Qt::Key> keys;
        int left;  // where the mouse drags the knob for comparison
    } cases[] = {
        {"Right one pixel nearer", {Qt::Key_Right}, kKnobFarLeft + 1},
        {"Left at the far end stays", {Qt::Key_Left}, kKnobFarLeft},
        {"PgDn one centimetre nearer, twice",
         {Qt::Key_PageDown, Qt::Key_PageDown},
         kKnobFarLeft + 80},
        {"PgUp back after PgDn and Right",
         {Qt::Key_PageDown, Qt::Key_Right, Qt::Key_PageUp},
         kKnobFarLeft + 1},
        {"End the near end", {Qt::Key_End}, kKnobNearLeft},
        {"End then Left", {Qt::Key_End, Qt::Key_Left}, kKnobNearLeft - 1},
        {"PgDn stops at the near end",
         {Qt::Key_End, Qt::Key_Left, Qt::Key_PageDown},
         kKnobNearLeft},
        {"Home after End", {Qt::Key_End, Qt::Key_Home}, kKnobFarLeft},
        {"8 cm: seven PgDn... from End",
         {Qt::Key_End, Qt::Key_PageUp, Qt::Key_PageUp, Qt::Key_PageUp, Qt::Key_PageUp,
          Qt::Key_PageUp, Qt::Key_PageUp, Qt::Key_PageUp},
         kKnobNearLeft - 280},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Shown byKeys, byMouse;
        {
            auto f = OpenStand<TForm1>();
            f->Img_polz->setFocus(Qt::TabFocusReason);
            Keys(f.get(), c.keys);
            byKeys = ShownBy(*f);
        }
        {
            auto f = OpenStand<TForm1>();
            DragKnobTo(*f, c.left);
            byMouse = ShownBy(*f);
        }
        EXPECT_EQ(byKeys.knobLeft, c.left);
        EXPECT_EQ(byKeys.obj_dist, byMouse.obj_dist);
        EXPECT_EQ(byKeys.readOuts, byMouse.readOuts);
        EXPECT_TRUE(byKeys.scene == byMouse.scene) << "the scene differs from the mouse's";
    }
    EXPECT_TRUE(rec.texts.isEmpty());
}

// The ruler moves a pixel per arrow key, ten with Shift, where the drag would put it, and no
// key takes it past a limit of its drag (where the drag would jump back or stop).
TEST(FocuslabKeys, ArrowKeysMoveTheRulerWithinItsLimits) {
    ErrorBoxRecorder rec;
    const struct {
        const char* what;
        QPoint from;  // where the mouse put it first
        Qt::Key key;
        bool shift;
        QPoint to;
    } cases[] = {
        {"Right one", {537, 35}, Qt::Key_Right, false, {538, 35}},
        {"Left ten", {537, 35}, Qt::Key_Left, true, {527, 35}},
        {"Up one", {537, 35}, Qt::Key_Up, false, {537, 34}},
        {"Down ten", {537, 35}, Qt::Key_Down, true, {537, 45}},
        {"Up at the top limit stays", {537, -30}, Qt::Key_Up, false, {537, -30}},
        {"Shift Up near the top limit stops at it", {537, -25}, Qt::Key_Up, true, {537, -30}},
        {"Shift Down near the bottom limit stops at it",
         {537, 485},
         Qt::Key_Down,
         true,
         {537, 488}},
        {"Right at the right limit stays", {970, 35}, Qt::Key_Right, false, {970, 35}},
        {"Shift Left near the left limit stops before it",
         {-295, 35},
         Qt::Key_Left,
         true,
         {-300, 35}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto f = OpenStand<TForm1>();
        TImage* r = f->Img_linej;
        const QPoint grab(10, 10);
        pupil::Press(r, grab);
        pupil::Move(r, grab + c.from - r->pos());
        pupil::Release(r, grab + c.from - r->pos());
        ASSERT_EQ(r->pos(), c.from);
        const QImage scene = f->Img_osn->Canvas()->Raster().copy();
        r->setFocus(Qt::TabFocusReason);
        Keys(f.get(), {c.key}, c.shift ? Qt::ShiftModifier : Qt::NoModifier);
        EXPECT_EQ(r->pos(), c.to);
        EXPECT_FALSE(f->ruler_drag);
        EXPECT_TRUE(f->Img_osn->Canvas()->Raster() == scene) << "the ruler redraws no scene";
    }
}

TEST(FocuslabKeys, UpAndDownInTheLensFieldChooseTheLensAsItsArrowsDo) {
    ErrorBoxRecorder rec;
    Shown byKeys, byMouse;
    {
        auto f = OpenStand<TForm1>();
        f->Ed_num_l->setFocus(Qt::TabFocusReason);
        Keys(f.get(), {Qt::Key_Up, Qt::Key_Up, Qt::Key_Up, Qt::Key_Down});
        byKeys = ShownBy(*f);
    }
    {
        auto f = OpenStand<TForm1>();
        const QPoint up(f->UpDown1->width() / 2, 3);
        QTest::mouseClick(f->UpDown1, Qt::LeftButton, {}, up);
        byMouse = ShownBy(*f);
    }
    EXPECT_EQ(byKeys.readOuts.at(1), QStringLiteral("2"));
    EXPECT_EQ(byKeys.readOuts, byMouse.readOuts);
    EXPECT_TRUE(byKeys.scene == byMouse.scene);
}

TEST(FocuslabKeys, TabWalksThePageAsItReads) {
    ErrorBoxRecorder rec;
    auto f = OpenStand<TForm1>();
    f->Button1->setFocus(Qt::TabFocusReason);
    const std::vector<QWidget*> expected = {
        f->Button1,  f->Button2,  f->Button3, f->Button4, f->Button5, f->Img_linej, f->Ed_d,
        f->Img_polz, f->Ed_num_l, f->Ed_f,    f->Ed_o,    f->Button6, f->Button1};
    std::vector<QWidget*> seen = {QApplication::focusWidget()};
    for (size_t i = 1; i < expected.size(); ++i) {
        Keys(f.get(), {Qt::Key_Tab});
        seen.push_back(QApplication::focusWidget());
    }
    EXPECT_EQ(seen, expected);
    // Once checked, the answers shown join the walk after the button.
    f->Button6Click();
    f->Button6->setFocus(Qt::TabFocusReason);
    Keys(f.get(), {Qt::Key_Tab});
    EXPECT_EQ(QApplication::focusWidget(), f->Ed_otv_f);
    Keys(f.get(), {Qt::Key_Tab});
    EXPECT_EQ(QApplication::focusWidget(), f->Ed_otv_o);
}

}  // namespace
}  // namespace focuslab
