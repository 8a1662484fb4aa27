// The shared window frame: size, pages and their switching, start-up order, first focus,
// the page buttons and closing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "shell/frame/labform.h"
#include "shell/frame/probe_form.h"
#include "test_support.h"

namespace {

// Checks the window frame through ProbeForm, whose constructor runs FormCreate, so the start-up
// calls are already recorded when a test gets the form. The start-up and layout tests read a form
// that is not shown; those on page switching, focus and closing show it and wait for it first,
// because isVisible() and keyboard focus depend on a shown window. Clicks go to the frame's own
// buttons, and the recorded calls reveal a redraw.
TEST(LabForm, StartUpShowsTheTitlePageThenRunsTheStandStepsAndOneRedraw) {
    ProbeForm form;
    // P1=1 is expected although the form is not shown yet: Visible() gives the page's own state,
    // where isVisible() would still be false.
    EXPECT_EQ(form.calls, QStringList({"startup", "paint_st P1=1 P2=0 P3=0"}));
    EXPECT_EQ(form.windowTitle(), "Проба");
}

TEST(LabForm, FixedWhiteClientAreaPagesAndButtons) {
    for (int height : {665, 669}) {
        SCOPED_TRACE(height);
        ProbeForm form(height);
        EXPECT_EQ(form.size(), QSize(992, height));
        EXPECT_EQ(form.minimumSize(), form.maximumSize());
        EXPECT_FALSE(form.windowFlags() & Qt::WindowMaximizeButtonHint);
        EXPECT_EQ(form.palette().color(QPalette::Window), QColor(Qt::white));
        // The pages share one rectangle, so a page left visible would overlap another. It ends at
        // 617, above the buttons at 632, and stays the same when the window is 669 high.
        for (TPanel* p : {form.P1, form.P2, form.P3})
            EXPECT_EQ(p->geometry(), QRect(0, 0, 992, 617));
        const struct {
            TButton* b;
            const char* caption;
            int left;
        } buttons[] = {{form.Button4, "Заставка", 5},
                       {form.Button1, "Ход работы", 141},
                       {form.Button2, "Эксперимент", 277},
                       {form.Button3, "Калькулятор", 413},
                       {form.Button5, "Закрыть", 840}};
        for (const auto& b : buttons) {
            EXPECT_EQ(b.b->Caption(), QString::fromUtf8(b.caption));
            EXPECT_EQ(b.b->geometry(), QRect(b.left, 632, 120, 25));
            EXPECT_EQ(b.b->parentWidget(), &form) << "page buttons belong to the window";
            EXPECT_EQ(b.b->font().pixelSize(), 16);
        }
    }
}

TEST(LabForm, PageButtonsSwitchExactlyOneVisiblePage) {
    ProbeForm form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // Button2 comes twice in a row to show that pressing the current page's button keeps that page
    // open.
    const struct {
        TButton* button;
        bool p1, p2, p3;
    } steps[] = {
        {form.Button2, false, false, true}, {form.Button2, false, false, true},
        {form.Button1, false, true, false}, {form.Button4, true, false, false},
        {form.Button2, false, false, true},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.button->Caption().toStdString());
        QTest::mouseClick(s.button, Qt::LeftButton);
        EXPECT_EQ(form.P1->isVisible(), s.p1);
        EXPECT_EQ(form.P2->isVisible(), s.p2);
        EXPECT_EQ(form.P3->isVisible(), s.p3);
    }
    EXPECT_EQ(form.calls.size(), 2) << "switching pages redraws nothing";
}

TEST(LabForm, FirstFocusIsTheProcedureButtonAndPagesStackP3OnTop) {
    ProbeForm form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    // Button1 takes the focus although Button4 stands leftmost, at 5 against 141.
    EXPECT_EQ(QApplication::focusWidget(), form.Button1);
    const auto kids = form.children();
    // Qt stacks sibling widgets in the order of children(), the later ones on top.
    EXPECT_LT(kids.indexOf(form.P1), kids.indexOf(form.P2));
    EXPECT_LT(kids.indexOf(form.P2), kids.indexOf(form.P3));
    // Tab order: Button1, Button2, Button3, Button4, Button5.
    EXPECT_EQ(form.Button1->nextInFocusChain(), form.Button2);
    EXPECT_EQ(form.Button2->nextInFocusChain(), form.Button3);
    EXPECT_EQ(form.Button3->nextInFocusChain(), form.Button4);
    EXPECT_EQ(form.Button4->nextInFocusChain(), form.Button5);
}

TEST(LabForm, CloseButtonClosesTheWindowWithoutAQuestion) {
    ProbeForm form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QTest::mouseClick(form.Button5, Qt::LeftButton);
    // The form lives on the stack and is read after closing, so closing may hide it but must not
    // delete it.
    EXPECT_FALSE(form.isVisible());
}

TEST(LabForm, ApplicationTitleIsTheProgramNameUpToItsFirstFullStop) {
    // The test executable is "shell_tests"; the error box carries that title.
    EXPECT_EQ(Application().Title, "shell_tests");
}

}  // namespace
