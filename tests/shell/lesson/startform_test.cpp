// The lesson's start form: what it accepts, the one line that says what to mend, and the form
// filled and sent by keyboard alone as a pupil (or a screen reader's user) does.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "shell/lesson/lessonsession.h"
#include "shell/lesson/startform.h"
#include "test_support.h"

namespace {

struct ReadCase {
    const char* what;
    const char* code;
    const char* name;
    const char* group;
    const char* variant;
    int field;         // the field to mend, -1 when the entries are taken
    const char* says;  // part of the message
};

TEST(LessonStartForm, TakesAWholeEntryAndNamesTheFieldToMend) {
    const ReadCase cases[] = {
        {"everything given", "abc-12", "Иванов Иван", "9Б", "7", -1, ""},
        {"the first variant", "ABC12", "Иванов", "", "1", -1, ""},
        {"the last variant", "ABC12", "Иванов", "", "40", -1, ""},
        {"spaces round the variant", "ABC12", "Иванов", "", " 12 ", -1, ""},
        {"no code", "  ", "Иванов", "", "7", 0, "код урока"},
        {"a code too short", "ab", "Иванов", "", "7", 0, "от 3 до 16"},
        {"a code with a sign", "ab?12", "Иванов", "", "7", 0, "от 3 до 16"},
        {"no name", "ABC12", "   ", "9Б", "7", 1, "фамилию"},
        {"no variant", "ABC12", "Иванов", "9Б", "", 3, "номер варианта"},
        {"variant 0", "ABC12", "Иванов", "9Б", "0", 3, "от 1 до 40"},
        {"variant 41", "ABC12", "Иванов", "9Б", "41", 3, "от 1 до 40"},
        {"a variant in words", "ABC12", "Иванов", "9Б", "семь", 3, "от 1 до 40"},
        {"a negative variant", "ABC12", "Иванов", "9Б", "-3", 3, "от 1 до 40"},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.what);
        QString message;
        int field = -2;
        const std::optional<LessonIdentity> id = TLessonStartForm::Read(
            QString::fromUtf8(c.code), QString::fromUtf8(c.name), QString::fromUtf8(c.group),
            QString::fromUtf8(c.variant), &message, &field);
        EXPECT_EQ(field, c.field);
        EXPECT_EQ(id.has_value(), c.field < 0);
        EXPECT_TRUE(message.contains(QString::fromUtf8(c.says))) << message.toStdString();
        if (!id) continue;
        EXPECT_EQ(id->pupil, QString::fromUtf8(c.name).simplified());
        EXPECT_EQ(id->variant, QString::fromUtf8(c.variant).trimmed().toInt());
    }
    QString message;
    int field = 0;
    EXPECT_EQ(TLessonStartForm::Read(QStringLiteral("abc-12"), QStringLiteral(" Иванов  Иван "),
                                     QStringLiteral(" 9Б "), QStringLiteral("7"), &message, &field)
                  ->code,
              QStringLiteral("ABC12"));
}

// Keys through the window to the control with the focus.
void Keys(QWidget* w, const QString& text) {
    for (QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClicks(QApplication::focusWidget(), QString(c));
        else
            QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown,
                                QString(c), Qt::NoModifier);
    }
    (void)w;
}
void Key(QWidget* w, Qt::Key k) {
    QTest::keyClick(w->window()->windowHandle(), k);
}

TEST(LessonStartForm, FilledAndSentByKeyboardWithTheMistakeSaidOnTheWay) {
    QWidget owner;
    owner.resize(400, 300);
    owner.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&owner));
    TLessonStartForm form(&owner, QStringLiteral("Оптическая сила линзы"), QStringLiteral("XY7"));
    form.open();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    // The code came with the start: the pupil begins at the name, once the window system has
    // made the form the active window.
    [&] { QTRY_VERIFY_WITH_TIMEOUT(form.NameField->hasFocus(), 10000); }();
    ASSERT_TRUE(form.NameField->hasFocus());
    EXPECT_EQ(form.CodeField->text(), QStringLiteral("XY7"));
    Keys(&form, QStringLiteral("Сидоров Пётр"));
    Key(&form, Qt::Key_Tab);
    Keys(&form, QStringLiteral("8А"));
    Key(&form, Qt::Key_Tab);
    Keys(&form, QStringLiteral("77"));
    Key(&form, Qt::Key_Return);
    // Not sent: the line says what is wrong, the variant's field has the focus, all selected.
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(form.Message->text().contains(QStringLiteral("«77»")));
    EXPECT_TRUE(form.VariantField->hasFocus());
    Keys(&form, QStringLiteral("17"));
    Key(&form, Qt::Key_Return);
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(form.Identity().code, QStringLiteral("XY7"));
    EXPECT_EQ(form.Identity().pupil, QStringLiteral("Сидоров Пётр"));
    EXPECT_EQ(form.Identity().group, QStringLiteral("8А"));
    EXPECT_EQ(form.Identity().variant, 17);
    // Every field is named for a screen reader.
    for (QLineEdit* f : {form.CodeField, form.NameField, form.GroupField, form.VariantField})
        EXPECT_FALSE(f->accessibleName().isEmpty());
}

// A course's learner starts without the form: the lesson code from the package's launch data
// (else from the page's address), the learner's name, no class, the variant from the learner's
// id; without a code or an id the form is needed after all.
TEST(LessonFromACourse, TakesTheCodeNameAndVariantFromTheCourse) {
    struct Case {
        const char* what;
        course::Learner learner;
        const char* addressCode;
        bool started;
        const char* code;
        const char* pupil;
    } cases[] = {
        {"the launch data's code",
         {"Иванова, Мария", "s-1042", "lab-1", ""},
         "",
         true,
         "LAB1",
         "Иванова Мария"},
        {"launch data over the address",
         {"Иванова, Мария", "s-1042", "LAB1", ""},
         "XYZ9",
         true,
         "LAB1",
         "Иванова Мария"},
        {"the address's code when the course has none",
         {"Иванова, Мария", "s-1042", "", ""},
         "lab1",
         true,
         "LAB1",
         "Иванова Мария"},
        {"no name: the id stands for it", {"", "s-1042", "LAB1", ""}, "", true, "LAB1", "s-1042"},
        {"no code anywhere", {"Иванова, Мария", "s-1042", "", ""}, "", false, "", ""},
        {"a code the rule refuses", {"Иванова, Мария", "s-1042", "a?", ""}, "", false, "", ""},
        {"no learner id", {"Иванова, Мария", "  ", "LAB1", ""}, "", false, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<LessonIdentity> id = CourseIdentity(
            QStringLiteral("spectrolab"), c.learner, QString::fromUtf8(c.addressCode));
        ASSERT_EQ(id.has_value(), c.started);
        if (!id) continue;
        EXPECT_EQ(id->code, QString::fromUtf8(c.code));
        EXPECT_EQ(id->pupil, QString::fromUtf8(c.pupil));
        EXPECT_EQ(id->group, QString());
        EXPECT_EQ(id->variant, lesson::CourseVariant(QStringLiteral("spectrolab"), id->code,
                                                     c.learner.id.trimmed()));
    }
}

}  // namespace
