/*
 * Runs a pocket calculator whose current number lives as text in display_: typing edits that text,
 * and Shown() parses it whenever arithmetic needs a value. An operator stores the shown number in
 * accumulator_ and itself in pending_; Equals() combines them with the number shown then, and a
 * further operator calls it first if a digit or comma has been typed since. Results return to the
 * display through Show(), which turns overflow into a failure. While failed_ is set the display
 * holds a message, so keys call Recover() before using it as a number.
 */
#include "shell/base/calcengine.h"

#include <QLocale>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

const QString kDivideByZero = QStringLiteral("Деление на ноль невозможно");
const QString kInvalidInput = QStringLiteral("Недопустимый ввод");

int DigitCount(const QString& text) {
    int n = 0;
    for (QChar c : text)
        if (c.isDigit()) ++n;
    return n;
}

// sin and cos of an angle in degrees, exact at every multiple of 90° (sin 180° is 0, not
// 1,2E-16) and with the argument reduced in degrees first, so that sin 30° gives 0,5.
double SinDegrees(double deg) {
    const double r = std::fmod(deg, 360.0);
    // fmod is exact and keeps the sign of deg, so r lies between -360 and 360 and these
    // comparisons need no tolerance: 450 leaves 90 and gives 1, -90 gives -1.
    if (std::fmod(r, 180.0) == 0) return 0;
    if (std::fmod(r - 90.0, 360.0) == 0 || std::fmod(r + 270.0, 360.0) == 0) return 1;
    if (std::fmod(r + 90.0, 360.0) == 0 || std::fmod(r - 270.0, 360.0) == 0) return -1;
    return std::sin(r * std::numbers::pi / 180.0);
}

double CosDegrees(double deg) {
    // The shift keeps the exact cases: cos 90° becomes sin 180°, a true 0, which the tangent's
    // test for zero relies on.
    return SinDegrees(deg + 90.0);
}

}  // namespace

QString TCalcEngine::Format(double v) {
    if (v == 0) return QStringLiteral("0");  // -0 too
    const double a = std::fabs(v);
    QString text;
    if (a >= 1e12 || a < 1e-6) {
        text = QString::number(v, 'e', 11);
        // Mantissa without trailing zeros, the exponent without a plus and leading zeros.
        const qsizetype e = text.indexOf(QLatin1Char('e'));
        QString mantissa = text.left(e);
        int exponent = text.mid(e + 1).toInt();
        while (mantissa.endsWith(QLatin1Char('0'))) mantissa.chop(1);
        if (mantissa.endsWith(QLatin1Char('.'))) mantissa.chop(1);
        text = mantissa + QStringLiteral("E") + QString::number(exponent);
    } else {
        text = QString::number(v, 'g', 12);
        // The 'g' format turns to an exponent below 1e-4, so 0.00005 comes as "5e-05" and is
        // written again as 0.000050000000 before its zeros are cut.
        if (text.contains(QLatin1Char('e'))) text = QString::number(v, 'f', 12);
        if (text.contains(QLatin1Char('.'))) {
            while (text.endsWith(QLatin1Char('0'))) text.chop(1);
            if (text.endsWith(QLatin1Char('.'))) text.chop(1);
        }
    }
    text.replace(QLatin1Char('.'), QLatin1Char(','));
    return text;
}

// Arithmetic goes on from the digits displayed, not from a hidden exact value: 1 ÷ 3 = × 3 = gives
// 0,999999999999. A comma just typed, as in "5,", is dropped before parsing.
double TCalcEngine::Shown() const {
    QString t = display_;
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    if (t.endsWith(QLatin1Char('.'))) t.chop(1);
    return QLocale::c().toDouble(t);
}

void TCalcEngine::Show(double v) {
    if (!std::isfinite(v)) {
        Fail(kInvalidInput);
        return;
    }
    display_ = Format(v);
}

void TCalcEngine::Fail(const QString& message) {
    display_ = message;
    failed_ = true;
    pending_ = Op::None;
    accumulator_ = 0;
    fresh_ = true;
}

void TCalcEngine::Recover() {
    if (!failed_) return;
    failed_ = false;
    display_ = QStringLiteral("0");
}

void TCalcEngine::Digit(int digit) {
    Recover();
    const QChar c = QChar(u'0' + digit);
    if (fresh_ || display_ == QLatin1String("0")) {
        display_ = c;
        fresh_ = false;
        return;
    }
    // "-0" arises when "-0," loses its comma; a 5 then makes "-5", not "-05".
    if (display_ == QLatin1String("-0")) {
        display_ = QStringLiteral("-") + c;
        return;
    }
    if (DigitCount(display_) >= kMaxDigits) return;
    display_ += c;
}

void TCalcEngine::Comma() {
    Recover();
    if (fresh_) {
        display_ = QStringLiteral("0,");
        fresh_ = false;
        return;
    }
    if (!display_.contains(QLatin1Char(','))) display_ += QLatin1Char(',');
}

void TCalcEngine::Backspace() {
    if (failed_) {
        Recover();
        return;
    }
    if (fresh_) return;  // a result is not edited digit by digit
    display_.chop(1);
    // Deleting the digit of "-5" leaves a lone minus, which is no number, so the display falls
    // back to 0.
    if (display_.isEmpty() || display_ == QLatin1String("-")) display_ = QStringLiteral("0");
}

void TCalcEngine::Clear() {
    *this = TCalcEngine();
}

// fresh_ stays as it was, so a digit typed after negating a result still starts a new number.
void TCalcEngine::Negate() {
    Recover();
    if (display_ == QLatin1String("0")) return;
    if (display_.startsWith(QLatin1Char('-')))
        display_.remove(0, 1);
    else
        display_.prepend(QLatin1Char('-'));
}

void TCalcEngine::Apply(Op op) {
    if (failed_) Recover();
    // 2 + 3 × : the sum so far is worked out first. A second operator in a row only replaces
    // the first.
    if (pending_ != Op::None && !fresh_) {
        Equals();
        // Going on after a division by zero would leave an operator pending behind the error
        // message.
        if (failed_) return;
    }
    accumulator_ = Shown();
    pending_ = op;
    fresh_ = true;
}

void TCalcEngine::Equals() {
    if (failed_) {
        Recover();
        return;
    }
    if (pending_ == Op::None) {
        fresh_ = true;
        return;
    }
    // The right operand is whatever is shown, typed or not: 5 + = gives 10.
    const double a = accumulator_, b = Shown();
    double r = 0;
    switch (pending_) {
        case Op::Add:
        case Op::Subtract:
            r = pending_ == Op::Add ? a + b : a - b;
            // A sum that cancels below the 12 digits shown is 0: 0,3 − 0,1 − 0,2 is 0, not
            // 2,8E-17.
            if (std::fabs(r) < 1e-12 * std::max(std::fabs(a), std::fabs(b))) r = 0;
            break;
        case Op::Multiply:
            r = a * b;
            break;
        case Op::Divide:
            if (b == 0) {
                Fail(kDivideByZero);
                return;
            }
            r = a / b;
            break;
        case Op::None:
            break;
    }
    pending_ = Op::None;
    fresh_ = true;
    Show(r);
    accumulator_ = Shown();
}

void TCalcEngine::Apply(Function f) {
    if (failed_) Recover();
    const double x = Shown();
    double r = 0;
    switch (f) {
        case Function::Square:
            r = x * x;
            break;
        case Function::SquareRoot:
            if (x < 0) {
                Fail(kInvalidInput);
                return;
            }
            r = std::sqrt(x);
            break;
        case Function::Sin:
            r = SinDegrees(x);
            break;
        case Function::Cos:
            r = CosDegrees(x);
            break;
        case Function::Tan: {
            const double c = CosDegrees(x);
            if (c == 0) {
                Fail(kInvalidInput);
                return;
            }
            r = SinDegrees(x) / c;
            break;
        }
    }
    // pending_ is untouched, so 2 + 3 x² = gives 11.
    fresh_ = true;
    Show(r);
}
