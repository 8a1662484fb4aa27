// The lens stand's controls driven with real mouse and key events: the slider knob and the
// ruler with their clamps, the lens selector, the answer check and the key filters of the
// answer fields, and a lens number that is no integer.
#include <gtest/gtest.h>

#include <QImage>
#include <QMouseEvent>
#include <algorithm>
#include <limits>

#include "stand_fixture.h"
#include "test_support.h"

namespace focuslab {
namespace {

using lab_test::PrintTo;
using FocuslabControls = FocuslabStandTest;

TEST_F(FocuslabControls, StartsWithLensOneTheKnobLeftAndTheDesignDistanceText) {
    EXPECT_EQ(form.Ed_num_l->Text(), "1");
    EXPECT_EQ(form.Ed_d->Text(), "10,0");
    EXPECT_EQ(form.Img_polz->Left(), kKnobFarLeft);
    EXPECT_EQ(form.obj_dist, 400);
    EXPECT_EQ(form.focus_cm, 3);
    EXPECT_EQ(form.focus_px, 120);
    EXPECT_EQ(form.Ed_otv_f->Text(), "3");
    EXPECT_EQ(form.Ed_otv_o->Text(), "33,33");
    EXPECT_FALSE(form.Ed_otv_f->Visible());
    EXPECT_FALSE(form.Ed_otv_o->Visible());
    EXPECT_FALSE(form.Lbl_otv->Visible());
    EXPECT_EQ(form.Button6->Caption(), "Проверить");
}

struct KnobCase {
    const char* what;
    int dx, dy;
    int left, obj_dist;
    const char* distance;
};

class KnobDrag : public FocuslabStandTest, public ::testing::WithParamInterface<KnobCase> {};

TEST_P(KnobDrag, ClampsToTheTrackAndSetsTheDistance) {
    const KnobCase& c = GetParam();
    DragKnobBy(c.dx, c.dy);
    EXPECT_EQ(form.Img_polz->Left(), c.left);
    EXPECT_EQ(form.obj_dist, c.obj_dist);
    EXPECT_EQ(form.Ed_d->Text(), QString::fromUtf8(c.distance));
    // The candle stands at the knob's Left; its flame point starts the horizontal ray.
    EXPECT_EQ(form.candle_x, c.left);
    EXPECT_EQ(ScenePixel(c.left + 1, 122), clYellow);
}

INSTANTIATE_TEST_SUITE_P(
    Moves, KnobDrag,
    ::testing::Values(KnobCase{"vertical only", 0, 40, kKnobFarLeft, 400, "10,00"},
                      KnobCase{"past the left end", -20, 0, kKnobFarLeft, 400, "10,00"},
                      KnobCase{"far past the left end", -100000, 0, kKnobFarLeft, 400, "10,00"},
                      KnobCase{"to 8 cm", 80, 0, 130, 320, "8,00"},
                      KnobCase{"to 9,05 cm", 38, 0, 88, 362, "9,05"},
                      KnobCase{"odd pixel, 8,725 cm", 51, 0, 101, 349, "8,73"},
                      KnobCase{"focal plane of lens 1", 280, 0, 330, 120, "3,00"},
                      KnobCase{"right end", 360, 0, kKnobNearLeft, 40, "1,00"},
                      KnobCase{"one past the right end", 361, 0, kKnobNearLeft, 40, "1,00"},
                      KnobCase{"far past the right end", 100000, 5, kKnobNearLeft, 40, "1,00"}),
    NameFromWhat());

TEST_F(FocuslabControls, KnobFollowsTheMouseAcrossMovesAndRedrawsEvenWhenStopped) {
    const QPoint grab(5, 7);
    QTest::mousePress(form.Img_polz, Qt::LeftButton, Qt::NoModifier, grab);
    QTest::mouseMove(form.Img_polz, grab + QPoint(100, 0));
    EXPECT_EQ(form.Img_polz->Left(), 150);
    // Events arrive relative to where the knob now stands.
    QTest::mouseMove(form.Img_polz, grab + QPoint(-20, 3));
    EXPECT_EQ(form.Img_polz->Left(), 130);
    EXPECT_EQ(form.Ed_d->Text(), "8,00");
    QTest::mouseMove(form.Img_polz, grab + QPoint(1000, 0));
    EXPECT_EQ(form.Img_polz->Left(), kKnobNearLeft);
    // A lens typed without a redraw is picked up by the next move, though the knob is stuck.
    Retype(form.Ed_num_l, "2");
    EXPECT_EQ(form.Ed_otv_f->Text(), "3");
    QTest::mouseMove(form.Img_polz, grab + QPoint(50, 0));
    EXPECT_EQ(form.Img_polz->Left(), kKnobNearLeft);
    EXPECT_EQ(form.Ed_otv_f->Text(), "4");
    EXPECT_EQ(form.Ed_otv_o->Text(), "25,00");
    QTest::mouseRelease(form.Img_polz, Qt::LeftButton, Qt::NoModifier, grab);
    EXPECT_FALSE(form.polz_drag);
}

TEST_F(FocuslabControls, KnobIgnoresHoverMovesAfterTheRelease) {
    DragKnobBy(80);
    ASSERT_EQ(form.Img_polz->Left(), 130);
    const QPointF at(3, 7);
    QMouseEvent hover(QEvent::MouseMove, at, form.Img_polz->mapToGlobal(at), Qt::NoButton,
                      Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(form.Img_polz, &hover);
    EXPECT_EQ(form.Img_polz->Left(), 130);
    EXPECT_EQ(form.obj_dist, 320);
}

TEST_F(FocuslabControls, AnyMouseButtonStartsAKnobDrag) {
    DragKnobBy(3, 0, Qt::RightButton);
    EXPECT_EQ(form.Img_polz->Left(), 53);
    EXPECT_FALSE(form.polz_drag);
}

struct RulerCase {
    const char* what;
    int dx, dy;
    int left, top;
};

class RulerDrag : public FocuslabStandTest, public ::testing::WithParamInterface<RulerCase> {};

TEST_P(RulerDrag, FollowsTheMouseAndJumpsBackPastItsLimits) {
    const RulerCase& c = GetParam();
    ASSERT_EQ(form.Img_linej->Left(), 537);
    ASSERT_EQ(form.Img_linej->Top(), 35);
    const QImage before = Scene()->Raster().copy();
    const QPoint grab(100, 20);
    QTest::mousePress(form.Img_linej, Qt::LeftButton, Qt::NoModifier, grab);
    QTest::mouseMove(form.Img_linej, grab + QPoint(c.dx, c.dy));
    EXPECT_EQ(form.Img_linej->Left(), c.left);
    EXPECT_EQ(form.Img_linej->Top(), c.top);
    QTest::mouseRelease(form.Img_linej, Qt::LeftButton, Qt::NoModifier, grab);
    EXPECT_FALSE(form.ruler_drag);
    // The ruler is a picture of its own over the scene: nothing is redrawn.
    EXPECT_EQ(Scene()->Raster(), before);
}

INSTANTIATE_TEST_SUITE_P(Moves, RulerDrag,
                         ::testing::Values(RulerCase{"small move", 13, -5, 550, 30},
                                           RulerCase{"top -30 kept", 0, -65, 537, -30},
                                           RulerCase{"top -31 jumps to 0", 0, -66, 537, 0},
                                           RulerCase{"top 488 kept", 0, 453, 537, 488},
                                           RulerCase{"top 489 jumps to 420", 0, 454, 537, 420},
                                           RulerCase{"top 490 jumps to 420", 0, 455, 537, 420},
                                           RulerCase{"left -300 kept", -837, 0, -300, 35},
                                           RulerCase{"left -301 stops at -300", -838, 0, -300, 35},
                                           RulerCase{"far left stops at -300", -100000, 0, -300,
                                                     35},
                                           RulerCase{"left 970 kept", 433, 0, 970, 35},
                                           RulerCase{"left 971 jumps to 900", 434, 0, 900, 35},
                                           RulerCase{"both limits at once", 434, -66, 900, 0},
                                           RulerCase{"far down-right", 100000, 100000, 900, 420}),
                         NameFromWhat());

// The stand on the screen, the mouse going through the window as the platform delivers it, so
// that a press lands on whatever the pupil sees at that point.
class RulerOnScreen : public FocuslabStandTest {
protected:
    void SetUp() override {
        form.show();
        form.Button2Click();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    }
    // Press at one point of the scene frame, move to another and let go there.
    void DragInFrame(QPoint from, QPoint to) {
        pupil::Press(form.GroupBox3, from);
        pupil::Move(form.GroupBox3, to);
        pupil::Release(form.GroupBox3, to);
    }
    bool RulerAt(QPoint inFrame) {
        return form.childAt(form.GroupBox3->mapTo(&form, inFrame)) == form.Img_linej;
    }
};

// Let go where nothing of it would be left inside its frame, the ruler comes back as it does
// beyond that limit; with its top row left inside it stays. Either way the pupil finds it at
// the frame's lowest row, grabs it there and drags it back up.
TEST_F(RulerOnScreen, RulerLetGoLowCanBeGrabbedAgain) {
    struct Case {
        const char* what;
        int letGoTop;  // where the pointer less the grab point would put it
        int top;
    } cases[] = {{"nothing left inside: comes back", 489, 420},
                 {"its top row left inside: stays", 488, 488}};
    TImage* ruler = form.Img_linej;
    const int lowestRow = form.GroupBox3->height() - 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DragInFrame(ruler->pos() + QPoint(100, 12), QPoint(ruler->Left() + 100, 420 + 12));
        ASSERT_EQ(ruler->Top(), 420);
        // Grabbed 12 px below its top, let go lower (at client y 509 for Top 489).
        DragInFrame(ruler->pos() + QPoint(100, 12), QPoint(ruler->Left() + 100, c.letGoTop + 12));
        EXPECT_EQ(ruler->Top(), c.top);
        EXPECT_FALSE(form.ruler_drag);

        const QPoint grab(ruler->Left() + 100, std::min(ruler->Top(), lowestRow));
        EXPECT_TRUE(RulerAt(grab)) << "a press there lands on the ruler";
        DragInFrame(grab, QPoint(grab.x(), 100));
        EXPECT_EQ(ruler->Top(), 100) << "a second drag brings it back";
    }
}

TEST_F(FocuslabControls, RulerMovesOnlyWhileHeld) {
    const QPoint grab(100, 20);
    QTest::mousePress(form.Img_linej, Qt::RightButton, Qt::NoModifier, grab);
    QTest::mouseMove(form.Img_linej, grab + QPoint(10, 4));
    EXPECT_EQ(form.Img_linej->Left(), 547);
    EXPECT_EQ(form.Img_linej->Top(), 39);
    QTest::mouseRelease(form.Img_linej, Qt::RightButton, Qt::NoModifier, grab);
    const QPointF at(50, 30);
    QMouseEvent hover(QEvent::MouseMove, at, form.Img_linej->mapToGlobal(at), Qt::NoButton,
                      Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(form.Img_linej, &hover);
    EXPECT_EQ(form.Img_linej->Left(), 547);
    EXPECT_EQ(form.Img_linej->Top(), 39);
}

TEST_F(FocuslabControls, LensSelectorRedrawsOnlyWhenThePositionChanges) {
    ClickArrow(true);
    EXPECT_EQ(form.Ed_num_l->Text(), "2");
    EXPECT_EQ(form.Ed_otv_f->Text(), "4");
    EXPECT_EQ(form.Ed_otv_o->Text(), "25,00");
    ClickArrow(true);
    EXPECT_EQ(form.Ed_otv_f->Text(), "5");
    EXPECT_EQ(form.Ed_otv_o->Text(), "20,00");
    // The up-down steps from the number typed into its buddy: "1" typed at position 3, up
    // gives lens 2.
    Retype(form.Ed_num_l, "1");
    ClickArrow(true);
    EXPECT_EQ(form.Ed_num_l->Text(), "2");
    EXPECT_EQ(form.Ed_otv_f->Text(), "4");
    // The answers never depend on the distance.
    DragKnobBy(123);
    EXPECT_EQ(form.Ed_otv_f->Text(), "4");
    EXPECT_EQ(form.Ed_otv_o->Text(), "25,00");
    // The arrow keys in the buddy field step from the typed number too.
    Retype(form.Ed_num_l, "3");
    QTest::keyClick(form.Ed_num_l, Qt::Key_Down);
    EXPECT_EQ(form.Ed_num_l->Text(), "2");
    EXPECT_EQ(form.Ed_otv_f->Text(), "4");
    // At the bottom end a typed "1" stays and no redraw picks it up.
    Retype(form.Ed_num_l, "1");
    ClickArrow(false);
    EXPECT_EQ(form.Ed_num_l->Text(), "1");
    EXPECT_EQ(form.Ed_otv_f->Text(), "4");
}

struct Entry {
    const char* what;
    const char* focal;
    const char* power;
    bool right;
};

class AnswerCheck : public FocuslabStandTest, public ::testing::WithParamInterface<Entry> {};

TEST_P(AnswerCheck, ComparesTheTextsExactlyAndResets) {
    const Entry& e = GetParam();
    QTest::keyClicks(form.Ed_f, QString::fromUtf8(e.focal));
    QTest::keyClicks(form.Ed_o, QString::fromUtf8(e.power));
    ASSERT_EQ(form.Ed_f->Text(), QString::fromUtf8(e.focal));
    ASSERT_EQ(form.Ed_o->Text(), QString::fromUtf8(e.power));

    QTest::mouseClick(form.Button6, Qt::LeftButton);
    EXPECT_EQ(form.Button6->Caption(), "Сброс");
    EXPECT_TRUE(form.Ed_otv_f->Visible());
    EXPECT_TRUE(form.Ed_otv_o->Visible());
    EXPECT_TRUE(form.Lbl_otv->Visible());
    EXPECT_EQ(form.Lbl_otv->Caption(), e.right ? "Верно !!!" : "Неверно !!!");
    EXPECT_EQ(form.Lbl_otv->FontColor(), e.right ? clGreen : clRed);

    QTest::mouseClick(form.Button6, Qt::LeftButton);
    EXPECT_EQ(form.Button6->Caption(), "Проверить");
    EXPECT_FALSE(form.Ed_otv_f->Visible());
    EXPECT_FALSE(form.Ed_otv_o->Visible());
    EXPECT_FALSE(form.Lbl_otv->Visible());
    EXPECT_EQ(form.Ed_f->Text(), "");
    EXPECT_EQ(form.Ed_o->Text(), "");
    EXPECT_EQ(form.Ed_otv_f->Text(), "3");
    EXPECT_EQ(form.Ed_otv_o->Text(), "33,33");
}

INSTANTIATE_TEST_SUITE_P(
    LensOne, AnswerCheck,
    ::testing::Values(Entry{"both right", "3", "33,33", true},
                      Entry{"focal length with decimals", "3,0", "33,33", false},
                      Entry{"focal length with a leading zero", "03", "33,33", false},
                      Entry{"focal length after a space", " 3", "33,33", false},
                      Entry{"power with a full stop", "3", "33.33", false},
                      Entry{"power with one decimal", "3", "33,3", false},
                      Entry{"power with three decimals", "3", "33,330", false},
                      Entry{"focal length before a space", "3 ", "33,33", false},
                      Entry{"power empty", "3", "", false},
                      Entry{"focal length empty", "", "33,33", false},
                      Entry{"both empty", "", "", false},
                      Entry{"answers of lens 2", "4", "25,00", false}),
    NameFromWhat());

TEST_F(FocuslabControls, VerdictStaysWhileRedrawsRewriteTheShownAnswers) {
    QTest::keyClicks(form.Ed_f, "3");
    QTest::keyClicks(form.Ed_o, "33,33");
    QTest::mouseClick(form.Button6, Qt::LeftButton);
    ASSERT_EQ(form.Lbl_otv->Caption(), "Верно !!!");
    ClickArrow(true);
    EXPECT_EQ(form.Ed_otv_f->Text(), "4");
    EXPECT_EQ(form.Ed_otv_o->Text(), "25,00");
    EXPECT_EQ(form.Lbl_otv->Caption(), "Верно !!!");
    EXPECT_EQ(form.Lbl_otv->FontColor(), clGreen);
}

TEST_F(FocuslabControls, TextTypedIntoAShownAnswerCountsUntilTheNextRedraw) {
    QTest::mouseClick(form.Button6, Qt::LeftButton);  // check with empty entries
    Retype(form.Ed_otv_f, "7");
    Retype(form.Ed_otv_o, "1.5");
    ASSERT_EQ(form.Ed_otv_o->Text(), "1,5");
    QTest::mouseClick(form.Button6, Qt::LeftButton);  // reset keeps the answer texts
    QTest::keyClicks(form.Ed_f, "7");
    QTest::keyClicks(form.Ed_o, "1,5");
    QTest::mouseClick(form.Button6, Qt::LeftButton);
    EXPECT_EQ(form.Lbl_otv->Caption(), "Верно !!!");
    // A redraw in between restores the lens's own answers.
    QTest::mouseClick(form.Button6, Qt::LeftButton);
    QTest::keyClicks(form.Ed_f, "7");
    QTest::keyClicks(form.Ed_o, "1,5");
    DragKnobBy(10);
    QTest::mouseClick(form.Button6, Qt::LeftButton);
    EXPECT_EQ(form.Lbl_otv->Caption(), "Неверно !!!");
}

struct Typing {
    const char* what;
    const char* before;
    const char* typed;
    const char* after;
};

class AnswerKeyFilter : public FocuslabStandTest, public ::testing::WithParamInterface<Typing> {};

TEST_P(AnswerKeyFilter, DigitsBackspaceAndOneComma) {
    const Typing& t = GetParam();
    QTest::mouseClick(form.Button6, Qt::LeftButton);  // shows the answer fields
    for (TEdit* field : {form.Ed_otv_f, form.Ed_otv_o}) {
        SCOPED_TRACE(field == form.Ed_otv_f ? "Ed_otv_f" : "Ed_otv_o");
        field->SetText(QString::fromUtf8(t.before));
        field->end(false);  // the pupil puts the caret behind the text
        QTest::keyClicks(field, QString::fromUtf8(t.typed));
        EXPECT_EQ(field->Text(), QString::fromUtf8(t.after));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Keys, AnswerKeyFilter,
    ::testing::Values(Typing{"full stop becomes a comma", "25", ".", "25,"},
                      Typing{"comma", "25", ",", "25,"},
                      Typing{"full stop after a comma dropped", "2,5", ".", "2,5"},
                      Typing{"second comma dropped", "2,5", ",", "2,5"},
                      Typing{"comma after a leading comma dropped", ",", "1,2", ",12"},
                      Typing{"only the first full stop kept", "", "1.2.3", "1,23"},
                      Typing{"every digit", "", "0123456789", "0123456789"},
                      Typing{"letters and signs dropped", "", "a-+ e9x", "9"},
                      Typing{"capital, space and punctuation dropped", "4", "A ;/", "4"}),
    NameFromWhat());

TEST_F(FocuslabControls, AnswerKeyFilterPassesBackspaceAndDiscardsControlCharacters) {
    QTest::mouseClick(form.Button6, Qt::LeftButton);
    for (TEdit* field : {form.Ed_otv_f, form.Ed_otv_o}) {
        SCOPED_TRACE(field == form.Ed_otv_f ? "Ed_otv_f" : "Ed_otv_o");
        field->SetText("25,5");
        field->end(false);  // the pupil puts the caret behind the text
        QTest::keyClick(field, Qt::Key_Backspace);
        EXPECT_EQ(field->Text(), "25,");
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClick(field, Qt::Key_Period);
        EXPECT_EQ(field->Text(), "25,");
        // Ctrl+X arrives as character 24 and is discarded: the selection is not cut.
        field->selectAll();
        QTest::keyClick(field, Qt::Key_X, Qt::ControlModifier);
        EXPECT_EQ(field->Text(), "25,");
    }
    // The pupil's own fields have no filter.
    QTest::keyClicks(form.Ed_f, "a.b");
    EXPECT_EQ(form.Ed_f->Text(), "a.b");
}

TEST_F(FocuslabControls, LensNumberThatIsNoIntegerStopsEachRedrawOnTheBlackField) {
    ErrorBoxRecorder box;
    Retype(form.Ed_num_l, "x");
    DragKnobBy(80);
    // The steps before the redraw took effect; the redraw stopped after the black fill.
    EXPECT_EQ(form.Img_polz->Left(), 130);
    EXPECT_EQ(form.obj_dist, 320);
    EXPECT_EQ(form.Ed_d->Text(), "8,00");
    ASSERT_EQ(box.texts.size(), 1);
    EXPECT_EQ(box.texts[0], "'x' is not a valid integer value.");
    QImage black(960, 433, QImage::Format_RGB32);
    black.fill(0xFF000000u);
    EXPECT_EQ(Scene()->Raster(), black);
    EXPECT_EQ(form.focus_cm, 3);
    EXPECT_EQ(form.focus_px, 120);
    EXPECT_EQ(form.Ed_otv_f->Text(), "3");
    EXPECT_EQ(form.Ed_otv_o->Text(), "33,33");

    // Every further redraw fails again while the field holds the text.
    DragKnobBy(0, 3);
    EXPECT_EQ(box.texts.size(), 2);

    Retype(form.Ed_num_l, "2");
    DragKnobBy(0, 3);
    EXPECT_EQ(box.texts.size(), 2);
    EXPECT_EQ(form.focus_cm, 4);
    EXPECT_EQ(form.focus_px, 160);
    EXPECT_EQ(form.Ed_otv_f->Text(), "4");
    EXPECT_EQ(form.Ed_otv_o->Text(), "25,00");
    // Lens 2 at 2F: the real image as large as the candle, 320 px behind the lens.
    EXPECT_EQ(form.img_height, 114);
    EXPECT_EQ(form.img_dist, 320);
    EXPECT_EQ(ScenePixel(300, 222), clWhite);  // the axis
    EXPECT_NE(ScenePixel(770, 300), clBlack);
}

// A lens number outside 1..3 keeps the focal length of the last lens drawn, and the scene is
// that lens's scene: the same lens width, image and rays, the same answers.
TEST_F(FocuslabControls, LensNumberOutsideOneToThreeKeepsTheLastLens) {
    ClickArrow(true);  // lens 2
    DragKnobBy(80);
    const QImage lensTwo = Scene()->Raster().copy();
    for (const char* typed : {"0", "4", "-1", "$1F", "2147483647", "-2147483648", "7"}) {
        SCOPED_TRACE(typed);
        Retype(form.Ed_num_l, typed);
        DragKnobBy(0, 2);
        EXPECT_EQ(form.focus_cm, 4);
        EXPECT_EQ(form.focus_px, 160);
        EXPECT_EQ(form.Ed_otv_f->Text(), "4");
        EXPECT_EQ(form.Ed_otv_o->Text(), "25,00");
        EXPECT_EQ(Scene()->Raster(), lensTwo);
    }
    // Out of the 32-bit range is no integer at all.
    ErrorBoxRecorder box;
    Retype(form.Ed_num_l, "2147483648");
    DragKnobBy(0, 2);
    EXPECT_EQ(box.texts.size(), 1);
}

}  // namespace
}  // namespace focuslab
