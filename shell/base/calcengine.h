#pragma once
// The arithmetic of the lab's own calculator, as a pupil knows it from a pocket calculator:
// numbers typed digit by digit with the decimal comma, + − × ÷ applied in the order typed
// (2 + 3 × 4 = 20), x², √ and sin, cos, tg of an angle in degrees applied at once to the number
// shown, = repeating nothing. No memory. No GUI: the calculator window shows Display() and
// feeds the keys in.
#include <QString>

class TCalcEngine {
public:
    enum class Op { None, Add, Subtract, Multiply, Divide };
    enum class Function { Square, SquareRoot, Sin, Cos, Tan };

    // The longest number a pupil can type, in digits.
    static constexpr int kMaxDigits = 15;

    const QString& Display() const { return display_; }
    // Whether the display shows an error message; the next key starts afresh.
    bool Failed() const { return failed_; }

    void Digit(int digit);  // 0..9
    void Comma();
    void Backspace();
    void Clear();
    void Negate();
    void Apply(Op op);
    void Apply(Function f);
    void Equals();

    // A number as the display writes it: up to 12 significant digits, the decimal comma, no
    // trailing zeros, a power of ten only beyond 10^12 or below 10^-6.
    static QString Format(double v);

private:
    double Shown() const;
    void Show(double v);
    void Fail(const QString& message);
    // Starts afresh after an error, as the pupil expects from any key but a digit's.
    void Recover();

    QString display_ = QStringLiteral("0");
    double accumulator_ = 0;
    Op pending_ = Op::None;
    bool fresh_ = true;  // the next digit starts a new number
    bool failed_ = false;
};
