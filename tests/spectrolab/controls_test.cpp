// The grating stand's controls worked as a pupil works them: the cursor, the arrow buttons and
// their repeat, the spin button, the maximum targets, the answer field and the check.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyleHints>
#include <QTest>
#include <QTimer>
#include <vector>

#include "shell/base/convert.h"
#include "stand_fixture.h"

namespace spectrolab {
namespace {

using SpectrolabControls = SpectrolabStandTest;

// Marks the scene so that a test can tell whether a redraw followed.
void Scribble(TCanvas* scene) {
    scene->SetPixel(5, 5, clRed);
}
bool Redrawn(TCanvas* scene) {
    return scene->Pixel(5, 5) == clBlack;
}

TEST_F(SpectrolabControls, StandStartsReady) {
    EXPECT_EQ(form->Img_vizir->Left(), kBarLeft);
    EXPECT_EQ(form->Ed_mkm->Text(), "380");
    EXPECT_EQ(form->Ed_d->Text(), "1,0");
    EXPECT_EQ(form->Edit5->Text(), "");
    EXPECT_EQ(form->Lbl_otv->Caption(), "");
    EXPECT_EQ(form->Button6->Caption(), "Проверить");
    EXPECT_FALSE(form->Timer_l->Enabled());
    EXPECT_FALSE(form->Timer_r->Enabled());
}

TEST_F(SpectrolabControls, DraggedCursorFollowsThePointerWithinTheBar) {
    struct Case {
        int pointerLeft;  // where the cursor's Left would be without the bar's ends
        int left;
        const char* text;
    } cases[] = {{500, 500, "564"},       {2000, kBarRight, "760"},        {697, kBarRight, "760"},
                 {-500, kBarLeft, "380"}, {kBarLeft - 1, kBarLeft, "380"}, {525, 525, "589"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pointerLeft);
        Scribble(Scene());
        DragCursorToLeft(c.pointerLeft);
        EXPECT_EQ(form->Img_vizir->Left(), c.left);
        EXPECT_EQ(form->wave_shift, c.left - kBarLeft);
        EXPECT_EQ(form->Ed_mkm->Text(), c.text);
        EXPECT_TRUE(Redrawn(Scene()));
        EXPECT_FALSE(form->vizir_drag);
    }
}

TEST_F(SpectrolabControls, DragKeepsTheGrabPointAndRedrawsOnEveryMove) {
    TImage* v = form->Img_vizir;
    QTest::mousePress(v, Qt::LeftButton, {}, QPoint(4, 10));
    EXPECT_TRUE(form->vizir_drag);
    EXPECT_EQ(form->drag_x, 4);
    QTest::mouseMove(v, QPoint(14, 10));
    EXPECT_EQ(v->Left(), 326);
    // A purely vertical move, and one beyond the end, still rewrite the read-out and redraw.
    for (QPoint to : {QPoint(4, 60), QPoint(-400, 10)}) {
        form->Ed_mkm->SetText("999");
        Scribble(Scene());
        QTest::mouseMove(v, to);
        EXPECT_TRUE(Redrawn(Scene()));
    }
    EXPECT_EQ(v->Left(), kBarLeft);
    EXPECT_EQ(form->Ed_mkm->Text(), "380");
    QTest::mouseRelease(v, Qt::LeftButton, {}, QPoint(4, 10));
    EXPECT_FALSE(form->vizir_drag);
    // Without a drag a move over the cursor does nothing.
    Scribble(Scene());
    form->Img_vizirMouseMove(0, 40, 8);
    EXPECT_EQ(v->Left(), kBarLeft);
    EXPECT_FALSE(Redrawn(Scene()));
}

TEST_F(SpectrolabControls, ArrowClickStepsOneNanometreAndStaysAtTheEnds) {
    struct Case {
        int startNm;
        bool right;
        int left;
        const char* text;
    } cases[] = {{500, true, 437, "501"},
                 {500, false, 435, "499"},
                 {380, false, kBarLeft, "380"},
                 {760, true, kBarRight, "760"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.startNm << (c.right ? " right" : " left"));
        SetWavelength(c.startNm);
        Scribble(Scene());
        TImage* arrow = c.right ? form->Img_dl_up : form->Img_dl_dn;
        QTest::mouseClick(arrow, Qt::LeftButton, {}, QPoint(8, 12));
        EXPECT_EQ(form->Img_vizir->Left(), c.left);
        EXPECT_EQ(form->Ed_mkm->Text(), c.text);
        EXPECT_TRUE(Redrawn(Scene()));
        EXPECT_EQ(form->arrow_stop, 0);
        EXPECT_FALSE((c.right ? form->Timer_r : form->Timer_l)->Enabled());
    }
}

TEST_F(SpectrolabControls, ArrowReleasedOffItMakesNoStep) {
    SetWavelength(500);
    QTest::mousePress(form->Img_dl_dn, Qt::LeftButton, {}, QPoint(8, 12));
    EXPECT_TRUE(form->Timer_l->Enabled());
    QTest::mouseRelease(form->Img_dl_dn, Qt::LeftButton, {}, QPoint(-30, 12));
    EXPECT_EQ(form->Ed_mkm->Text(), "500");
    EXPECT_FALSE(form->Timer_l->Enabled());
    EXPECT_EQ(form->Img_dl_dn->Picture()->Pixels(), form->Img_dldn->Picture()->Pixels());
}

// Taps whose release is queued with the press, as a touchpad gives them, coming one after
// another while the press handler of an earlier tap still runs (it lets pending messages run,
// then pauses). Each tap steps once, as the desktop counts clicks: a press within the
// double-click time of a counted press arrives as a double click and steps nothing. No repeat
// is left running and the arrow ends up released.
TEST_F(SpectrolabControls, QuickTapsEachStepAsTheDesktopCountsThem) {
    const int doubleClickMs = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    struct Case {
        const char* what;
        int intervalMs;  // from one tap to the next
        int taps;
        bool right;
    } cases[] = {{"ten at once", 0, 10, true},
                 {"ten 30 ms apart", 30, 10, true},
                 {"ten 80 ms apart", 80, 10, false},
                 {"ten 150 ms apart", 150, 10, true},
                 {"four slower than a double click", doubleClickMs + 50, 4, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetWavelength(500);
        const auto [arrow, pressed, normal, timer] = Arrow(c.right);

        // Each press as the window delivers it: the second of two presses within the
        // double-click time is a double click, and the press after that starts afresh.
        std::vector<QEvent::Type> presses;
        int counted = 0;
        for (int i = 0; i < c.taps; ++i) {
            const bool second =
                i > 0 && c.intervalMs < doubleClickMs && presses.back() == QEvent::MouseButtonPress;
            presses.push_back(second ? QEvent::MouseButtonDblClick : QEvent::MouseButtonPress);
            if (!second) ++counted;
        }
        const QPointF at(8, 12);
        auto post = [&](QEvent::Type type, Qt::MouseButtons buttons) {
            QCoreApplication::postEvent(arrow, new QMouseEvent(type, at, arrow->mapToGlobal(at),
                                                               Qt::LeftButton, buttons, {}));
        };
        // The taps fall due at their times and are queued then, also while a handler runs or
        // the window is blocked, as the window system queues them.
        int posted = 0;
        QElapsedTimer clock;
        clock.start();
        auto postDue = [&] {
            for (; posted < c.taps && posted * c.intervalMs <= clock.elapsed(); ++posted) {
                post(presses[posted], Qt::LeftButton);
                post(QEvent::MouseButtonRelease, Qt::NoButton);
            }
        };
        QTimer pacer;
        pacer.setInterval(5);
        QObject::connect(&pacer, &QTimer::timeout, postDue);
        postDue();
        pacer.start();
        ASSERT_TRUE(QTest::qWaitFor([&] { return posted == c.taps; }, 30000));
        pacer.stop();
        QCoreApplication::sendPostedEvents();

        const int step = c.right ? 1 : -1;
        EXPECT_EQ(form->wave_shift, 120 + step * counted);
        EXPECT_EQ(form->Ed_mkm->Text().toStdString(), IntToStr(500 + step * counted).toStdString());
        EXPECT_FALSE(timer->Enabled()) << "no repeat left running";
        EXPECT_FALSE(arrow->Holding());
        EXPECT_EQ(form->arrow_stop, 0);
        EXPECT_EQ(arrow->Picture()->Pixels(), normal->Picture()->Pixels());
    }
}

TEST_F(SpectrolabControls, HeldArrowRepeatsToTheEndOfTheBarAndStops) {
    struct Case {
        const char* what;
        int startNm;
        bool right;
        int ticksToEnd;
        int endLeft;
        const char* endText;
    } cases[] = {{"right from 755", 755, true, 5, kBarRight, "760"},
                 {"left from 382", 382, false, 2, kBarLeft, "380"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetWavelength(c.startNm);
        const auto [arrow, pressed, normal, timer] = Arrow(c.right);

        QTest::mousePress(arrow, Qt::LeftButton, {}, QPoint(8, 12));
        EXPECT_EQ(arrow->Picture()->Pixels(), pressed->Picture()->Pixels());
        ASSERT_TRUE(timer->Enabled());
        for (int i = 1; i <= c.ticksToEnd; ++i) {
            timer->Tick();
            EXPECT_EQ(form->wave_shift, c.startNm - 380 + (c.right ? i : -i));
        }
        EXPECT_EQ(form->Img_vizir->Left(), c.endLeft);
        EXPECT_TRUE(timer->Enabled()) << "reaching the end does not stop the repeat yet";
        Scribble(Scene());
        timer->Tick();
        EXPECT_EQ(form->Img_vizir->Left(), c.endLeft);
        EXPECT_EQ(form->Ed_mkm->Text(), c.endText);
        EXPECT_TRUE(Redrawn(Scene()));
        EXPECT_FALSE(timer->Enabled());
        EXPECT_EQ(form->arrow_stop, 2);
        EXPECT_EQ(arrow->Picture()->Pixels(), pressed->Picture()->Pixels());

        // While stopped, a press on either arrow (here another button) starts no repeat.
        QTest::mousePress(form->Img_dl_dn, Qt::RightButton, {}, QPoint(8, 12));
        EXPECT_FALSE(form->Timer_l->Enabled());
        QTest::mouseRelease(form->Img_dl_dn, Qt::RightButton, {}, QPoint(8, 12));
        EXPECT_EQ(form->arrow_stop, 0);
        EXPECT_EQ(form->Img_vizir->Left(), c.endLeft) << "a right release makes no step";

        // The left release's click step is put back at the end and redraws once more.
        form->Ed_mkm->SetText("abc");
        Scribble(Scene());
        QTest::mouseRelease(arrow, Qt::LeftButton, {}, QPoint(8, 12));
        EXPECT_EQ(form->Img_vizir->Left(), c.endLeft);
        EXPECT_EQ(form->Ed_mkm->Text(), c.endText);
        EXPECT_TRUE(Redrawn(Scene()));
        EXPECT_EQ(arrow->Picture()->Pixels(), normal->Picture()->Pixels());
        EXPECT_EQ(form->arrow_stop, 0);
        EXPECT_FALSE(timer->Enabled());
    }
}

TEST_F(SpectrolabControls, SpinButtonStepsDInTenthsBetweenOneAndThree) {
    const char* up[] = {"1,1", "1,2", "1,3", "1,4", "1,5", "1,6", "1,7", "1,8", "1,9", "2",
                        "2,1", "2,2", "2,3", "2,4", "2,5", "2,6", "2,7", "2,8", "2,9", "3"};
    for (int i = 0; i < 20; ++i) {
        SCOPED_TRACE(i + 1);
        Scribble(Scene());
        SpinUp();
        EXPECT_EQ(form->Ed_d->Text(), up[i]);
        EXPECT_TRUE(Redrawn(Scene()));
    }
    EXPECT_EQ(form->grating_d, 3.0);
    Scribble(Scene());
    SpinUp();
    EXPECT_EQ(form->Ed_d->Text(), "3");
    EXPECT_TRUE(Redrawn(Scene())) << "a click at the limit still redraws";
    for (int i = 0; i < 20; ++i) {
        SCOPED_TRACE(i + 1);
        SpinDown();
        EXPECT_EQ(form->Ed_d->Text(), i == 19 ? "1" : up[18 - i]);
    }
    EXPECT_EQ(form->grating_d, 1.0);
}

TEST_F(SpectrolabControls, HeldSpinHalfStepsAndRedrawsOnEveryRepeat) {
    QTest::mousePress(form->SpinButton1, Qt::LeftButton, {}, QPoint(10, 6));
    EXPECT_EQ(form->Ed_d->Text(), "1,0") << "a press alone changes nothing";
    const char* texts[] = {"1,1", "1,2", "1,3"};
    for (const char* text : texts) {
        Scribble(Scene());
        QMetaObject::invokeMethod(&form->SpinButton1->RepeatTimer(), "timeout");
        EXPECT_EQ(form->Ed_d->Text(), text);
        EXPECT_TRUE(Redrawn(Scene()));
        EXPECT_EQ(DashLength(form->grating_d), 10 + (text[2] - '0'));
    }
    QTest::mouseRelease(form->SpinButton1, Qt::LeftButton, {}, QPoint(10, 6));
    EXPECT_EQ(form->Ed_d->Text(), "1,4");
}

TEST_F(SpectrolabControls, DownClickAtTheStartReplacesTheStartText) {
    SpinDown();
    EXPECT_EQ(form->Ed_d->Text(), "1");
    EXPECT_EQ(form->grating_d, 1.0);
}

TEST_F(SpectrolabControls, TargetClickChoosesItsOrder) {
    struct Case {
        int k;
        const char* kText;
    } cases[] = {{-5, "5"}, {0, "0"}, {2, "2"}, {2, "2"}, {-1, "1"}};
    SpinUp(20);  // d = 3.0 at 380 nm: every order lies on the scale
    for (const auto& c : cases) {
        SCOPED_TRACE(c.k);
        Scribble(Scene());
        ClickTarget(c.k);
        EXPECT_EQ(form->order_k, c.k);
        EXPECT_EQ(form->Ed_k->Text(), c.kText);
        EXPECT_TRUE(Redrawn(Scene()));
    }
}

TEST_F(SpectrolabControls, AnswerFieldTakesOnlyDigitsAndBackspace) {
    form->Edit5->setFocus();
    QTest::keyClicks(form->Edit5, "7a5,0-");
    EXPECT_EQ(form->Edit5->Text(), "750");
    QTest::keyClick(form->Edit5, Qt::Key_Backspace);
    EXPECT_EQ(form->Edit5->Text(), "75");
    QTest::keyClicks(form->Edit5, " .+9");
    // A Cyrillic letter, as the keyboard's Russian layout types it.
    QKeyEvent be(QEvent::KeyPress, 0x0411, Qt::NoModifier, QStringLiteral("б"));
    QApplication::sendEvent(form->Edit5, &be);
    EXPECT_EQ(form->Edit5->Text(), "759");
    QTest::keyClick(form->Edit5, Qt::Key_Return);
    EXPECT_EQ(form->Edit5->Text(), "759");
}

TEST_F(SpectrolabControls, CheckComparesTheAnswerWithTheWavelengthTextAndResets) {
    struct Case {
        const char* answer;
        const char* verdict;
        TColor colour;
    } cases[] = {{"380", "Верно !", clGreen},
                 {"0380", "Неверно !", clRed},
                 {"", "Неверно !", clRed},
                 {"379", "Неверно !", clRed}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        Retype(form->Edit5, c.answer);
        QTest::mouseClick(form->Button6, Qt::LeftButton);
        EXPECT_EQ(form->Lbl_otv->Caption(), c.verdict);
        EXPECT_EQ(form->Lbl_otv->FontColor(), c.colour);
        EXPECT_EQ(form->Button6->Caption(), "Сброс");

        // The verdict stays while the pupil goes on working the stand.
        SpinUp();
        SetWavelength(600);
        EXPECT_EQ(form->Lbl_otv->Caption(), c.verdict);
        EXPECT_EQ(form->Edit5->Text(), c.answer);
        SetWavelength(380);
        SpinDown();

        QTest::mouseClick(form->Button6, Qt::LeftButton);
        EXPECT_EQ(form->Edit5->Text(), "");
        EXPECT_EQ(form->Lbl_otv->Caption(), "");
        EXPECT_EQ(form->Lbl_otv->FontColor(), c.colour) << "the colour stays as last set";
        EXPECT_EQ(form->Button6->Caption(), "Проверить");
    }
}

TEST_F(SpectrolabControls, ExpectedAnswerFollowsTheCursor) {
    SetWavelength(589);
    Retype(form->Edit5, "589");
    QTest::mouseClick(form->Button6, Qt::LeftButton);
    EXPECT_EQ(form->Lbl_otv->Caption(), "Верно !");
}

}  // namespace
}  // namespace spectrolab
