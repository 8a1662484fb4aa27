// The lab's own calculator window, worked as a pupil works it: by keys on a keyboard, by taps on
// its keys, and by Tab and Space alone; one window however often it is asked for.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "shell/frame/calculator.h"

namespace {

struct CalculatorWindow : ::testing::Test {
    TLabCalculator* calc = nullptr;
    void SetUp() override {
        calc = TLabCalculator::Open();
        ASSERT_TRUE(QTest::qWaitForWindowActive(calc));
    }
    void TearDown() override { delete calc; }
};

TEST_F(CalculatorWindow, TheKeyboardWorksItToTheResult) {
    EXPECT_EQ(calc->windowTitle(), QStringLiteral("Калькулятор"));
    EXPECT_EQ(calc->Display(), QStringLiteral("0"));
    QTest::keyClicks(calc, QStringLiteral("18*1.5/50"));
    QTest::keyClick(calc, Qt::Key_Return);
    EXPECT_EQ(calc->Display(), QStringLiteral("0,54"));
    QTest::keyClick(calc, Qt::Key_Escape);
    EXPECT_EQ(calc->Display(), QStringLiteral("0"));
    QTest::keyClicks(calc, QStringLiteral("30s"));
    EXPECT_EQ(calc->Display(), QStringLiteral("0,5"));
    QTest::keyClicks(calc, QStringLiteral("9r"));
    EXPECT_EQ(calc->Display(), QStringLiteral("3"));
    QTest::keyClick(calc, Qt::Key_Backspace);
    QTest::keyClicks(calc, QStringLiteral("12,5"));
    QTest::keyClick(calc, Qt::Key_Backspace);
    EXPECT_EQ(calc->Display(), QStringLiteral("12,"));
}

TEST_F(CalculatorWindow, TapsOnItsKeysWorkIt) {
    for (const char* caption : {"7", "×", "6", "="})
        QTest::mouseClick(calc->Key(QString::fromUtf8(caption)), Qt::LeftButton);
    EXPECT_EQ(calc->Display(), QStringLiteral("42"));
    QTest::mouseClick(calc->Key(QStringLiteral("x²")), Qt::LeftButton);
    EXPECT_EQ(calc->Display(), QStringLiteral("1764"));
    QTest::mouseClick(calc->Key(QStringLiteral("÷")), Qt::LeftButton);
    QTest::mouseClick(calc->Key(QStringLiteral("0")), Qt::LeftButton);
    QTest::mouseClick(calc->Key(QStringLiteral("=")), Qt::LeftButton);
    EXPECT_EQ(calc->Display(), QStringLiteral("Деление на ноль невозможно"));
}

// Tab reaches every key and Space presses it; the sign keys carry Russian names for a screen
// reader.
TEST_F(CalculatorWindow, TabAndSpaceAloneWorkItAndTheKeysAreNamed) {
    calc->Key(QStringLiteral("C"))->setFocus(Qt::TabFocusReason);
    auto pressFocused = [&] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space); };
    auto tabTo = [&](const char* caption) {
        QPushButton* key = calc->Key(QString::fromUtf8(caption));
        for (int i = 0; i < 30 && QApplication::focusWidget() != key; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), key) << caption;
    };
    for (const char* caption : {"5", "+", "2", "="}) {
        tabTo(caption);
        pressFocused();
    }
    EXPECT_EQ(calc->Display(), QStringLiteral("7"));
    QAccessibleInterface* times =
        QAccessible::queryAccessibleInterface(calc->Key(QStringLiteral("×")));
    ASSERT_NE(times, nullptr);
    EXPECT_EQ(times->text(QAccessible::Name), QStringLiteral("умножить"));
}

// Asked for again, the open calculator comes to the front with what it shows; once closed, the
// next one starts from 0.
TEST_F(CalculatorWindow, OpeningAgainRaisesTheSameWindowAClosedOneIsGone) {
    QTest::keyClicks(calc, QStringLiteral("12"));
    EXPECT_EQ(TLabCalculator::Open(), calc);
    EXPECT_EQ(calc->Display(), QStringLiteral("12"));
    const QPointer<TLabCalculator> closed = calc;
    calc->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(closed.isNull()) << "a closed calculator is deleted";
    calc = TLabCalculator::Open();
    ASSERT_NE(calc, nullptr);
    EXPECT_EQ(calc->Display(), QStringLiteral("0"));
}

}  // namespace
