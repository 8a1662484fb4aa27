// The lesson under random input: clicks, taps and keys anywhere in the window, on every page,
// the page «Измерения» included, from fixed seeds. Nothing reaches the error box, the kept
// record is always whole and always what the page shows, and the unknown never shows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <memory>

#include "focuslab/lesson.h"
#include "focuslab/lessonrules.h"
#include "focuslab/mainUnit.h"
#include "lesson_support.h"
#include "shell/lesson/lessonsession.h"
#include "shell/lesson/measurementspage.h"
#include "spectrolab/lesson.h"
#include "spectrolab/lessonrules.h"
#include "spectrolab/mainUnit.h"
#include "test_support.h"

namespace {

const LessonIdentity kPupil{QStringLiteral("MONKEY1"), QStringLiteral("Случайный Ученик"),
                            QStringLiteral("7В"), 11};

// The keys a pupil's hands may land on: digits, the decimal signs, letters of both layouts,
// the keys that move and delete, Tab, Return and Space.
const Qt::Key kKeys[] = {Qt::Key_0,      Qt::Key_1,      Qt::Key_5,     Qt::Key_9,
                         Qt::Key_Comma,  Qt::Key_Period, Qt::Key_Minus, Qt::Key_A,
                         Qt::Key_Tab,    Qt::Key_Return, Qt::Key_Space, Qt::Key_Backspace,
                         Qt::Key_Delete, Qt::Key_Left,   Qt::Key_Right, Qt::Key_Up,
                         Qt::Key_Down,   Qt::Key_Home,   Qt::Key_End,   Qt::Key_F2};

void Stir(TLabForm& form, TLessonSession& session, quint32 seed, int events,
          const QStringList& secrets) {
    // The monkey types only the digits 0, 1, 5 and 9: a secret with another digit cannot be
    // typed by it, so a secret found on the screen came from the program.
    ASSERT_TRUE(secrets[0].contains(QRegularExpression(QStringLiteral("[2-46-8]"))))
        << secrets[0].toStdString();
    QRandomGenerator rng(seed);
    const auto pick = [&rng](int n) { return int(rng.bounded(quint32(n))); };
    QWidget* window = &form;
    QList<QWidget*> buttons{form.Button1, form.Button2, form.Button4, session.PageButton};
    // «Отчёт» and «Печать» open the save or print dialog the pupil asked for, in a loop of its
    // own: it is cancelled as a pupil would, and any other window that opens is a fault.
    QTimer dialogs;
    dialogs.setInterval(5);
    QObject::connect(&dialogs, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) return;
        if (qobject_cast<QFileDialog*>(modal) ||
            modal->windowTitle() == QStringLiteral("Печать отчёта")) {
            static_cast<QDialog*>(modal)->reject();
        }
    });
    dialogs.start();
    for (int i = 0; i < events; ++i) {
        switch (pick(10)) {
            case 0:
                pupil::Press(buttons[pick(4)], {5, 5});
                pupil::Release(buttons[pick(4)], {5, 5});
                break;
            case 1:
            case 2:
            case 3: {
                const QPoint p(pick(window->width()), pick(window->height()));
                // Never «Калькулятор» or «Закрыть»: the one starts a program, the other ends
                // the lesson's window.
                if (form.Button3->geometry().contains(p) || form.Button5->geometry().contains(p))
                    break;
                QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, p);
                break;
            }
            case 4: {
                const QPoint p(pick(window->width()), pick(500));
                touch::Tap(window, p);
                break;
            }
            case 5: {
                // A Russian letter to whatever has the focus, or to the window when nothing has.
                QWidget* to = QApplication::focusWidget() ? QApplication::focusWidget() : window;
                QTest::sendKeyEvent(QTest::Click, to, Qt::Key_unknown, QStringLiteral("ж"),
                                    Qt::NoModifier);
                break;
            }
            default:
                lesson_test::Key(window, kKeys[pick(std::size(kKeys))]);
                break;
        }
        QCoreApplication::processEvents();
        if (QWidget* modal = QApplication::activeModalWidget()) {
            ADD_FAILURE() << "event " << i
                          << " opened a window: " << modal->windowTitle().toStdString();
            modal->close();
        }
        if (i % 50 != 49) continue;
        // What is kept is whole and is what the page holds now.
        lesson::LessonRecord shown = session.Record();
        session.Page->Collect(&shown);
        const lesson::LoadOutcome kept = lesson::LoadRecord(session.Key());
        if (!session.Record().rows.isEmpty() || kept.state != lesson::LoadOutcome::State::None) {
            ASSERT_EQ(kept.state, lesson::LoadOutcome::State::Loaded) << "event " << i;
            EXPECT_EQ(kept.record, shown) << "event " << i;
        }
        const QStringList leaks =
            lesson_test::TextsWithNumber(lesson_test::ReadableTexts(window), secrets[0]);
        ASSERT_EQ(leaks, QStringList()) << "event " << i;
        if (::testing::Test::HasFailure()) return;
    }
}

const quint32 kSeeds[] = {3, 20261216, 0xBEEF};
constexpr int kEventsPerSeed = 1500;

TEST(LessonMonkey, GratingLessonSurvivesRandomInput) {
    for (quint32 seed : kSeeds) {
        SCOPED_TRACE(seed);
        lesson_test::RecordFolder records;
        ErrorBoxRecorder boxes;
        auto form = OpenWindow<spectrolab::TForm1>();
        auto* session = new TLessonSession(*form, spectrolab::Lesson(), kPupil);
        const int hidden = spectrolab::LessonWavelength(kPupil.code, kPupil.variant);
        Stir(*form, *session, seed, kEventsPerSeed, {QString::number(hidden)});
        EXPECT_EQ(boxes.texts, QStringList());
        if (HasFailure()) break;
    }
}

TEST(LessonMonkey, LensLessonSurvivesRandomInput) {
    for (quint32 seed : kSeeds) {
        SCOPED_TRACE(seed);
        lesson_test::RecordFolder records;
        ErrorBoxRecorder boxes;
        auto form = OpenWindow<focuslab::TForm1>();
        auto* session = new TLessonSession(*form, focuslab::Lesson(), kPupil);
        const int mm = focuslab::LessonFocusMm(kPupil.code, kPupil.variant);
        // The focal length in px on the scene: 4 px a millimetre.
        Stir(*form, *session, seed, kEventsPerSeed, {QString::number(mm * 4)});
        EXPECT_EQ(boxes.texts, QStringList());
        if (HasFailure()) break;
    }
}

}  // namespace
