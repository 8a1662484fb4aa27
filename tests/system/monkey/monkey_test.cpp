// The event monkey: bounded streams of random real input events (presses, moves and releases
// anywhere in the window, page switches, typed and pasted texts in every edit field, timer
// ticks) from fixed seeds, with the stands' invariants checked as it goes: nothing escapes
// the dispatcher but conversion errors, every conversion error reaches the error box, and a
// cursor or slider move afterwards redraws the complete scene.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>

#include "shell/base/convert.h"
#include "test_support.h"

#include "focuslab/mainUnit.h"
#include "spectrolab/mainUnit.h"

namespace {

const QRegularExpression kConversionError(
    QStringLiteral("^'.*' is not a valid (integer|floating point) value\\.$"),
    QRegularExpression::DotMatchesEverythingOption);

// What the monkey needs to know of a stand beyond its widgets.
struct StandHooks {
    TLabForm* form;
    TImage* scene;       // Img_osn
    TImage* knob;        // the control a pupil drags to redraw (cursor or slider knob)
    TEdit* typedNumber;  // the read-out the redraw converts with StrToInt
    std::function<void()> repairText;  // puts a valid number back into typedNumber
};

class Monkey {
public:
    Monkey(StandHooks hooks, quint32 seed) : h_(std::move(hooks)), rng_(seed) {}

    // Sends `count` random events, checking the invariants after each; returns the number of
    // events sent.
    int Run(int count, ErrorBoxRecorder& rec) {
        for (int i = 0; i < count; ++i) {
            const qsizetype before = rec.texts.size();
            OneEvent();
            for (qsizetype m = before; m < rec.texts.size(); ++m) {
                if (!kConversionError.match(rec.texts[m]).hasMatch()) {
                    ADD_FAILURE() << "event " << i << " let a foreign error through: "
                                  << rec.texts[m].left(200).toStdString();
                    return i + 1;
                }
            }
            if (i % 97 == 0) CheckConversionErrorsReachTheBox(rec, i);
            if (i % 499 == 0) CheckMoveRedrawsTheWholeScene(rec, i);
            if (::testing::Test::HasFailure()) return i + 1;
        }
        CheckMoveRedrawsTheWholeScene(rec, count);
        return count;
    }

private:
    int Pick(int n) { return int(rng_.bounded(quint32(n))); }

    QPoint RandomPointIn(QWidget* w) { return QPoint(Pick(w->width()), Pick(w->height())); }

    // The page buttons that neither close the window nor start another program.
    QList<TButton*> PageButtons() {
        auto* f = h_.form;
        return {f->Button1, f->Button2, f->Button4};
    }

    void OneEvent() {
        switch (Pick(20)) {
            case 0:
            case 1:
            case 2:
            case 3:
            case 4:
            case 5:
                MouseEvent();
                break;
            case 6:
            case 7:
            case 8:
                DragOnKnob();
                break;
            case 9:
                QTest::mouseClick(PageButtons()[Pick(3)], Qt::LeftButton);
                break;
            case 10:
            case 11:
            case 12:
            case 13:
                TypeIntoAnEdit();
                break;
            case 14:
                PasteIntoAnEdit();
                break;
            case 15:
            case 16:
                TickATimer();
                break;
            default:
                ClickSomethingOnTheExperimentPage();
                break;
        }
    }

    // A press, move or release at a random point of the window, with the capture a real
    // pointer has: while the left button is held, moves and the release go to the grabber.
    void MouseEvent() {
        QWidget* win = h_.form;
        const QPoint p = RandomPointIn(win);
        if (grabber_) {
            const QPoint local = grabber_->mapFrom(win, p);
            if (Pick(3) == 0) {
                QTest::mouseRelease(grabber_, Qt::LeftButton, {}, local);
                grabber_ = nullptr;
            } else {
                QTest::mouseMove(grabber_, local);
            }
            return;
        }
        QWidget* target = win->childAt(p);
        if (!target) target = win;
        if (IsForbidden(target)) return;
        const QPoint local = target->mapFrom(win, p);
        switch (Pick(4)) {
            case 0:
                QTest::mousePress(target, Qt::LeftButton, {}, local);
                grabber_ = target;
                break;
            case 1:
                // Right presses only where no context menu would open its own modal loop.
                if (!qobject_cast<QLineEdit*>(target)) {
                    QTest::mousePress(target, Qt::RightButton, {}, local);
                    QTest::mouseRelease(target, Qt::RightButton, {}, local);
                }
                break;
            case 2:
                QTest::mouseClick(target, Qt::LeftButton, {}, local);
                break;
            default:
                QTest::mouseMove(target, local);
                break;
        }
    }

    bool IsForbidden(QWidget* w) { return w == h_.form->Button3 || w == h_.form->Button5; }

    void DragOnKnob() {
        if (grabber_) return;
        TImage* k = h_.knob;
        QTest::mousePress(k, Qt::LeftButton, {}, RandomPointIn(k));
        for (int n = Pick(6); n >= 0; --n)
            QTest::mouseMove(k, QPoint(Pick(900) - 450, Pick(120) - 60));
        QTest::mouseRelease(k, Qt::LeftButton, {}, QPoint(Pick(40) - 20, 5));
    }

    void ClickSomethingOnTheExperimentPage() {
        if (grabber_) return;
        h_.form->Button2Click();
        const auto images = h_.form->P3->findChildren<TImage*>();
        TImage* img = images[Pick(int(images.size()))];
        if (!img->isVisible()) return;
        QTest::mouseClick(img, Qt::LeftButton, {}, RandomPointIn(img));
    }

    QString RandomText() {
        static const QString alphabet = QStringLiteral("0123456789012345,.- +eE$xXabcабвгдж\t");
        QString s;
        const int len = Pick(10) == 0 ? 40 + Pick(200) : 1 + Pick(6);
        for (int i = 0; i < len; ++i) s += alphabet[Pick(int(alphabet.size()))];
        return s;
    }

    // One key press and release producing the character, as a keyboard layout would.
    static void TypeChar(QWidget* w, QChar c) {
        if (c.unicode() > 32 && c.unicode() < 127) {
            QTest::keyClick(w, char(c.unicode()));
            return;
        }
        const int key = c == QLatin1Char(' ') ? int(Qt::Key_Space) : int(Qt::Key_unknown);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
        QApplication::sendEvent(w, &release);
    }

    TEdit* RandomVisibleEdit() {
        QList<TEdit*> edits;
        for (TEdit* e : h_.form->findChildren<TEdit*>())
            if (e->isVisible()) edits << e;
        return edits.isEmpty() ? nullptr : edits[Pick(int(edits.size()))];
    }

    void TypeIntoAnEdit() {
        if (grabber_) return;
        TEdit* e = RandomVisibleEdit();
        if (!e) return;
        e->setFocus();
        switch (Pick(5)) {
            case 0: {
                static const Qt::Key keys[] = {Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Left,
                                               Qt::Key_Right,     Qt::Key_Home,   Qt::Key_End,
                                               Qt::Key_Up,        Qt::Key_Down,   Qt::Key_Return,
                                               Qt::Key_Escape};
                QTest::keyClick(e, keys[Pick(int(std::size(keys)))]);
                break;
            }
            case 1: {
                static const Qt::Key ctrl[] = {Qt::Key_A, Qt::Key_C, Qt::Key_X, Qt::Key_V,
                                               Qt::Key_Z};
                QTest::keyClick(e, ctrl[Pick(int(std::size(ctrl)))], Qt::ControlModifier);
                break;
            }
            default:
                for (QChar c : RandomText()) TypeChar(e, c);
                break;
        }
    }

    void PasteIntoAnEdit() {
        if (grabber_) return;
        TEdit* e = RandomVisibleEdit();
        if (!e) return;
        QString text = RandomText();
        if (Pick(3) == 0) text = QString(5000 + Pick(5000), QLatin1Char('9'));
        if (Pick(4) == 0) text += QChar(0);
        QApplication::clipboard()->setText(text);
        e->setFocus();
        QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
    }

    void TickATimer() {
        const auto timers = h_.form->findChildren<TTimer*>();
        const auto animators = h_.form->findChildren<TGIFAnimator*>();
        const auto spins = h_.form->findChildren<TSpinButton*>();
        const int n = int(timers.size() + animators.size() + spins.size());
        if (n == 0) return;
        int i = Pick(n);
        if (i < timers.size()) return timers[i]->Tick();
        i -= int(timers.size());
        if (i < animators.size()) return animators[i]->Advance();
        i -= int(animators.size());
        spins[i]->RepeatTick();
    }

    // A redraw with an unconvertible number in the read-out shows exactly one error box.
    void CheckConversionErrorsReachTheBox(ErrorBoxRecorder& rec, int event) {
        bool convertible = true;
        try {
            StrToInt(h_.typedNumber->Text());
        } catch (const EConvertError&) {
            convertible = false;
        }
        const qsizetype before = rec.texts.size();
        Dispatch([&] { h_.form->paint_st(); });
        EXPECT_EQ(rec.texts.size() - before, convertible ? 0 : 1)
            << "after event " << event << " with the read-out '"
            << h_.typedNumber->Text().left(60).toStdString() << "'";
    }

    // With a valid read-out, one move of the knob redraws the whole scene: drawing it once
    // more from the same state changes no pixel.
    void CheckMoveRedrawsTheWholeScene(ErrorBoxRecorder& rec, int event) {
        if (grabber_) {
            QTest::mouseRelease(grabber_, Qt::LeftButton, {}, QPoint(0, 0));
            grabber_ = nullptr;
        }
        h_.repairText();
        const qsizetype before = rec.texts.size();
        TImage* k = h_.knob;
        QTest::mousePress(k, Qt::LeftButton, {}, QPoint(2, 5));
        QTest::mouseMove(k, QPoint(2 + Pick(21) - 10, 5));
        QTest::mouseRelease(k, Qt::LeftButton, {}, QPoint(2, 5));
        const QImage afterMove = h_.scene->Canvas()->Raster().copy();
        Dispatch([&] { h_.form->paint_st(); });
        EXPECT_EQ(rec.texts.size(), before) << "after event " << event;
        EXPECT_TRUE(afterMove == h_.scene->Canvas()->Raster())
            << "the move after event " << event << " left part of the scene undrawn";
    }

    StandHooks h_;
    QRandomGenerator rng_;
    QWidget* grabber_ = nullptr;
};

// Every stand gets the same seeds; 5 x 4000 = 20 000 events per program.
const quint32 kSeeds[] = {1, 20261215, 0xC0FFEE, 777, 424242};
constexpr int kEventsPerSeed = 4000;

TEST(Monkey, GratingStandSurvivesRandomInput) {
    int sent = 0;
    for (quint32 seed : kSeeds) {
        SCOPED_TRACE(seed);
        ErrorBoxRecorder rec;
        spectrolab::TForm1 form;
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        StandHooks hooks{&form, form.Img_osn, form.Img_vizir, form.Ed_mkm,
                         [&form] { form.Ed_mkm->SetText(IntToStr(form.wave_shift + 380)); }};
        sent += Monkey(hooks, seed).Run(kEventsPerSeed, rec);
        if (HasFailure()) break;
    }
    RecordProperty("events", sent);
    std::printf("grating stand: %d events\n", sent);
}

TEST(Monkey, LensStandSurvivesRandomInput) {
    int sent = 0;
    for (quint32 seed : kSeeds) {
        SCOPED_TRACE(seed);
        ErrorBoxRecorder rec;
        focuslab::TForm1 form;
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        StandHooks hooks{&form, form.Img_osn, form.Img_polz, form.Ed_num_l,
                         [&form] { form.Ed_num_l->SetText(QStringLiteral("2")); }};
        sent += Monkey(hooks, seed).Run(kEventsPerSeed, rec);
        if (HasFailure()) break;
    }
    RecordProperty("events", sent);
    std::printf("lens stand: %d events\n", sent);
}

}  // namespace
