#pragma once
// Shared helpers of the tests: the error-box recorder, the real error box closed as a pupil
// closes it, the pupil's mouse through the window as the platform delivers it, typing into a
// field, and the names of parameterised cases.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cctype>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>

#include "shell/controls/application.h"
#include "shell/controls/controls.h"

// Replaces the application's error box for its lifetime and keeps every message shown.
class ErrorBoxRecorder {
public:
    ErrorBoxRecorder() {
        previous_ = Application().ShowErrorBox;
        Application().ShowErrorBox = [this](const QString& caption, const QString& text) {
            captions.append(caption);
            texts.append(text);
        };
    }
    ~ErrorBoxRecorder() { Application().ShowErrorBox = previous_; }
    ErrorBoxRecorder(const ErrorBoxRecorder&) = delete;
    ErrorBoxRecorder& operator=(const ErrorBoxRecorder&) = delete;

    QStringList captions;
    QStringList texts;

private:
    std::function<void(const QString&, const QString&)> previous_;
};

// A stand's window shown and active, on its title page as the pupil finds it at the start.
template <class Form>
std::unique_ptr<Form> OpenWindow() {
    auto f = std::make_unique<Form>();
    f->show();
    EXPECT_TRUE(QTest::qWaitForWindowActive(f.get()));
    return f;
}

// The same on its experiment page, as the pupil has it after «Эксперимент».
template <class Form>
std::unique_ptr<Form> OpenStand() {
    auto f = OpenWindow<Form>();
    f->Button2Click();
    return f;
}

// Lays every label of `root` out to its caption, as showing each page would: for the tests that
// read the places of labels on pages not shown through Qt's own geometry.
inline void LayOutLabels(QWidget* root) {
    for (TLabel* l : root->findChildren<TLabel*>()) l->LayOut();
}

// The size a label sized to its caption at once has: Qt's label beside it, with its font, text
// and flags, sized now.
inline QSize SizedAtOnce(const TLabel* label) {
    QLabel eager(label->parentWidget());
    eager.setTextFormat(label->textFormat());
    eager.setAlignment(label->alignment());
    eager.setFont(label->font());
    eager.setText(label->text());
    eager.adjustSize();
    return eager.size();
}

// A label and a picture of a page shown and painted just now, laid out and decoded as they
// would have been had the page been made and shown at once; `resource` is the picture's file.
inline void ExpectAsMadeAtOnce(const TLabel* label, const TImage* image, const QString& resource) {
    EXPECT_TRUE(label->LaidOut());
    EXPECT_EQ(label->size(), SizedAtOnce(label));
    if (!image) return;
    EXPECT_TRUE(image->Picture()->Decoded());
    EXPECT_EQ(image->Picture()->Pixels(), LoadPicture(resource)->Pixels());
}

// Replaces the whole text of an edit field by typing, as a pupil does: focus the field, select
// all, delete, type the new text (each key passes the field's key filter).
inline void Retype(TEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
}

// A parameterised case's name made from what it shows: "top -31 jumps to 0" becomes
// top_minus_31_jumps_to_0. GoogleTest allows only letters, digits and '_' in a name, so each run
// of other characters becomes one '_'; a minus sign before a digit is spelt out, so that -30
// and 30 stay apart.
inline std::string CaseName(std::string_view what) {
    std::string name;
    bool gap = false;
    for (size_t i = 0; i < what.size(); ++i) {
        const auto c = static_cast<unsigned char>(what[i]);
        const bool minus = c == '-' && i + 1 < what.size() &&
                           std::isdigit(static_cast<unsigned char>(what[i + 1]));
        if (!std::isalnum(c) && !minus) {
            gap = true;
            continue;
        }
        if ((gap || minus) && !name.empty()) name += '_';
        gap = false;
        if (minus)
            name += "minus_";
        else
            name += static_cast<char>(c);
    }
    return name;
}

// The name generator of every parameterised suite: each case struct carries a `what` saying
// what the case shows, and the test's name is made from it, so that a failure names the case.
//   INSTANTIATE_TEST_SUITE_P(Moves, KnobDrag, ::testing::Values(...), NameFromWhat());
struct NameFromWhat {
    template <class Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
        return CaseName(info.param.what);
    }
};

// GoogleTest prints a case's parameter in test lists and failure messages; without a printer
// that is the struct's raw bytes, heap addresses included. A test file's anonymous namespace
// takes this printer in with `using lab_test::PrintTo;`, so that a case prints as its `what`.
namespace lab_test {
template <class Case>
requires requires(const Case& c) {
    c.what;
}
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.what;
}
}  // namespace lab_test
// Lets the application's real modal error box open (its own event loop runs) and closes each
// box as a pupil does: Return on it once it has been open for `openMs`. Keeps the text of every
// box that opened. `whileOpen` runs once while the first box is open (the pupil lets go of the
// mouse then). When boxes keep coming (a repeat left running), `stopRunaway` runs after
// `deadlineMs` so that the test can end and report how many boxes there were.
class RealErrorBoxes {
public:
    explicit RealErrorBoxes(int openMs = 300, int deadlineMs = 2500) : openMs_(openMs) {
        previous_ = Application().ShowErrorBox;
        Application().ShowErrorBox = nullptr;  // the real box
        clock_.start();
        QObject::connect(&poll_, &QTimer::timeout, [this, deadlineMs] {
            if (!stopped_ && clock_.elapsed() > deadlineMs && stopRunaway) {
                stopped_ = true;
                stopRunaway();
            }
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            if (box != current_) {
                current_ = box;
                openedAt_ = clock_.elapsed();
                texts.append(box->text());
                captions.append(box->windowTitle());
            }
            if (whileOpen) {
                auto once = std::move(whileOpen);
                whileOpen = nullptr;
                once();
            }
            if (stopped_ || clock_.elapsed() - openedAt_ >= openMs_)
                QTest::keyClick(box, Qt::Key_Return);
        });
        poll_.start(10);
    }
    ~RealErrorBoxes() {
        poll_.stop();
        Application().ShowErrorBox = previous_;
    }
    RealErrorBoxes(const RealErrorBoxes&) = delete;
    RealErrorBoxes& operator=(const RealErrorBoxes&) = delete;

    QStringList texts, captions;
    std::function<void()> whileOpen;
    std::function<void()> stopRunaway;

private:
    std::function<void(const QString&, const QString&)> previous_;
    int openMs_;
    QTimer poll_;
    QElapsedTimer clock_;
    QPointer<QMessageBox> current_;
    qint64 openedAt_ = 0;
    bool stopped_ = false;
};

// The pupil's mouse through the window, as the platform delivers it: the press grabs the mouse
// for the control under the pointer, and while a modal box is open the window gets nothing
// (the button's state still changes). Points are in the control's own pixels.
namespace pupil {

inline QWindow* WindowOf(QWidget* w) {
    return w->window()->windowHandle();
}
inline QPoint InWindow(QWidget* w, QPoint p) {
    return w->mapTo(w->window(), p);
}
inline void Press(QWidget* w, QPoint p) {
    QTest::mousePress(WindowOf(w), Qt::LeftButton, {}, InWindow(w, p));
}
inline void Release(QWidget* w, QPoint p) {
    QTest::mouseRelease(WindowOf(w), Qt::LeftButton, {}, InWindow(w, p));
}
inline void Move(QWidget* w, QPoint p) {
    QTest::mouseMove(WindowOf(w), InWindow(w, p));
}

}  // namespace pupil
