// The edit field's key-press filter and its plumbing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QSignalSpy>
#include <QTest>
#include <functional>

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

// --- Labels sized to their captions ----------------------------------------------------------

// What is done to a label, in order; the label's font is set before.
struct LabelSteps {
    const char* name;
    std::function<void(TLabel&)> apply;
};

const QString kTwoLines = QStringLiteral("Ход работы:\r\nвторая, более длинная строка");

// A label out of sight sizes itself as one on screen does, whether its size is asked for
// before it is shown or it is just shown: on screen the caption is laid out at once.
TEST(LabelSize, ALabelOutOfSightHasTheSizeItWouldHaveHadOnScreen) {
    const LabelSteps steps[] = {
        {"one line", [](TLabel& l) { l.SetCaption(QStringLiteral("Лабораторная работа")); }},
        {"two lines", [](TLabel& l) { l.SetCaption(kTwoLines); }},
        {"caption changed",
         [](TLabel& l) {
             l.SetCaption(QStringLiteral("Верно !"));
             l.SetCaption(QStringLiteral("Неверно !!!"));
         }},
        {"caption emptied",
         [](TLabel& l) {
             l.SetCaption(kTwoLines);
             l.SetCaption(QString());
         }},
        {"bounds set after the caption",
         [](TLabel& l) {
             l.SetCaption(kTwoLines);
             l.SetBounds(3, 4, 200, 30);
         }},
        {"width set after the caption",
         [](TLabel& l) {
             l.SetCaption(kTwoLines);
             l.SetWidth(20);
         }},
        {"auto size stopped after the caption",
         [](TLabel& l) {
             l.SetCaption(kTwoLines);
             l.SetAutoSize(false);
             l.SetCaption(QStringLiteral("x"));
         }},
        {"word wrap after the caption",
         [](TLabel& l) {
             l.SetCaption(kTwoLines);
             l.SetWordWrap(true);
             l.SetCaption(QStringLiteral("x"));
         }},
        {"auto size again",
         [](TLabel& l) {
             l.SetAutoSize(false);
             l.SetCaption(kTwoLines);
             l.SetAutoSize(true);
         }},
    };
    const QFont font = MakeFont(QStringLiteral("Arial"), 16, true, true);
    for (const LabelSteps& s : steps) {
        SCOPED_TRACE(s.name);
        QWidget window;
        window.resize(600, 200);
        QWidget page(&window);
        page.resize(600, 200);
        page.hide();
        auto make = [&](QWidget* parent) {
            auto* l = new TLabel(parent);
            l->setFont(font);
            l->SetBounds(10, 10, 50, 18);
            return l;
        };
        TLabel* onScreen = make(&window);
        TLabel* asked = make(&page);
        TLabel* shown = make(&page);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        s.apply(*onScreen);
        s.apply(*asked);
        s.apply(*shown);
        const QSize want = onScreen->size();
        EXPECT_EQ(QSize(asked->Width(), asked->Height()), want) << "asked before it is shown";
        page.show();
        EXPECT_EQ(shown->size(), want) << "shown";
        EXPECT_EQ(asked->size(), want);
    }
}

// Only a label out of sight waits: one on screen is laid out with its caption, and a label out
// of sight is laid out once, when it is first shown.
TEST(LabelSize, OnlyALabelOutOfSightWaitsForItsPage) {
    QWidget window;
    QWidget page(&window);
    page.hide();
    TLabel onScreen(&window), hidden(&page);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    onScreen.SetCaption(kTwoLines);
    hidden.SetCaption(kTwoLines);
    EXPECT_TRUE(onScreen.LaidOut());
    EXPECT_FALSE(hidden.LaidOut());
    EXPECT_EQ(hidden.size(), QSize(100, 30)) << "Qt's own geometry keeps the given rectangle";
    page.show();
    EXPECT_TRUE(hidden.LaidOut());
    EXPECT_EQ(hidden.size(), onScreen.size());
}

}  // namespace
