// The lens stand with the real modal error box and the mouse as the window delivers it: a knob
// drag that runs into the error box ends with the box, and after OK the knob only moves when
// the pupil drags it again.
#include <gtest/gtest.h>

#include <QTest>

#include "stand_fixture.h"
#include "test_support.h"

namespace focuslab {
namespace {

class LensModalBox : public FocuslabStandTest {
protected:
    void SetUp() override {
        form.show();
        form.Button2Click();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    }
    const QPoint grab{5, 7};
};

// Letters after the lens number make the drag's redraw fail. One box; the pupil lets go while
// it is open and presses OK. Afterwards plain moves over the knob, with the field repaired or
// not, move nothing and open no box.
TEST_F(LensModalBox, KnobDragIntoTheErrorBoxEndsTheDrag) {
    struct Case {
        const char* what;
        const char* afterOk;  // what the pupil leaves in Ed_num_l after OK
    } cases[] = {{"lens number retyped", "1"}, {"letters left in the field", "1abc"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DragKnobTo(170);
        form.Ed_num_l->setFocus();
        form.Ed_num_l->end(false);
        QTest::keyClicks(form.Ed_num_l, "abc");
        ASSERT_EQ(form.Ed_num_l->Text(), "1abc");
        TImage* knob = form.Img_polz;
        {
            RealErrorBoxes boxes;
            boxes.whileOpen = [&] {
                QTest::qWait(50);
                pupil::Release(knob, grab + QPoint(20, 0));
            };
            pupil::Press(knob, grab);
            pupil::Move(knob, grab + QPoint(20, 0));
            QTest::qWait(100);
            EXPECT_EQ(boxes.texts, QStringList({"'1abc' is not a valid integer value."}));
        }
        EXPECT_FALSE(form.polz_drag) << "the knob's release handler ran after the box";
        EXPECT_EQ(form.Img_polz->Left(), 190) << "the move's steps before the redraw stay";
        EXPECT_EQ(form.Ed_d->Text(), "6,50");

        Retype(form.Ed_num_l, c.afterOk);
        const QImage scene = Scene()->Raster().copy();
        {
            // Any box now would be a second box for one pupil action.
            RealErrorBoxes boxes(50);
            for (int x : {5, 9, 1, -20, 40}) pupil::Move(knob, QPoint(x, 7));
            QTest::qWait(150);
            EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(" | ").toStdString();
        }
        EXPECT_EQ(form.Img_polz->Left(), 190);
        EXPECT_EQ(form.Ed_d->Text(), "6,50");
        EXPECT_EQ(Scene()->Raster(), scene);
        Retype(form.Ed_num_l, "1");
    }
    // And the knob still drags as before.
    DragKnobTo(250);
    EXPECT_EQ(form.Ed_d->Text(), "5,00");
}

}  // namespace
}  // namespace focuslab
