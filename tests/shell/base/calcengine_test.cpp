// The lab calculator's arithmetic, key by key as a pupil presses them: typing, the order of
// operations, the functions in degrees, the errors and what the display writes.
#include <gtest/gtest.h>

#include "shell/base/calcengine.h"

namespace {

// Feeds the keys of `keys` (one character a key: digits, ',', + - * /, =, C clear, B backspace,
// N ±, q x², r √, s sin, c cos, t tg) and answers the display.
QString Pressed(const char* keys) {
    TCalcEngine e;
    using Op = TCalcEngine::Op;
    using Fn = TCalcEngine::Function;
    for (const char* k = keys; *k; ++k) {
        switch (*k) {
            case ',':
                e.Comma();
                break;
            case '+':
                e.Apply(Op::Add);
                break;
            case '-':
                e.Apply(Op::Subtract);
                break;
            case '*':
                e.Apply(Op::Multiply);
                break;
            case '/':
                e.Apply(Op::Divide);
                break;
            case '=':
                e.Equals();
                break;
            case 'C':
                e.Clear();
                break;
            case 'B':
                e.Backspace();
                break;
            case 'N':
                e.Negate();
                break;
            case 'q':
                e.Apply(Fn::Square);
                break;
            case 'r':
                e.Apply(Fn::SquareRoot);
                break;
            case 's':
                e.Apply(Fn::Sin);
                break;
            case 'c':
                e.Apply(Fn::Cos);
                break;
            case 't':
                e.Apply(Fn::Tan);
                break;
            case ' ':
                break;
            default:
                e.Digit(*k - '0');
                break;
        }
    }
    return e.Display();
}

TEST(CalcEngine, KeysGiveWhatAPocketCalculatorShows) {
    const struct {
        const char* keys;
        const char* shown;
    } cases[] = {
        {"", "0"},
        {"007", "7"},
        {"1,5", "1,5"},
        {",5", "0,5"},
        {"1,2,3", "1,23"},
        {"1234567890123456789", "123456789012345"},  // 15 digits at most
        {"12B", "1"},
        {"1BB", "0"},
        {"2+3=", "5"},
        {"2+3*4=", "20"},  // in the order typed
        {"2+*4=", "8"},    // the second operator replaces the first
        {"7-9=", "-2"},
        {"1/3=", "0,333333333333"},
        {"2/3=", "0,666666666667"},
        {"0,1+0,2=", "0,3"},
        {"1-0,9-0,1=", "0"},
        {"0,3-0,1-0,2=", "0"},
        {"5N", "-5"},
        {"5NN", "5"},
        {"0N", "0"},
        {"5+3=B", "8"},  // a result is not edited digit by digit
        {"5+3=4", "4"},  // a digit after = starts a new number
        {"9r", "3"},
        {"2r", "1,41421356237"},
        {"12q", "144"},
        {"30s", "0,5"},
        {"180s", "0"},
        {"90s", "1"},
        {"270s", "-1"},
        {"60c", "0,5"},
        {"90c", "0"},
        {"45t", "1"},
        {"30Ns", "-0,5"},
        {"390s", "0,5"},
        {"6,5/2,6=", "2,5"},
        // 600 nm seen at 18 cm on a screen 50 cm behind a grating of 1,5·10⁻⁵ m:
        {"18*1,5/50=", "0,54"},
        {"99999999*99999999=", "9,9999998E15"},
        {"1/99999999=/99999999=", "1,00000002E-16"},
        {"0,000001/10=", "1E-7"},
        {"2+3=C", "0"},
    };
    for (const auto& c : cases) EXPECT_EQ(Pressed(c.keys), QString::fromUtf8(c.shown)) << c.keys;
}

TEST(CalcEngine, ErrorsShowAMessageAndTheNextKeyStartsAfresh) {
    const struct {
        const char* keys;
        const char* shown;
        bool failed;
    } cases[] = {
        {"5/0=", "Деление на ноль невозможно", true},
        {"4Nr", "Недопустимый ввод", true},
        {"90t", "Недопустимый ввод", true},
        {"270Nt", "Недопустимый ввод", true},
        {"5/0=7", "7", false},
        {"5/0=7+1=", "8", false},
        {"5/0=B", "0", false},
        {"5/0==", "0", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        EXPECT_EQ(Pressed(c.keys), QString::fromUtf8(c.shown));
    }
    TCalcEngine e;
    e.Digit(5);
    e.Apply(TCalcEngine::Op::Divide);
    e.Digit(0);
    e.Equals();
    EXPECT_TRUE(e.Failed());
    e.Digit(1);
    EXPECT_FALSE(e.Failed());
}

}  // namespace
