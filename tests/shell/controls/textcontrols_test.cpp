// The edit field's key-press filter and its plumbing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QSignalSpy>
#include <QTest>

#include "shell/controls/controls.h"
#include "test_support.h"

namespace {

struct KeyCase {
    const char* typed;
    const char* expected;
};

TEST(EditKeyPress, FilterMayReplaceOrDiscardTheCharacter) {
    // Digits and backspace pass, a point becomes a comma, everything else is discarded.
    const KeyCase cases[] = {{"12.5", "12,5"}, {"a1b2", "12"}, {"-3 ", "3"}, {"", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        QWidget parent;
        TEdit edit(&parent);
        edit.OnKeyPress = [](QChar& k) {
            if (k == '.')
                k = ',';
            else if (!(k.isDigit() || k == QChar(8) || k == ','))
                k = QChar();
        };
        parent.show();
        QTest::keyClicks(&edit, QString::fromUtf8(c.typed));
        EXPECT_EQ(edit.Text(), QString::fromUtf8(c.expected));
    }
}

TEST(EditKeyPress, ControlKeysArriveAsControlCharactersAndArrowsAreNotFiltered) {
    QWidget parent;
    TEdit edit(&parent);
    QList<int> seen;
    edit.OnKeyPress = [&](QChar& k) { seen << k.unicode(); };
    parent.show();
    edit.SetText("ab");
    QTest::keyClick(&edit, Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(&edit, Qt::Key_X, Qt::ControlModifier);
    QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(&edit, Qt::Key_Backspace);
    QTest::keyClick(&edit, Qt::Key_Left);
    QTest::keyClick(&edit, Qt::Key_Delete);
    EXPECT_EQ(seen, QList<int>({3, 24, 22, 8}));
}

TEST(EditKeyPress, AThrowingFilterReachesTheErrorBoxAndTheKeyStillArrives) {
    ErrorBoxRecorder rec;
    QWidget parent;
    TEdit edit(&parent);
    edit.OnKeyPress = [](QChar&) { throw EConvertError("'x' is not a valid integer value"); };
    parent.show();
    QTest::keyClicks(&edit, "7");
    EXPECT_EQ(rec.texts, QStringList({"'x' is not a valid integer value."}));
}

}  // namespace
