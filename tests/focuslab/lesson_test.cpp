// The lens stand in a lesson: the lens «X» tells its focal length neither in a text nor in a
// ray nor in the thickness of its picture, yet its real image stands where the thin-lens formula
// puts it; a whole lesson walked by mouse, by keyboard alone or by finger, from the pupil's own
// readings of the scene, ends in «Верно !». A plain start has no lesson.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTest>
#include <climits>
#include <cmath>
#include <memory>

#include "focuslab/form.h"
#include "focuslab/lensmodel.h"
#include "focuslab/lesson.h"
#include "focuslab/lessonrules.h"
#include "focuslab/mainUnit.h"
#include "lesson_support.h"
#include "shell/base/color.h"
#include "shell/base/lesson.h"
#include "shell/lesson/lessonsession.h"
#include "shell/lesson/measurementspage.h"
#include "shell/raster/canvas.h"
#include "test_support.h"
#include "touch_support.h"

namespace focuslab {
namespace {

using lesson_test::Hand;

const LessonIdentity kPupil{QStringLiteral("ABC12"), QStringLiteral("Иванов Иван"),
                            QStringLiteral("9Б"), 7};

constexpr QRgb kBlack = 0x000000;
constexpr QRgb kYellow =
    (GetRValue(clYellow) << 16) | (GetGValue(clYellow) << 8) | GetBValue(clYellow);

QRgb At(const QImage& scene, int x, int y) {
    return scene.pixel(x, y) & 0xFFFFFF;
}

int YellowPixels(const QImage& scene) {
    int n = 0;
    for (int y = 0; y < scene.height(); ++y)
        for (int x = 0; x < scene.width(); ++x) n += At(scene, x, y) == kYellow;
    return n;
}

// The columns in which something other than the black field is drawn.
struct Columns {
    int first = INT_MAX;
    int last = INT_MIN;
    bool Found() const { return first <= last; }
    void Add(int x) {
        first = std::min(first, x);
        last = std::max(last, x);
    }
};

// Where the real image stands, in scene x: the middle of the rectangle its picture is stretched
// to. The inverted candle's picture leaves the last of its 17 columns black, so the columns seen
// are the left 16/17 of that rectangle.
double ImagePlace(const Columns& image) {
    return image.first + (image.last + 1 - image.first) * 17.0 / 32;
}

// The real image: below the axis, right of the lens. Nothing else is drawn there in a lesson
// but the lens's centre line; the search starts clear of the widest lens picture (15 px each
// side) and still nearer than any real image comes (beyond the focus, 1 cm = 40 px at least).
Columns RealImage(const QImage& scene, const TForm1& f) {
    Columns c;
    for (int x = f.lens_x + 20; x < scene.width(); ++x)
        for (int y = f.axis_y + 1; y < scene.height(); ++y)
            if (At(scene, x, y) != kBlack) c.Add(x);
    return c;
}

// The lens picture's columns, above the axis where neither the candle (far left here) nor a real
// image stands; the rays of a plain stand (yellow) and the centre line are not the lens.
int LensWidth(const QImage& scene, const TForm1& f) {
    Columns c;
    for (int x = f.lens_x - 40; x <= f.lens_x + 40; ++x) {
        if (x == f.lens_x) continue;
        for (int y = f.axis_y - 150; y < f.axis_y; ++y) {
            const QRgb p = At(scene, x, y);
            if (p != kBlack && p != kYellow) c.Add(x);
        }
    }
    return c.Found() ? c.last - c.first + 1 : 0;
}

// Rounded up to its first significant digit: never below the mean, and always below twice it,
// as the rule allows.
QString ErrorText(long double mean, int* decimals) {
    const int exponent = static_cast<int>(std::floor(std::log10(mean)));
    const long double unit = std::pow(10.0L, exponent);
    *decimals = std::max(0, -exponent);
    return lesson::NumberText(std::ceil(mean / unit) * unit, *decimals);
}

class FocuslabLesson : public ::testing::Test {
protected:
    void SetUp() override { Open(kPupil); }
    void Open(const LessonIdentity& id) {
        form = OpenWindow<TForm1>();
        session = new TLessonSession(*form, Lesson(), id);
        // 1 mm of the stand is 4 px of the scene.
        hiddenMm = LessonFocusMm(id.code, id.variant);
        hiddenPx = hiddenMm * kPxPerCm / 10;
    }
    void Close() {
        session = nullptr;
        form.reset();
    }
    QImage Scene() const { return form->Img_osn->Canvas()->Raster(); }

    // The candle to `dPx` from the lens, moved as the hand moves the knob: dragged by the mouse
    // or the finger, or, by the keyboard, the knob reached by Tab and moved a centimetre per
    // PgUp/PgDn and a pixel per arrow.
    void MoveCandle(int dPx, Hand hand) {
        TImage* knob = form->Img_polz;
        const int left = kKnobFarLeft + kFarDistance - dPx;
        const QPoint grab(5, 7);
        const QPoint by(left - knob->Left(), 0);
        switch (hand) {
            case Hand::Mouse:
                pupil::Press(knob, grab);
                pupil::Move(knob, grab + by);
                pupil::Release(knob, grab);
                break;
            case Hand::Finger: {
                const QPoint start = touch::InWindow(knob, grab);
                touch::Press(form.get(), start);
                touch::Move(form.get(), start + by);
                touch::Release(form.get(), start + by);
                break;
            }
            case Hand::Keyboard:
                lesson_test::TabTo(knob);
                for (int n = 0; n < 60 && knob->Left() != left; ++n) {
                    const int gap = left - knob->Left();
                    lesson_test::Key(form.get(), gap >= 40    ? Qt::Key_PageDown
                                                 : gap > 0    ? Qt::Key_Right
                                                 : gap <= -40 ? Qt::Key_PageUp
                                                              : Qt::Key_Left);
                }
                break;
        }
        ASSERT_EQ(knob->Left(), left);
        ASSERT_EQ(form->obj_dist, dPx);
    }

    // One trial as a pupil makes it: d off its read-out, f with the ruler laid from the lens to
    // the image's middle and read to its millimetre, F and D worked out from them. The test reads
    // the image's place off the scene raster instead of moving the ruler, which every hand can
    // (the ruler's own gestures are the stand's keyboard and touch tests').
    QStringList Trial(int dPx, Hand hand) {
        MoveCandle(dPx, hand);
        const Columns image = RealImage(Scene(), *form);
        EXPECT_TRUE(image.Found() && image.last < Scene().width() - 1)
            << "the image is not wholly on the scene at d " << dPx << " px";
        const long double fMm = std::round((ImagePlace(image) - form->lens_x) * 10 / kPxPerCm);
        const QString d = form->Ed_d->Text();
        const QString f = lesson::NumberText(fMm / 10, 1);
        const long double dCm = *lesson::ParseNumber(d), fCm = *lesson::ParseNumber(f);
        const QString focus = lesson::NumberText(dCm * fCm / (dCm + fCm), 2);
        const QString power = lesson::NumberText(100 / *lesson::ParseNumber(focus), 2);
        return {d, f, focus, power};
    }

    // The table, the answers and «Проверить», with the hand.
    void Fill(const QList<QStringList>& trials, const QStringList& answers, Hand hand) {
        lesson_test::Press(session->PageButton, hand);
        ASSERT_TRUE(session->Page->isVisible());
        for (int r = 0; r < trials.size(); ++r) {
            if (r >= session->Page->Table->rowCount())
                lesson_test::Press(session->Page->AddRow, hand);
            for (int c = 0; c < trials[r].size(); ++c)
                lesson_test::TypeCell(session->Page, r, c, trials[r][c], hand);
        }
        for (int i = 0; i < answers.size(); ++i)
            lesson_test::TypeField(session->Page->AnswerFields[i], answers[i], hand);
        lesson_test::Press(session->Page->Check, hand);
    }

    lesson_test::RecordFolder records;
    std::unique_ptr<TForm1> form;
    TLessonSession* session = nullptr;
    int hiddenMm = 0;
    int hiddenPx = 0;
};

TEST_F(FocuslabLesson, TheUnknownIsNowhereToBeRead) {
    // Variant 7 hides a whole 2,0 cm, variant 20 the 2,3 cm whose digits stand nowhere else.
    for (int variant : {7, 20}) {
        SCOPED_TRACE(variant);
        Close();
        Open({kPupil.code, kPupil.pupil, kPupil.group, variant});
        form->Button2Click();
        EXPECT_EQ(form->Ed_num_l->Text(), QStringLiteral("X"));
        EXPECT_TRUE(form->Ed_num_l->isReadOnly());
        for (QWidget* w :
             std::initializer_list<QWidget*>{form->UpDown1, form->Button6, form->Ed_f, form->Ed_o,
                                             form->Ed_otv_f, form->Ed_otv_o})
            EXPECT_FALSE(w->isVisible()) << w->accessibleName().toStdString();
        EXPECT_EQ(form->Ed_otv_f->Text(), QString());
        EXPECT_EQ(form->Ed_otv_o->Text(), QString());
        EXPECT_TRUE(form->Lbl_lesson->isVisible());
        EXPECT_TRUE(form->windowTitle().contains(QStringLiteral("урок ABC12")));
        EXPECT_TRUE(form->windowTitle().contains(QStringLiteral("вариант %1").arg(variant)));

        // F in cm and D in dioptres as the program or a pupil would write them, with the comma
        // or the point, and the focus in scene pixels. The window's other decimals are d (10 at
        // most) and the instruments' errors, so an F of 1,0..5,0 with one place or a D of 20 and
        // more can only be the unknown. Its pixels (40..200) are no other integer of the window:
        // those are the procedure's steps 1..9, the scale's 0 and 10, the ruler's place 537, 35
        // (nothing moves it here), the code's 12 and the variant.
        const long double focus = hiddenMm / 10.0L, power = 1000.0L / hiddenMm;
        QStringList tokens{QString::number(hiddenPx)};
        for (const QString& t : {lesson::NumberText(focus, 1), lesson::NumberText(power, 2),
                                 lesson::NumberText(power, 1)})
            tokens << t << QString(t).replace(QLatin1Char(','), QLatin1Char('.'));

        session->Page->OnChange();
        QStringList texts = lesson_test::ReadableTexts(form.get());
        const QDir folder(records.Path());
        for (const QString& name : folder.entryList(QDir::Files)) {
            QFile record(folder.filePath(name));
            ASSERT_TRUE(record.open(QIODevice::ReadOnly));
            texts << QString::fromUtf8(record.readAll());
        }
        ASSERT_FALSE(folder.entryList(QDir::Files).isEmpty()) << "no record was kept";
        for (const QString& t : tokens)
            EXPECT_EQ(lesson_test::TextsWithNumber(texts, t), QStringList()) << t.toStdString();
    }
    // The check of the check: the plain stand writes its lens's power into a field it hides.
    auto stand = OpenStand<TForm1>();
    EXPECT_NE(lesson_test::TextsWithNumber(lesson_test::ReadableTexts(stand.get()),
                                           QStringLiteral("33,33")),
              QStringList());
}

// No ray is drawn for any place of the candle: the rays through the focus would show it. The
// plain stand draws them in yellow, which no picture of the scene has.
TEST_F(FocuslabLesson, NoRayIsDrawnWhereverTheCandleStands) {
    form->Button2Click();
    ASSERT_EQ(hiddenPx, 80);  // so that the walk below passes the focal plane and comes inside it
    for (int d = kFarDistance; d >= 40; d -= 40) {
        SCOPED_TRACE(d);
        MoveCandle(d, Hand::Keyboard);
        EXPECT_EQ(YellowPixels(Scene()), 0);
        EXPECT_EQ(form->Ed_otv_f->Text(), QString());
        EXPECT_EQ(form->Ed_otv_o->Text(), QString());
    }
    auto stand = OpenStand<TForm1>();
    EXPECT_GT(YellowPixels(stand->Img_osn->Canvas()->Raster()), 0);
}

// The lens «X» of the shortest and of the longest focal length look the same; the measure
// does see the thickness of the plain stand's lenses 1 and 3.
TEST_F(FocuslabLesson, TheLensPictureDoesNotTellTheFocalLength) {
    QList<int> widths;
    for (int variant : {32, 14}) {
        Close();
        Open({kPupil.code, kPupil.pupil, kPupil.group, variant});
        widths << LensWidth(Scene(), *form);
        EXPECT_GT(widths.back(), 0) << "no lens in the scene of variant " << variant;
    }
    ASSERT_EQ(LessonFocusMm(kPupil.code, 32), 10);
    ASSERT_EQ(LessonFocusMm(kPupil.code, 14), 50);
    EXPECT_EQ(widths[0], widths[1]);

    auto stand = OpenStand<TForm1>();
    const int thickest = LensWidth(stand->Img_osn->Canvas()->Raster(), *stand);
    const QPoint up(stand->UpDown1->width() / 2, 3);
    for (int n = 0; n < 2; ++n) QTest::mouseClick(stand->UpDown1, Qt::LeftButton, {}, up);
    ASSERT_EQ(stand->Ed_num_l->Text(), QStringLiteral("3"));
    EXPECT_GT(thickest, LensWidth(stand->Img_osn->Canvas()->Raster(), *stand));
}

// The real image of the lesson's lens, found in the scene, stands at v = d F / (d − F) behind
// the lens, for lenses and candle places of every kind, the candle moved by every hand.
TEST_F(FocuslabLesson, TheRealImageStandsWhereTheThinLensFormulaPutsIt) {
    const struct {
        const char* what;
        int variant;
        int dPx;
        Hand hand;
    } cases[] = {
        {"F 2 cm, d 10 cm, v a whole 2,5 cm", 7, 400, Hand::Keyboard},
        {"F 2 cm, d 5 cm, v 133,3 px", 7, 200, Hand::Mouse},
        {"F 2 cm, d 2,5 cm, v 10 cm", 7, 100, Hand::Finger},
        {"F 2 cm, d 2,75 cm, a tall image leaving the bottom", 7, 110, Hand::Keyboard},
        {"F 1 cm, d 10 cm, an image 2 px wide", 32, 400, Hand::Mouse},
        {"F 1 cm, d 1,525 cm, v 116,2 px", 32, 61, Hand::Finger},
        {"F 5 cm, d 9,75 cm, v 410,5 px", 14, 390, Hand::Mouse},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Close();
        Open({kPupil.code, kPupil.pupil, kPupil.group, c.variant});
        lesson_test::Press(form->Button2, c.hand);
        MoveCandle(c.dPx, c.hand);
        const long double v = static_cast<long double>(c.dPx) * hiddenPx / (c.dPx - hiddenPx);
        const Columns image = RealImage(Scene(), *form);
        ASSERT_TRUE(image.Found());
        EXPECT_NEAR(ImagePlace(image), form->lens_x + std::lround(v), 1.0)
            << "columns " << image.first << ".." << image.last;
    }
}

TEST_F(FocuslabLesson, AWholeLessonEndsInRightByMouseKeyboardAndFinger) {
    for (Hand hand : {Hand::Mouse, Hand::Keyboard, Hand::Finger}) {
        SCOPED_TRACE(lesson_test::HandName(hand));
        Close();
        // F 3,8, 1,3 and 2,9 cm: at 6,25 cm and farther the whole image is on the scene.
        Open({QStringLiteral("ABC12"), QStringLiteral("Петрова Анна"), QStringLiteral("9Б"),
              3 + static_cast<int>(hand)});
        lesson_test::Press(form->Button2, hand);
        ASSERT_TRUE(form->P3->isVisible());
        const QList<QStringList> trials{Trial(360, hand), Trial(290, hand), Trial(250, hand)};

        // Each trial's own errors, from its d and f; the answers are the means of the table's
        // F and D, one digit finer than their errors.
        long double focusMean = 0, powerMean = 0, focusError = 0, powerError = 0;
        for (const QStringList& t : trials) {
            const long double d = *lesson::ParseNumber(t[0]), f = *lesson::ParseNumber(t[1]);
            const long double focus = d * f / (d + f);
            const long double inverse = 0.005L / (d * d) + 0.05L / (f * f);
            focusError += focus * focus * inverse / 3;
            powerError += 100 * inverse / 3;
            focusMean += *lesson::ParseNumber(t[2]) / 3;
            powerMean += *lesson::ParseNumber(t[3]) / 3;
        }
        int focusDecimals = 0, powerDecimals = 0;
        const QString focusErrorText = ErrorText(focusError, &focusDecimals);
        const QString powerErrorText = ErrorText(powerError, &powerDecimals);
        const QString focusText = lesson::NumberText(focusMean, focusDecimals + 1);
        const QString powerText = lesson::NumberText(powerMean, powerDecimals + 1);

        // A first answer a centimetre off the lens is judged wrong, with the reason.
        Fill(trials,
             {lesson::NumberText(focusMean + 1, focusDecimals + 1), focusErrorText, powerText,
              powerErrorText},
             hand);
        EXPECT_EQ(session->Page->Verdict->text(), QStringLiteral("Неверно !"));
        EXPECT_TRUE(session->Page->Reason->text().contains(QStringLiteral(" F ")))
            << session->Page->Reason->text().toStdString();
        for (int r = 0; r < 3; ++r)
            EXPECT_EQ(session->Page->Table->item(r, 4)->text(), QStringLiteral("расчёт верен"))
                << trials[r].join(QStringLiteral(" | ")).toStdString();
        lesson_test::TypeField(session->Page->AnswerFields[0], focusText, hand);
        lesson_test::Press(session->Page->Check, hand);
        EXPECT_EQ(session->Page->Verdict->text(), QStringLiteral("Верно !"))
            << session->Page->Reason->text().toStdString() << " (hidden " << hiddenMm
            << " mm; F = " << focusText.toStdString() << " ± " << focusErrorText.toStdString()
            << ", D = " << powerText.toStdString() << " ± " << powerErrorText.toStdString() << ")";
        EXPECT_EQ(session->Record().tries, 2);
        EXPECT_TRUE(session->Record().right);
    }
}

TEST(FocuslabPlainStart, HasNoLessonAtAll) {
    auto form = OpenWindow<TForm1>();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Оптическая сила линзы"));
    for (TButton* b : form->findChildren<TButton*>())
        EXPECT_NE(b->Caption(), QStringLiteral("Измерения"));
    // The page has no meta-object of its own: findChildren<TMeasurementsPage*> would take every
    // widget for one.
    for (QWidget* w : form->findChildren<QWidget*>())
        EXPECT_EQ(dynamic_cast<TMeasurementsPage*>(w), nullptr);
    EXPECT_EQ(form->Lbl_lesson, nullptr);
    EXPECT_FALSE(form->InLesson());
    EXPECT_EQ(form->Ed_num_l->Text(), QStringLiteral("1"));
}

}  // namespace
}  // namespace focuslab
