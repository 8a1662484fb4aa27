/*
 * Builds a calculator window whose keys are told apart by caption alone. A mouse click or a
 * keyboard stroke is turned into one of the captions in the key table, and Press maps that caption
 * to a call on the engine. The engine holds the state of the sum; the window only copies the
 * engine's text into the display after each press. Open keeps at most one window of its own, which
 * deletes itself on closing.
 */
#include "shell/frame/calculator.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace {

// The caption is more than a label: it is also the button's object name and the string Press
// compares, so a change here must be made in Press and keyPressEvent too.
struct KeyDef {
    const char16_t* caption;
    const char16_t* spoken;  // the name a screen reader says, where the caption is a sign
};

// Row by row, as the keys stand in the window.
constexpr KeyDef kKeys[6][4] = {
    {{u"C", u"сбросить"},
     {u"←", u"стереть цифру"},
     {u"√", u"квадратный корень"},
     {u"x²", u"квадрат"}},
    {{u"sin", u"синус"}, {u"cos", u"косинус"}, {u"tg", u"тангенс"}, {u"÷", u"разделить"}},
    {{u"7", nullptr}, {u"8", nullptr}, {u"9", nullptr}, {u"×", u"умножить"}},
    {{u"4", nullptr}, {u"5", nullptr}, {u"6", nullptr}, {u"−", u"минус"}},
    {{u"1", nullptr}, {u"2", nullptr}, {u"3", nullptr}, {u"+", u"плюс"}},
    {{u"±", u"сменить знак"}, {u"0", nullptr}, {u",", u"запятая"}, {u"=", u"равно"}},
};

}  // namespace

TLabCalculator::TLabCalculator(QWidget* parent) : QWidget(parent, Qt::Window) {
    setWindowTitle(QStringLiteral("Калькулятор"));
    // Closing deletes the object, so an instance must be created with new; its engine's state goes
    // with it.
    setAttribute(Qt::WA_DeleteOnClose);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(18);
    setFont(font);
    auto* grid = new QGridLayout(this);
    grid->setSpacing(4);
    display_ = new QLineEdit(this);
    display_->setReadOnly(true);
    display_->setAlignment(Qt::AlignRight);
    // A display that took the focus would receive the keystrokes itself, before keyPressEvent of
    // the window.
    display_->setFocusPolicy(Qt::NoFocus);
    display_->setMinimumHeight(40);
    display_->setAccessibleName(QStringLiteral("Результат"));
    QFont big = font;
    big.setPixelSize(24);
    display_->setFont(big);
    grid->addWidget(display_, 0, 0, 1, 4);
    for (int row = 0; row < 6; ++row)
        for (int col = 0; col < 4; ++col) {
            const KeyDef& k = kKeys[row][col];
            const QString caption = QString::fromUtf16(k.caption);
            auto* b = new QPushButton(caption, this);
            // Key finds the button by this name, so captions must stay unique in the table.
            b->setObjectName(caption);
            b->setMinimumSize(56, 44);
            b->setAutoDefault(false);
            if (k.spoken) b->setAccessibleName(QString::fromUtf16(k.spoken));
            // The caption is captured by value because the loop's own string is gone by the time
            // of a click.
            connect(b, &QPushButton::clicked, this, [this, caption] { Press(caption); });
            // Grid row 0 belongs to the display, so the 7 at kKeys[2][0] lands in grid row 3,
            // column 0.
            grid->addWidget(b, row + 1, col);
        }
    grid->setSizeConstraint(QLayout::SetFixedSize);
    Refresh();
}

TLabCalculator* TLabCalculator::Open() {
    // QPointer turns null when the closed window is deleted, so the next call makes a fresh one; a
    // plain pointer would be left dangling.
    static QPointer<TLabCalculator> one;
    if (!one) one = new TLabCalculator();
    // Shown as itself: show() would fill the whole screen where the platform shows windows so
    // by default (a browser's page).
    one->setVisible(true);
    one->raise();
    one->activateWindow();
    return one;
}

QString TLabCalculator::Display() const {
    return display_->text();
}

QPushButton* TLabCalculator::Key(const QString& caption) const {
    return findChild<QPushButton*>(caption, Qt::FindDirectChildrenOnly);
}

void TLabCalculator::Press(const QString& c) {
    using Op = TCalcEngine::Op;
    using Fn = TCalcEngine::Function;
    // The size test comes first, so that c[0] is not read from an empty string.
    if (c.size() == 1 && c[0].isDigit())
        engine_.Digit(c[0].digitValue());
    else if (c == u",")
        engine_.Comma();
    else if (c == u"C")
        engine_.Clear();
    else if (c == u"←")
        engine_.Backspace();
    else if (c == u"±")
        engine_.Negate();
    else if (c == u"+")
        engine_.Apply(Op::Add);
    else if (c == u"−")
        engine_.Apply(Op::Subtract);
    else if (c == u"×")
        engine_.Apply(Op::Multiply);
    else if (c == u"÷")
        engine_.Apply(Op::Divide);
    else if (c == u"=")
        engine_.Equals();
    else if (c == u"x²")
        engine_.Apply(Fn::Square);
    else if (c == u"√")
        engine_.Apply(Fn::SquareRoot);
    else if (c == u"sin")
        engine_.Apply(Fn::Sin);
    else if (c == u"cos")
        engine_.Apply(Fn::Cos);
    else if (c == u"tg")
        engine_.Apply(Fn::Tan);
    // Runs after a caption that matched no branch as well, which leaves the engine as it was.
    Refresh();
}

void TLabCalculator::Refresh() {
    display_->setText(engine_.Display());
}

// The keys of a keyboard: digits, the comma (or point), + - * /, Enter or = for the result,
// Backspace, Esc or Delete to clear, and letters for the functions: q x², r √, s sin, c cos,
// t tg, n ±. Space presses the focused key, Tab walks the keys.
void TLabCalculator::keyPressEvent(QKeyEvent* e) {
    const QString t = e->text();
    QString caption;
    // Enter, Backspace and Escape are matched by key code, since their text is a control character
    // or empty.
    switch (e->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Equal:
            caption = QStringLiteral("=");
            break;
        case Qt::Key_Backspace:
            caption = QStringLiteral("←");
            break;
        case Qt::Key_Escape:
        case Qt::Key_Delete:
            caption = QStringLiteral("C");
            break;
        default:
            // Arrows and bare modifiers carry no text; the caption stays empty and the event is
            // passed on below.
            if (t.size() != 1) break;
            // Lower-casing lets the letters work with Shift or Caps Lock: Q gives x² just as q
            // does.
            switch (t[0].toLower().unicode()) {
                case u'0':
                case u'1':
                case u'2':
                case u'3':
                case u'4':
                case u'5':
                case u'6':
                case u'7':
                case u'8':
                case u'9':
                    caption = t;
                    break;
                case u',':
                case u'.':
                    caption = QStringLiteral(",");
                    break;
                case u'+':
                    caption = QStringLiteral("+");
                    break;
                case u'-':
                    // The keyboard's hyphen becomes the minus sign of the table; passed on
                    // unchanged, it would match nothing in Press.
                    caption = QStringLiteral("−");
                    break;
                case u'*':
                    caption = QStringLiteral("×");
                    break;
                case u'/':
                    caption = QStringLiteral("÷");
                    break;
                case u'q':
                    caption = QStringLiteral("x²");
                    break;
                case u'r':
                    caption = QStringLiteral("√");
                    break;
                case u's':
                    caption = QStringLiteral("sin");
                    break;
                case u'c':
                    caption = QStringLiteral("cos");
                    break;
                case u't':
                    caption = QStringLiteral("tg");
                    break;
                case u'n':
                    caption = QStringLiteral("±");
                    break;
                default:
                    break;
            }
    }
    // The base class ignores a key it has no use for, which lets the event travel on.
    if (caption.isEmpty()) {
        QWidget::keyPressEvent(e);
        return;
    }
    Press(caption);
    e->accept();
}
