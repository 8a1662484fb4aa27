/*
 * Asks for the lesson code, name, class and variant in a modal dialog that is accepted only once
 * they form a valid identity. Pressing the start button runs accept(), which passes the raw texts
 * to Read(). Read() returns either the cleaned values or a message with the index of the field at
 * fault. A failure keeps the dialog open at that field; a success stores the identity and then
 * closes it, so identity_ is meaningful only after acceptance.
 */
#include "shell/lesson/startform.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "shell/base/lesson.h"
#include "shell/controls/control.h"
#include "shell/controls/screenreader.h"

namespace {

// The length limit also cuts text that is pasted or set by the program.
QLineEdit* Field(QWidget* parent, int maxLength, const QString& name) {
    auto* f = new QLineEdit(parent);
    f->setMaxLength(maxLength);
    f->setAccessibleName(name);
    return f;
}

}  // namespace

TLessonStartForm::TLessonStartForm(QWidget* parent, const QString& standTitle, const QString& code)
    : QDialog(parent) {
    setWindowTitle(QStringLiteral("Лабораторная работа (урок)"));
    setFont(MakeFont(QStringLiteral("Arial"), 16));
    setModal(true);

    auto* heading = new QLabel(
        QStringLiteral("«%1»\nВведите код урока с доски, свою фамилию и имя, класс и номер "
                       "варианта.")
            .arg(standTitle),
        this);
    heading->setWordWrap(true);

    // Wider than the 16 characters a code may have, so that a code slightly too long is refused
    // with a message instead of being cut to another one.
    CodeField = Field(this, 24, QStringLiteral("Код урока"));
    CodeField->setText(code);
    NameField = Field(this, 60, QStringLiteral("Фамилия и имя"));
    GroupField = Field(this, 10, QStringLiteral("Класс"));
    // Three characters for a two-digit number: "100" can be typed and refused, where a limit of
    // two would turn it into variant 10.
    VariantField = Field(this, 3, QStringLiteral("Вариант, от 1 до 40"));
    // Only a hint to on-screen keyboards; letters can still be typed, so Read() has to check.
    VariantField->setInputMethodHints(Qt::ImhDigitsOnly);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Код урока:"), CodeField);
    form->addRow(QStringLiteral("Фамилия и имя:"), NameField);
    form->addRow(QStringLiteral("Класс:"), GroupField);
    form->addRow(QStringLiteral("Вариант (1–40):"), VariantField);

    Message = new QLabel(this);
    Message->setWordWrap(true);
    Message->setStyleSheet(QStringLiteral("color: #c00000"));
    Message->setAccessibleName(QStringLiteral("Сообщение"));
    SetAccessibleNotice(Message);

    StartButton = new QPushButton(QStringLiteral("Начать"), this);
    // Enter in a field presses this button.
    StartButton->setDefault(true);
    CancelButton = new QPushButton(QStringLiteral("Отмена"), this);
    // accept is virtual, so this connection reaches the override below and its checks, not
    // QDialog's own version.
    connect(StartButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(StartButton);
    buttons->addWidget(CancelButton);

    auto* page = new QVBoxLayout(this);
    page->addWidget(heading);
    page->addLayout(form);
    page->addWidget(Message);
    page->addLayout(buttons);
    setMinimumWidth(520);
}

// The form takes the keyboard as it opens, over a window the pupil may have clicked in last;
// a code already given is not asked again: the pupil starts at the name.
void TLessonStartForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    activateWindow();
    (CodeField->text().isEmpty() ? CodeField : NameField)->setFocus(Qt::OtherFocusReason);
}

// Writes both outputs on every path, so neither pointer may be null. The index is 0 for the code,
// 1 for the name, 3 for the variant and -1 on success; 2, the class, is never reported because it
// may stay empty.
std::optional<LessonIdentity> TLessonStartForm::Read(const QString& code, const QString& pupil,
                                                     const QString& group, const QString& variant,
                                                     QString* message, int* field) {
    const auto fail = [&](int which, const QString& text) -> std::optional<LessonIdentity> {
        *message = text;
        *field = which;
        return std::nullopt;
    };
    const std::optional<QString> canonical = lesson::NormalizeCode(code);
    // Tested before the normalised code, so that an empty field gets a request and not a complaint
    // quoting «».
    if (code.trimmed().isEmpty())
        return fail(0, QStringLiteral("Введите код урока, который учитель написал на доске."));
    if (!canonical)
        return fail(0, QStringLiteral("Код урока «%1» не подходит: в нём от 3 до 16 букв и "
                                      "цифр.")
                           .arg(code.trimmed()));
    // Outer spaces go and inner runs become one: "  Иванов   Пётр " is kept as "Иванов Пётр".
    const QString name = pupil.simplified();
    if (name.isEmpty()) return fail(1, QStringLiteral("Введите фамилию и имя."));
    bool ok = false;
    const int v = variant.trimmed().toInt(&ok);
    if (variant.trimmed().isEmpty()) return fail(3, QStringLiteral("Введите номер варианта."));
    // Text that is no number and a number out of range share one message. The typed text is
    // inserted last, so a '%' in it cannot be replaced by a later arg.
    if (!ok || v < lesson::kFirstVariant || v > lesson::kLastVariant)
        return fail(3, QStringLiteral("Вариант — целое число от %1 до %2, а не «%3».")
                           .arg(lesson::kFirstVariant)
                           .arg(lesson::kLastVariant)
                           .arg(variant.trimmed()));
    message->clear();
    *field = -1;
    return LessonIdentity{*canonical, name, group.simplified(), v};
}

void TLessonStartForm::accept() {
    QString text;
    int which = -1;
    const std::optional<LessonIdentity> id =
        Read(CodeField->text(), NameField->text(), GroupField->text(), VariantField->text(), &text,
             &which);
    if (!id) {
        Message->setText(text);
        // The order must match the indices Read() reports; the class keeps its place so that 3
        // still means the variant.
        QLineEdit* fields[] = {CodeField, NameField, GroupField, VariantField};
        fields[which]->setFocus(Qt::OtherFocusReason);
        // Selected, so that the next key replaces the wrong entry.
        fields[which]->selectAll();
        AnnounceNotice(Message);
        return;
    }
    // Stored before the base call, because that call ends the dialog and signals acceptance to
    // whoever reads the identity.
    identity_ = *id;
    QDialog::accept();
}
