// The grating stand with the real modal error box and the mouse as the window delivers it: a
// box that opens while the pupil holds a button ends the hold, only one box opens, and the
// stand is usable after OK. Also the quick tap on an arrow, which must step exactly once.
#include <gtest/gtest.h>

#include <QTest>

#include "shell/base/convert.h"
#include "stand_fixture.h"
#include "test_support.h"

namespace spectrolab {
namespace {

class SpectrolabModalBox : public SpectrolabStandTest {
protected:
    void SetUp() override {
        SpectrolabStandTest::SetUp();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }
    const QPoint spinUp{10, 6};
    const QPoint onArrow{8, 12};
};

// Typed letters in the wavelength read-out make the spin button's first repeat fail: one box,
// the repeat stops, d stepped once, and after OK the stand works with no box.
TEST_F(SpectrolabModalBox, HeldSpinButtonOverABadWavelengthShowsOneBox) {
    Retype(form->Ed_mkm, "abc");
    TSpinButton* spin = form->SpinButton1;
    {
        RealErrorBoxes boxes;
        boxes.whileOpen = [&] {
            QTest::qWait(100);
            pupil::Release(spin, spinUp);  // let go while the box is open (at about 0.8 s)
        };
        boxes.stopRunaway = [&] { spin->RepeatTimer().stop(); };
        pupil::Press(spin, spinUp);
        QTest::qWait(800);
        QTest::qWait(500);  // nothing more may come
        EXPECT_EQ(boxes.texts, QStringList({"'abc' is not a valid integer value."}));
        EXPECT_EQ(boxes.captions, QStringList({Application().Title}));
    }
    EXPECT_FALSE(spin->RepeatTimer().isActive());
    EXPECT_EQ(form->Ed_d->Text(), "1,1") << "d stepped once, by the repeat that failed";
    EXPECT_EQ(form->grating_d, GratingStepUp(1.0));

    // Moving over the spin button without a button changes nothing.
    for (int y : {4, 10, 20}) pupil::Move(spin, QPoint(10, y));
    QTest::qWait(250);
    EXPECT_EQ(form->Ed_d->Text(), "1,1");

    // After OK: an arrow click repairs the read-out, a spin click steps d, and no box opens
    // (the fixture's default box handler fails the test on any box).
    pupil::Press(form->Img_dl_up, onArrow);
    pupil::Release(form->Img_dl_up, onArrow);
    EXPECT_EQ(form->Ed_mkm->Text(), "381");
    pupil::Press(spin, spinUp);
    pupil::Release(spin, spinUp);
    EXPECT_EQ(form->Ed_d->Text(), "1,2");
}

// An error box that opens while an arrow is held ends the hold at once: the repeat stops, the
// arrow shows its normal picture again, and the cursor stays where it was.
TEST_F(SpectrolabModalBox, BoxOpeningWhileAnArrowIsHeldEndsItsRepeat) {
    struct Case {
        const char* what;
        bool right;
    } cases[] = {{"right arrow", true}, {"left arrow", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetWavelength(500);
        TImage* arrow = c.right ? form->Img_dl_up : form->Img_dl_dn;
        TImage* normal = c.right ? form->Img_dlup : form->Img_dldn;
        TTimer* timer = c.right ? form->Timer_r : form->Timer_l;
        int stepsAtBox = 0;
        {
            RealErrorBoxes boxes;
            boxes.whileOpen = [&] {
                stepsAtBox = form->wave_shift;
                EXPECT_FALSE(timer->Enabled()) << "the repeat stops when the box opens";
                QTest::qWait(100);
                pupil::Release(arrow, onArrow);
            };
            boxes.stopRunaway = [&] { timer->SetEnabled(false); };
            // An error from elsewhere while the pupil holds the arrow.
            QTimer::singleShot(450, [] {
                Dispatch([] {
                    throw EConvertError(QStringLiteral("'?' is not a valid integer value"));
                });
            });
            pupil::Press(arrow, onArrow);
            QTest::qWait(700);
            EXPECT_EQ(boxes.texts.size(), 1);
        }
        EXPECT_FALSE(timer->Enabled());
        EXPECT_EQ(form->arrow_stop, 0);
        EXPECT_EQ(arrow->Picture()->Pixels(), normal->Picture()->Pixels());
        EXPECT_EQ(form->wave_shift, stepsAtBox) << "no step behind or after the box";
        const int after = form->wave_shift;
        for (int x : {2, 8, 14}) pupil::Move(arrow, QPoint(x, 12));
        QTest::qWait(300);
        EXPECT_EQ(form->wave_shift, after);
        EXPECT_EQ(form->Ed_mkm->Text(), IntToStr(after + 380));
    }
}

// A tap delivers press and release together; the press handler's own message processing then
// meets the release. One tap is one step of 1 nm and leaves no repeat running; a held press
// still repeats.
TEST_F(SpectrolabModalBox, TapStepsOnceAndAHoldStillRepeats) {
    struct Case {
        const char* what;
        bool right;
        int step;
    } cases[] = {{"right arrow", true, +1}, {"left arrow", false, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetWavelength(500);
        TImage* arrow = c.right ? form->Img_dl_up : form->Img_dl_dn;
        TImage* normal = c.right ? form->Img_dlup : form->Img_dldn;
        TTimer* timer = c.right ? form->Timer_r : form->Timer_l;

        // Both events queued before either is handled, as a touchpad's tap-to-click gives them.
        for (auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            const Qt::MouseButtons buttons =
                type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
            auto* e = new QMouseEvent(type, QPointF(onArrow), arrow->mapToGlobal(QPointF(onArrow)),
                                      Qt::LeftButton, buttons, Qt::NoModifier);
            QCoreApplication::postEvent(arrow, e);
        }
        QCoreApplication::sendPostedEvents(arrow);
        EXPECT_EQ(form->wave_shift, 120 + c.step) << "one tap, one step";
        EXPECT_FALSE(timer->Enabled());
        EXPECT_EQ(arrow->Picture()->Pixels(), normal->Picture()->Pixels());
        QTest::qWait(450);
        EXPECT_EQ(form->wave_shift, 120 + c.step) << "no repeat after the tap";
        EXPECT_EQ(form->arrow_stop, 0);

        // A real hold: about 200 ms to the first tick, then one step every 100 ms.
        pupil::Press(arrow, onArrow);
        QTest::qWait(650);
        pupil::Release(arrow, onArrow);
        EXPECT_GE((form->wave_shift - 120 - c.step) * c.step, 3) << "the hold repeated";
        EXPECT_FALSE(timer->Enabled());
        const int held = form->wave_shift;
        QTest::qWait(300);
        EXPECT_EQ(form->wave_shift, held);
    }
}

}  // namespace
}  // namespace spectrolab
