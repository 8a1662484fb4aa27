#pragma once
// A pupil working through a lesson's page «Измерения» with a mouse, with the keyboard alone or
// with a finger, and what of a window a pupil or a screen reader can read. Shared by both
// stands' lesson tests.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <functional>

#include "shell/base/lessonstore.h"
#include "shell/lesson/measurementspage.h"
#include "test_support.h"
#include "touch_support.h"

namespace lesson_test {

// The records of the test kept in a folder of their own, gone with the test.
class RecordFolder {
public:
    RecordFolder() {
        EXPECT_TRUE(dir_.isValid());
        lesson::SetRecordFolderForTests(dir_.path());
    }
    ~RecordFolder() { lesson::SetRecordFolderForTests(QString()); }
    QString Path() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
};

// Every text of the window that a pupil could read on the screen or a screen reader could be
// told: the name, value and description of every accessible object under the window (hidden ones
// included), and the text of every field, label and table cell, shown or not.
inline QStringList ReadableTexts(QWidget* window) {
    QStringList texts{window->windowTitle()};
    std::function<void(QAccessibleInterface*, int)> walk = [&](QAccessibleInterface* a, int depth) {
        if (!a || depth > 40) return;
        for (QAccessible::Text t :
             {QAccessible::Name, QAccessible::Value, QAccessible::Description, QAccessible::Help})
            texts << a->text(t);
        for (int i = 0; i < a->childCount(); ++i) walk(a->child(i), depth + 1);
    };
    walk(QAccessible::queryAccessibleInterface(window), 0);
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (auto* e = qobject_cast<QLineEdit*>(w)) texts << e->text();
        if (auto* l = qobject_cast<QLabel*>(w)) texts << l->text();
        if (auto* t = qobject_cast<QTableWidget*>(w))
            for (int r = 0; r < t->rowCount(); ++r)
                for (int c = 0; c < t->columnCount(); ++c)
                    if (t->item(r, c)) texts << t->item(r, c)->text();
        texts << w->accessibleName() << w->accessibleDescription() << w->toolTip();
    }
    return texts;
}

// The texts in which `number` stands as a number of its own ("480" in "λ = 480 нм", not in
// "1480" or "4,80").
inline QStringList TextsWithNumber(const QStringList& texts, const QString& number) {
    const QRegularExpression re(QStringLiteral("(^|[^0-9,.])") +
                                QRegularExpression::escape(number) +
                                QStringLiteral("($|[^0-9,.])"));
    QStringList found;
    for (const QString& t : texts)
        if (re.match(t).hasMatch()) found << t;
    return found;
}

enum class Hand { Mouse, Keyboard, Finger };
inline const char* HandName(Hand h) {
    return h == Hand::Mouse ? "mouse" : h == Hand::Keyboard ? "keyboard" : "finger";
}

// Keys to whichever control has the focus, through the window as the keyboard delivers them.
inline void Key(QWidget* window, Qt::Key key, Qt::KeyboardModifiers m = {}) {
    QTest::keyClick(window->window()->windowHandle(), key, m);
}
// Each character as a key of its own to the control with the focus; a letter that no key of
// the Latin layout gives (Cyrillic, «±») comes as the text of a key, as a Russian layout or an
// on-screen keyboard sends it.
inline void Type(QWidget* window, const QString& text) {
    for (QChar c : text) {
        QWidget* to = QApplication::focusWidget();
        ASSERT_NE(to, nullptr) << "no control has the focus to type «" << text.toStdString()
                               << "» into";
        if (c.unicode() < 0x80)
            QTest::keyClicks(to, QString(c));
        else
            QTest::sendKeyEvent(QTest::Click, to, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    (void)window;
}

// Tab from the control with the focus until `target` has it; fails when Tab goes round the
// whole window without reaching it.
inline void TabTo(QWidget* target) {
    QWidget* window = target->window();
    for (int presses = 0; presses < 300; ++presses) {
        if (target->hasFocus()) return;
        Key(window, Qt::Key_Tab);
    }
    ADD_FAILURE() << "Tab never reached «" << target->accessibleName().toStdString() << "»";
}

// A press of a button with the hand: a click, Tab to it and Space, or a tap.
inline void Press(QWidget* button, Hand hand) {
    const QPoint middle = button->rect().center();
    switch (hand) {
        case Hand::Mouse:
            pupil::Press(button, middle);
            pupil::Release(button, middle);
            break;
        case Hand::Keyboard:
            TabTo(button);
            Key(button, Qt::Key_Space);
            break;
        case Hand::Finger:
            touch::Tap(button, middle);
            break;
    }
    QCoreApplication::processEvents();
}

// Types `text` into a cell of the table: the mouse clicks the cell, the finger taps it (the
// on-screen keyboard then types), the keyboard comes to the table by Tab and to the cell by the
// arrows. Return ends the cell.
inline void TypeCell(TMeasurementsPage* page, int row, int column, const QString& text, Hand hand) {
    QTableWidget* t = page->Table;
    QWidget* view = t->viewport();
    const QPoint at = t->visualRect(t->model()->index(row, column)).center();
    switch (hand) {
        case Hand::Mouse:
            pupil::Press(view, at);
            pupil::Release(view, at);
            break;
        case Hand::Finger:
            touch::Tap(view, at);
            break;
        case Hand::Keyboard: {
            if (!t->hasFocus()) TabTo(t);
            ASSERT_TRUE(t->hasFocus());
            if (t->currentRow() < 0) Key(t, Qt::Key_Home);
            // The arrows, as many as the cells lie apart, and one more to show that they stop.
            for (int n = 0; n < 20 && t->currentRow() < row; ++n) Key(t, Qt::Key_Down);
            for (int n = 0; n < 20 && t->currentRow() > row; ++n) Key(t, Qt::Key_Up);
            for (int n = 0; n < 20 && t->currentColumn() < column; ++n) Key(t, Qt::Key_Right);
            for (int n = 0; n < 20 && t->currentColumn() > column; ++n) Key(t, Qt::Key_Left);
            break;
        }
    }
    QCoreApplication::processEvents();
    ASSERT_EQ(t->currentRow(), row);
    ASSERT_EQ(t->currentColumn(), column);
    if (hand == Hand::Keyboard) {
        // The first key opens the cell with that key.
        Type(t, text);
    } else {
        // The cell's editor has the focus once the cell is open for typing: at once for a cell
        // newly chosen, after the double-click time for a click on the cell already chosen.
        QTRY_VERIFY2_WITH_TIMEOUT(
            t->isAncestorOf(QApplication::focusWidget()) && QApplication::focusWidget() != t,
            "the cell did not open for typing", 5000);
        Key(t, Qt::Key_A, Qt::ControlModifier);
        Type(t, text);
    }
    Key(t, Qt::Key_Return);
    QCoreApplication::processEvents();
    ASSERT_EQ(t->item(row, column)->text(), text);
}

// Types into a field: clicked, tapped or reached by Tab; what was there is replaced.
inline void TypeField(QLineEdit* field, const QString& text, Hand hand) {
    const QPoint at = field->rect().center();
    switch (hand) {
        case Hand::Mouse:
            pupil::Press(field, at);
            pupil::Release(field, at);
            break;
        case Hand::Finger:
            touch::Tap(field, at);
            break;
        case Hand::Keyboard:
            TabTo(field);
            break;
    }
    QCoreApplication::processEvents();
    ASSERT_TRUE(field->hasFocus()) << "a " << HandName(hand) << " did not reach the field";
    Key(field, Qt::Key_A, Qt::ControlModifier);
    Key(field, Qt::Key_Backspace);
    Type(field, text);
    ASSERT_EQ(field->text(), text);
}

}  // namespace lesson_test
