// The grating stand in a lesson: the pupil's light is of a wavelength nobody on the screen or
// behind it tells, the scene is the stand's own for that light, and a whole lesson walked by
// mouse, by keyboard alone or by finger ends in «Верно !» from the pupil's own readings; the
// pupil's table and tries come back after the window is closed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#ifndef Q_OS_WIN
#include <QPrintDialog>
#include <QPrinter>
#endif
#include <cmath>
#include <functional>
#include <memory>

#include "lesson_support.h"
#include "pdf_support.h"
#include "shell/base/lesson.h"
#include "shell/lesson/lessonsession.h"
#include "shell/lesson/measurementspage.h"
#include "shell/lesson/report.h"
#include "spectrolab/lesson.h"
#include "spectrolab/lessonrules.h"
#include "spectrolab/mainUnit.h"
#include "spectrolab/model.h"
#include "test_support.h"

namespace spectrolab {
namespace {

using lesson_test::Hand;

// Presses `button` with the mouse and answers the modal dialog of type D it opens with `answer`,
// polled for with a deadline (a dialog that opens late fails the test instead of waiting for
// ever); false when none opened.
template <typename D>
bool PressAndAnswer(QWidget* button, const std::function<void(D*)>& answer) {
    bool opened = false;
    int waited = 0;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<D*>(QApplication::activeModalWidget());
        if (!dialog) {
            if (++waited > 1500) poll.stop();
            return;
        }
        poll.stop();
        opened = true;
        answer(dialog);
    });
    poll.start();
    lesson_test::Press(button, Hand::Mouse);
    return opened;
}

const LessonIdentity kPupil{QStringLiteral("ABC12"), QStringLiteral("Иванов Иван"),
                            QStringLiteral("9Б"), 7};

class SpectrolabLesson : public ::testing::Test {
protected:
    void SetUp() override { Open(kPupil); }
    void Open(const LessonIdentity& id) {
        form = OpenWindow<TForm1>();
        session = new TLessonSession(*form, Lesson(), id);
        hidden = LessonWavelength(id.code, id.variant);
    }
    void Close() {
        session = nullptr;
        form.reset();
    }

    // One trial as a pupil makes it: the grating constant set with the spin button (steps of
    // 0,1 from 1,0), the maximum of order k clicked, then y, k and d read off the read-outs and
    // λ worked out from them to one decimal.
    QStringList Trial(int dTenths, int k, Hand hand) {
        form->Button2Click();
        for (int n = 0; n < 30 && std::lround(form->grating_d * 10) < dTenths; ++n)
            Spin(hand, true);
        for (int n = 0; n < 30 && std::lround(form->grating_d * 10) > dTenths; ++n)
            Spin(hand, false);
        EXPECT_EQ(std::lround(form->grating_d * 10), dTenths);
        ChooseMaximum(k, hand);
        EXPECT_EQ(form->Ed_k->Text(), QString::number(std::abs(k)));
        const long double y = *lesson::ParseNumber(form->Ed_ym->Text());
        const long double d = *lesson::ParseNumber(form->Ed_d->Text());
        return {form->Ed_d->Text(), form->Ed_k->Text(), form->Ed_ym->Text(),
                lesson::NumberText(200 * y * d / std::abs(k), 1)};
    }
    void Spin(Hand hand, bool up) {
        const QPoint at(10, up ? 6 : 21);
        if (hand == Hand::Keyboard) {
            lesson_test::TabTo(form->SpinButton1);
            lesson_test::Key(form.get(), up ? Qt::Key_Up : Qt::Key_Down);
        } else if (hand == Hand::Finger) {
            touch::Tap(form->SpinButton1, at);
        } else {
            pupil::Press(form->SpinButton1, at);
            pupil::Release(form->SpinButton1, at);
        }
    }
    void ChooseMaximum(int k, Hand hand) {
        if (hand == Hand::Keyboard) {
            // The chosen maximum is the one Tab stop of the maxima; the arrows choose the next.
            lesson_test::TabTo(ChosenTarget());
            for (int n = 0; n < 20 && form->order_k < k; ++n)
                lesson_test::Key(form.get(), Qt::Key_Right);
            for (int n = 0; n < 20 && form->order_k > k; ++n)
                lesson_test::Key(form.get(), Qt::Key_Left);
            return;
        }
        TImage* t = k >= 0 ? form->TargetUp[k] : form->TargetDown[-k];
        const QPoint at(t->Width() / 2, 5);
        if (hand == Hand::Finger) {
            touch::Tap(t, at);
        } else {
            pupil::Press(t, at);
            pupil::Release(t, at);
        }
    }
    TImage* ChosenTarget() {
        return form->order_k >= 0 ? form->TargetUp[form->order_k]
                                  : form->TargetDown[-form->order_k];
    }

    // The table, the answer and «Проверить», with the hand.
    void Fill(const QList<QStringList>& trials, const QString& value, const QString& error,
              Hand hand) {
        lesson_test::Press(session->PageButton, hand);
        ASSERT_TRUE(session->Page->isVisible());
        for (int r = 0; r < trials.size(); ++r) {
            if (r >= session->Page->Table->rowCount())
                lesson_test::Press(session->Page->AddRow, hand);
            for (int c = 0; c < trials[r].size(); ++c)
                lesson_test::TypeCell(session->Page, r, c, trials[r][c], hand);
        }
        lesson_test::TypeField(session->Page->AnswerFields[0], value, hand);
        lesson_test::TypeField(session->Page->AnswerFields[1], error, hand);
        lesson_test::Press(session->Page->Check, hand);
    }

    lesson_test::RecordFolder records;
    std::unique_ptr<TForm1> form;
    TLessonSession* session = nullptr;
    int hidden = 0;
};

TEST_F(SpectrolabLesson, TheUnknownIsNowhereToBeReadAndTheSceneIsTheStandsForIt) {
    form->Button2Click();
    EXPECT_EQ(form->Ed_mkm->Text(), QStringLiteral("?"));
    EXPECT_TRUE(form->Ed_mkm->isReadOnly());
    for (QWidget* w : std::initializer_list<QWidget*>{form->Img_vizir, form->Img_dl_dn,
                                                      form->Img_dl_up, form->Edit5, form->Button6})
        EXPECT_FALSE(w->isVisible()) << w->accessibleName().toStdString();
    EXPECT_TRUE(form->Lbl_lesson->isVisible());
    EXPECT_TRUE(form->windowTitle().contains(QStringLiteral("урок ABC12")));
    EXPECT_TRUE(form->windowTitle().contains(QStringLiteral("вариант 7")));

    // The same stand without a lesson, its cursor dragged to the hidden wavelength: every pixel
    // of the scene and of the envelope, the light's colour among them, is the same, for a few
    // settings of d and of the order.
    auto stand = OpenStand<TForm1>();
    const QPoint grab(2, 8);
    pupil::Press(stand->Img_vizir, grab);
    pupil::Move(stand->Img_vizir, grab + QPoint(hidden - kShortestWave, 0));
    pupil::Release(stand->Img_vizir, grab);
    ASSERT_EQ(stand->Ed_mkm->Text(), QString::number(hidden));
    for (int step = 0; step < 3; ++step) {
        SCOPED_TRACE(step);
        EXPECT_EQ(form->Img_osn->Canvas()->Raster(), stand->Img_osn->Canvas()->Raster());
        EXPECT_EQ(form->Img_mx->Canvas()->Raster(), stand->Img_mx->Canvas()->Raster());
        EXPECT_EQ(form->Ed_ym->Text(), stand->Ed_ym->Text());
        for (TForm1* f : {form.get(), stand.get()}) {
            f->SpinButton1UpClick();
            f->Img2uClick();
        }
    }

    // Neither the screen nor a screen reader nor the pupil's saved record tells the number.
    session->Page->OnChange();
    QStringList texts = lesson_test::ReadableTexts(form.get());
    const QStringList files = QDir(records.Path()).entryList(QDir::Files);
    ASSERT_EQ(files.size(), 1);
    QFile record(QDir(records.Path()).filePath(files[0]));
    ASSERT_TRUE(record.open(QIODevice::ReadOnly));
    texts << QString::fromUtf8(record.readAll());
    EXPECT_EQ(lesson_test::TextsWithNumber(texts, QString::number(hidden)), QStringList());
    // The check of the check: the plain stand at that wavelength does show it.
    EXPECT_NE(lesson_test::TextsWithNumber(lesson_test::ReadableTexts(stand.get()),
                                           QString::number(hidden)),
              QStringList());
}

TEST_F(SpectrolabLesson, AWholeLessonEndsInRightByMouseKeyboardAndFinger) {
    for (Hand hand : {Hand::Mouse, Hand::Keyboard, Hand::Finger}) {
        SCOPED_TRACE(lesson_test::HandName(hand));
        Close();
        Open({QStringLiteral("ABC12"), QStringLiteral("Петрова Анна"), QStringLiteral("9Б"),
              3 + static_cast<int>(hand)});
        // Three trials; each one's own error is 200 d Δy / k = d / k nm, 1, 1,5 and 1 nm, so
        // twice their mean allows ±2,33 nm; the pupil states ±2.
        QList<QStringList> trials{Trial(10, 1, hand), Trial(15, 1, hand), Trial(20, 2, hand)};
        long double mean = 0;
        for (const QStringList& t : trials) mean += *lesson::ParseNumber(t[3]) / trials.size();
        // A first answer far from the light is judged wrong, with the reason.
        Fill(trials, lesson::NumberText(mean + 50, 1), QStringLiteral("2"), hand);
        EXPECT_EQ(session->Page->Verdict->text(), QStringLiteral("Неверно !"));
        EXPECT_FALSE(session->Page->Reason->text().isEmpty());
        for (int r = 0; r < 3; ++r)
            EXPECT_EQ(session->Page->Table->item(r, 4)->text(), QStringLiteral("расчёт верен"));
        lesson_test::TypeField(session->Page->AnswerFields[0], lesson::NumberText(mean, 1), hand);
        lesson_test::Press(session->Page->Check, hand);
        EXPECT_EQ(session->Page->Verdict->text(), QStringLiteral("Верно !"))
            << session->Page->Reason->text().toStdString() << " (hidden " << hidden << ")";
        EXPECT_EQ(session->Record().tries, 2);
        EXPECT_TRUE(session->Record().right);
    }
}

TEST_F(SpectrolabLesson, AWrongTextIsMarkedOnItsRowKeptAsTypedAndNoBoxOpens) {
    ErrorBoxRecorder boxes;
    session->ShowPage();
    lesson_test::TypeCell(session->Page, 0, 0, QStringLiteral("1,0"), Hand::Mouse);
    lesson_test::TypeCell(session->Page, 0, 1, QStringLiteral("один"), Hand::Mouse);
    EXPECT_TRUE(session->Page->Table->item(0, 4)->text().contains(QStringLiteral("не число")))
        << session->Page->Table->item(0, 4)->text().toStdString();
    // A slip in the calculation is marked; the readings stay as typed.
    lesson_test::TypeCell(session->Page, 1, 0, QStringLiteral("1,0"), Hand::Mouse);
    lesson_test::TypeCell(session->Page, 1, 1, QStringLiteral("1"), Hand::Mouse);
    lesson_test::TypeCell(session->Page, 1, 2, QStringLiteral("2,40"), Hand::Mouse);
    lesson_test::TypeCell(session->Page, 1, 3, QStringLiteral("500"), Hand::Mouse);
    EXPECT_TRUE(session->Page->Table->item(1, 4)->text().contains(QStringLiteral("λ")))
        << session->Page->Table->item(1, 4)->text().toStdString();
    lesson_test::TypeCell(session->Page, 1, 3, QStringLiteral("480"), Hand::Mouse);
    EXPECT_EQ(session->Page->Table->item(1, 4)->text(), QStringLiteral("расчёт верен"));
    lesson_test::TypeField(session->Page->AnswerFields[0], QStringLiteral("абв"), Hand::Mouse);
    lesson_test::Press(session->Page->Check, Hand::Mouse);
    EXPECT_EQ(session->Page->Verdict->text(), QStringLiteral("Неверно !"));
    EXPECT_EQ(session->Record().rows[0][1], QStringLiteral("один"));
    EXPECT_EQ(session->Record().answers[0], QStringLiteral("абв"));
    EXPECT_TRUE(boxes.texts.isEmpty());
}

TEST_F(SpectrolabLesson, ThePupilsWorkComesBackAfterTheWindowIsClosed) {
    session->ShowPage();
    lesson_test::TypeCell(session->Page, 0, 0, QStringLiteral("1,5"), Hand::Mouse);
    lesson_test::TypeCell(session->Page, 0, 2, QStringLiteral("3,17"), Hand::Mouse);
    lesson_test::Press(session->Page->AddRow, Hand::Mouse);
    lesson_test::Press(session->Page->AddRow, Hand::Mouse);
    lesson_test::TypeCell(session->Page, 4, 1, QStringLiteral("-2"), Hand::Mouse);
    lesson_test::TypeField(session->Page->AnswerFields[1], QStringLiteral("1,5"), Hand::Mouse);
    lesson_test::TypeField(session->Page->Conclusion, QStringLiteral("Длина волны найдена."),
                           Hand::Mouse);
    lesson_test::Press(session->Page->Check, Hand::Mouse);
    // A cell typed into and never left: the window is closed in the middle of it.
    QWidget* view = session->Page->Table->viewport();
    const QPoint cell =
        session->Page->Table->visualItemRect(session->Page->Table->item(2, 3)).center();
    pupil::Press(view, cell);
    pupil::Release(view, cell);
    lesson_test::Type(form.get(), QStringLiteral("47"));
    const lesson::LessonRecord before = session->Record();
    ASSERT_EQ(before.rows.size(), 5);
    ASSERT_EQ(before.rows[2][3], QStringLiteral("47"));
    ASSERT_EQ(before.tries, 1);
    Close();

    // The same pupil of the same lesson and variant, the name typed otherwise: all of it back.
    Open({QStringLiteral("ABC12"), QStringLiteral("  иванов   иван "), QStringLiteral("9б"), 7});
    EXPECT_EQ(session->Record().rows, before.rows);
    EXPECT_EQ(session->Record().answers, before.answers);
    EXPECT_EQ(session->Record().conclusion, before.conclusion);
    EXPECT_EQ(session->Record().tries, 1);
    EXPECT_EQ(session->Page->Table->rowCount(), 5);
    EXPECT_EQ(session->Page->Table->item(4, 1)->text(), QStringLiteral("-2"));
    EXPECT_EQ(session->Page->Conclusion->text(), QStringLiteral("Длина волны найдена."));
    EXPECT_EQ(session->Page->Tries->text(), QStringLiteral("Проверок: 1"));
    Close();

    // Another variant is another pupil's work: a fresh table.
    Open({QStringLiteral("ABC12"), QStringLiteral("Иванов Иван"), QStringLiteral("9Б"), 8});
    EXPECT_EQ(session->Record().tries, 0);
    EXPECT_EQ(session->Page->Table->item(0, 0)->text(), QString());
}

// In a course, the record the course kept is the one the pupil left last (perhaps on another
// computer): it wins over the browser's own, unless it is of another lesson or unreadable.
TEST_F(SpectrolabLesson, TheCoursesRecordComesBackBeforeTheBrowsersOwn) {
    session->ShowPage();
    lesson_test::TypeCell(session->Page, 0, 0, QStringLiteral("1,1"), Hand::Mouse);
    const lesson::LessonRecord local = session->Record();
    Close();

    lesson::LessonRecord kept = local;
    kept.rows = {
        {QStringLiteral("2,0"), QStringLiteral("1"), QStringLiteral("1,6"), QStringLiteral("640")}};
    kept.conclusion = QStringLiteral("из курса");
    kept.tries = 2;
    lesson::LessonRecord otherVariant = kept;
    otherVariant.variant = 8;
    struct Case {
        const char* what;
        QString suspend;
        QString firstCell;
        bool line;  // a line on the page says the course's record was not read
    } cases[] = {
        {"the course's own record", QString::fromUtf8(kept.ToJson()), "2,0", false},
        {"nothing kept in the course", QString(), "1,1", false},
        {"another variant's record", QString::fromUtf8(otherVariant.ToJson()), "1,1", false},
        {"an unreadable record", QStringLiteral("{\"format\":"), "1,1", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        form = OpenWindow<TForm1>();
        course::Learner learner{QStringLiteral("Иванов, Иван"), QStringLiteral("s-7"),
                                QStringLiteral("ABC12"), c.suspend};
        session = new TLessonSession(*form, Lesson(), kPupil, learner);
        EXPECT_EQ(session->Page->Table->item(0, 0)->text(), c.firstCell);
        EXPECT_EQ(session->Page->Status->text().contains(QStringLiteral("не прочитана")), c.line)
            << session->Page->Status->text().toStdString();
        Close();
    }
}

// «Отчёт» on «Измерения»: the save dialog proposes the report's own name in the documents folder;
// the file the pupil accepts is the report of the page as it stands, as a PDF reader reads it; a
// cancel writes nothing and says nothing; the lesson goes on.
TEST_F(SpectrolabLesson, TheReportIsSavedWhereThePupilSays) {
    session->ShowPage();
    lesson_test::TypeCell(session->Page, 0, 0, QStringLiteral("1,5"), Hand::Mouse);
    lesson_test::TypeCell(session->Page, 0, 2, QStringLiteral("3,17"), Hand::Mouse);
    lesson_test::TypeField(session->Page->Conclusion, QStringLiteral("Свет жёлтый."), Hand::Mouse);
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    const QString home = QDir::homePath();
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString expectedName =
        ReportFileName(QStringLiteral("spectrolab"), kPupil.pupil, QDate::currentDate());
    EXPECT_TRUE(expectedName.startsWith(QStringLiteral("spectrolab-")))
        << expectedName.toStdString();

    struct Case {
        const char* what;
        QString path;  // accepted in the dialog; empty: the dialog is cancelled
        bool written;
        bool line;
    } cases[] = {
        {"accepted", out.filePath(QStringLiteral("отчёт Иванова.pdf")), true, false},
        {"cancelled", QString(), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QString proposed;
        const bool opened =
            PressAndAnswer<QFileDialog>(session->Page->ReportButton, [&](QFileDialog* dialog) {
                proposed = dialog->selectedFiles().value(0);
                if (c.path.isEmpty()) {
                    dialog->reject();
                } else {
                    dialog->selectFile(c.path);
                    static_cast<QDialog*>(dialog)->accept();
                }
            });
        ASSERT_TRUE(opened) << "no save dialog opened";
        ASSERT_FALSE(proposed.isEmpty()) << "no save dialog opened";
        EXPECT_EQ(QFileInfo(proposed).fileName(), expectedName);
        const QString folder = QFileInfo(proposed).absolutePath();
        EXPECT_TRUE(folder == QFileInfo(documents).absoluteFilePath() ||
                    folder == QFileInfo(home).absoluteFilePath())
            << folder.toStdString();
        EXPECT_EQ(QFileInfo::exists(c.path), c.written);
        EXPECT_EQ(session->Page->Status->text().contains(QStringLiteral("Отчёт не сохранён")),
                  c.line)
            << session->Page->Status->text().toStdString();
        if (!c.written) continue;
        QFile saved(c.path);
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
        EXPECT_TRUE(saved.read(5) == "%PDF-");
#ifndef Q_OS_WIN
        const QString text =
            pdf_test::Run(QStringLiteral("pdftotext"), {c.path, QStringLiteral("-")});
        for (const char* expected : {"Иванов Иван", "9Б", "ABC12", "3,17", "Свет жёлтый."})
            EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n"
                                                                    << text.toStdString();
        EXPECT_TRUE(lesson_test::TextsWithNumber({text}, QString::number(hidden)).isEmpty())
            << "the hidden wavelength is in the report";
#endif
    }
    // The lesson goes on: the page still takes what the pupil types. (The offscreen platform has
    // no window manager to give the window back its activation when a dialog closes.)
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    lesson_test::TypeCell(session->Page, 1, 0, QStringLiteral("2,0"), Hand::Mouse);
    EXPECT_EQ(session->Record().rows.value(1).value(0), QStringLiteral("2,0"));
}

#ifndef Q_OS_WIN
// «Печать»: the print dialog opens over the window, and the printer it is accepted with (here
// Qt's PDF printer, the dialog's «print to file») receives the report, whole sheets of A4.
// (Windows' own print dialog cannot be driven from a test.)
TEST_F(SpectrolabLesson, ThePrintDialogPrintsTheReport) {
    ASSERT_TRUE(session->Page->PrintButton->isVisibleTo(session->Page));
    session->ShowPage();
    lesson_test::TypeCell(session->Page, 0, 2, QStringLiteral("3,17"), Hand::Mouse);
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    const QString path = out.filePath(QStringLiteral("печать.pdf"));
    const bool opened =
        PressAndAnswer<QPrintDialog>(session->Page->PrintButton, [&](QPrintDialog* dialog) {
            // The dialog writes what its own fields hold into the printer when accepted: with no
            // printer installed it offers printing to a file, named in its field «filename».
            auto* file = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
            ASSERT_NE(file, nullptr) << "the print dialog offers no printing to a file";
            file->setText(path);
            static_cast<QDialog*>(dialog)->accept();
        });
    ASSERT_TRUE(opened) << "no print dialog opened";
    EXPECT_EQ(session->Page->Status->text(), QString());
    const QString text = pdf_test::Run(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    for (const char* expected : {"Иванов Иван", "ABC12", "3,17"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n"
                                                                << text.toStdString();
    const QString info = pdf_test::Run(QStringLiteral("pdfinfo"), {path});
    EXPECT_TRUE(info.contains(QStringLiteral("(A4)"))) << info.toStdString();
}
#endif

TEST(SpectrolabPlainStart, HasNoLessonAtAll) {
    auto form = OpenWindow<TForm1>();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Измерение длины световой волны"));
    for (TButton* b : form->findChildren<TButton*>())
        EXPECT_NE(b->Caption(), QStringLiteral("Измерения"));
    // The page has no meta-object of its own: findChildren<TMeasurementsPage*> would take every
    // widget for one.
    for (QWidget* w : form->findChildren<QWidget*>())
        EXPECT_EQ(dynamic_cast<TMeasurementsPage*>(w), nullptr);
    EXPECT_EQ(form->Lbl_lesson, nullptr);
    EXPECT_EQ(form->Ed_mkm->Text(), QStringLiteral("380"));
}

}  // namespace
}  // namespace spectrolab
