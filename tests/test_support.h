#pragma once
// Shared helpers of the tests: the error-box recorder, typing into a field, and the names of
// parameterised cases.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <QTest>
#include <cctype>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>

#include "app.h"
#include "controls.h"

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
