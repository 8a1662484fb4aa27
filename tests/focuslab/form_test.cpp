// The lens stand's window content: every control in its place with its text, font and flags,
// the stacking the pupil relies on (the ruler over the scene, the procedure over the empty
// part of the introduction), the lens selector at the ends of its range, and the title
// animation driven tick by tick through its own timer.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFontMetrics>
#include <QStringList>
#include <QTimerEvent>
#include <QtTest/QTest>
#include <memory>
#include <optional>
#include <vector>

#include "focuslab/mainUnit.h"
#include "test_support.h"

// Readable texts in the failure messages.
static void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace {

// The real window, its handlers wired and its first scene drawn.
using Form = focuslab::TForm1;

// Each test gets a form of its own, built with the fixture before SetUp runs and not shown unless
// the test shows it, so the checks read geometry and flags rather than the screen. LayOutLabels
// has to come first: labels of pages not yet opened report LaidOut() false (see the last test),
// which is why that test opens its own window instead of using this fixture.
class FocusFormTest : public ::testing::Test {
protected:
    void SetUp() override { LayOutLabels(form.get()); }
    std::unique_ptr<Form> form = std::make_unique<Form>();
};

// Joins with CR LF, the break the captions hold, and adds none after the last line: nine procedure
// lines have eight breaks. ProcedureTextsFitTheirRectanglesLineForLine splits on the same pair.
QString Lines(const QStringList& lines) {
    return lines.join(QStringLiteral("\r\n"));
}

// ---------------------------------------------------------------- places and sizes

struct Place {
    const char* name;
    QWidget* control;
    QWidget* parent;
    // In the parent's coordinates, as pos() gives them, so a control inside a group box is placed
    // relative to that box and not to the window.
    QRect rect;
    bool sizedToText;  // a label that takes the size of its text in its font
    // The control's own flag. It says nothing about whether the page holding it is open.
    bool visible;
};

// The rows hold raw pointers into the form, so the result is of use only while that form lives. A
// new control needs a row here to have its place checked; the overlap, font and stacking tests
// keep tables of their own.
std::vector<Place> Places(Form& f) {
    return {
        {"Label1", f.Label1, f.P1, {144, 16, 215, 24}, true, true},
        {"Label2", f.Label2, f.P1, {120, 504, 722, 24}, true, true},
        {"GroupBox2", f.GroupBox2, f.P1, {8, 104, 977, 385}, false, true},
        {"Shape1", f.Shape1, f.GroupBox2, {104, 8, 201, 369}, false, true},
        {"Image1", f.Image1, f.GroupBox2, {312, 10, 518, 113}, false, true},
        {"RxGIFAnimator1", f.RxGIFAnimator1, f.GroupBox2, {112, 16, 183, 356}, false, true},
        {"GroupBox1", f.GroupBox1, f.P2, {8, 8, 977, 601}, false, true},
        {"Label3", f.Label3, f.GroupBox1, {16, 16, 130, 24}, true, true},
        {"Label9", f.Label9, f.GroupBox1, {8, 40, 961, 145}, false, true},
        {"Label10", f.Label10, f.GroupBox1, {8, 144, 961, 241}, false, true},
        {"GroupBox3", f.GroupBox3, f.P3, {8, 8, 977, 489}, false, true},
        {"Img_osn", f.Img_osn, f.GroupBox3, {8, 25, 960, 433}, false, true},
        {"Img_lin", f.Img_lin, f.GroupBox3, {17, 35, 23, 343}, false, false},
        {"Img_sv", f.Img_sv, f.GroupBox3, {34, 132, 17, 114}, false, false},
        {"Img_linej", f.Img_linej, f.GroupBox3, {537, 35, 421, 69}, false, true},
        {"Img_obr_sv", f.Img_obr_sv, f.GroupBox3, {66, 132, 17, 114}, false, false},
        {"Img_mn_sv", f.Img_mn_sv, f.GroupBox3, {98, 132, 17, 114}, false, false},
        {"GroupBox4", f.GroupBox4, f.P3, {8, 504, 977, 105}, false, true},
        {"Shp_spektr", f.Shp_spektr, f.GroupBox4, {47, 40, 418, 26}, false, true},
        {"Img_polz", f.Img_polz, f.GroupBox4, {50, 68, 11, 15}, false, true},
        {"Label4", f.Label4, f.GroupBox4, {520, 12, 110, 18}, true, true},
        {"Label5", f.Label5, f.GroupBox4, {669, 12, 76, 18}, true, true},
        {"Lbl_otv", f.Lbl_otv, f.GroupBox4, {858, 76, 58, 18}, true, false},
        {"Image2", f.Image2, f.GroupBox4, {48, 43, 413, 22}, false, true},
        {"Label6", f.Label6, f.GroupBox4, {4, 12, 253, 18}, true, true},
        {"Label7", f.Label7, f.GroupBox4, {773, 12, 190, 18}, true, true},
        {"Ed_num_l", f.Ed_num_l, f.GroupBox4, {520, 40, 25, 26}, false, true},
        {"Ed_d", f.Ed_d, f.GroupBox4, {4, 40, 41, 26}, false, true},
        {"Ed_f", f.Ed_f, f.GroupBox4, {674, 40, 39, 26}, false, true},
        {"Button6", f.Button6, f.GroupBox4, {520, 70, 120, 26}, false, true},
        {"UpDown1", f.UpDown1, f.GroupBox4, {545, 40, 16, 26}, false, true},
        {"Ed_o", f.Ed_o, f.GroupBox4, {778, 40, 63, 26}, false, true},
        {"Ed_otv_f", f.Ed_otv_f, f.GroupBox4, {674, 70, 39, 26}, false, false},
        {"Ed_otv_o", f.Ed_otv_o, f.GroupBox4, {778, 70, 63, 26}, false, false},
    };
}

TEST_F(FocusFormTest, EveryControlHasItsParentPlaceSizeAndVisibility) {
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Оптическая сила линзы"));
    EXPECT_EQ(form->size(), QSize(992, 669));
    for (const Place& c : Places(*form)) {
        SCOPED_TRACE(c.name);
        // Stops before the first dereference, so a control that was not created ends the test
        // under its name instead of crashing it.
        ASSERT_NE(c.control, nullptr);
        EXPECT_EQ(c.control->parentWidget(), c.parent);
        EXPECT_EQ(c.control->pos(), c.rect.topLeft());
        // Text metrics vary a little between machines, hence the tolerance: a tenth of the width
        // in whole pixels plus 2, and 3 pixels of height. For Label1, 215 wide and 24 high, this
        // is 215 / 10 + 2 = 23, so 192 to 238 by 21 to 27 passes. Positions get no tolerance.
        if (c.sizedToText) {
            // Sized by the font's metrics (Arial or its metric twin): a wrong font or height
            // shows up as a rectangle far from the one of the form.
            EXPECT_NEAR(c.control->width(), c.rect.width(), c.rect.width() / 10 + 2);
            EXPECT_NEAR(c.control->height(), c.rect.height(), 3);
        } else {
            EXPECT_EQ(c.control->size(), c.rect.size());
        }
        // isVisible() would be false for every control here, as the form is not shown. isHidden()
        // is true just for a control hidden itself, such as Lbl_otv or the expected answers before
        // a check.
        EXPECT_EQ(!c.control->isHidden(), c.visible);
        // Nothing runs past its parent's edge, where it would be cut off.
        EXPECT_TRUE(c.parent->rect().contains(c.control->geometry()))
            << "geometry " << c.control->x() << "," << c.control->y() << " " << c.control->width()
            << "x" << c.control->height();
    }
    for (TGroupBox* g : {form->GroupBox1, form->GroupBox2, form->GroupBox3, form->GroupBox4})
        EXPECT_TRUE(g->title().isEmpty());
}

// Controls of one parent that may share pixels: a frame and what it frames.
TEST_F(FocusFormTest, NeighboursDoNotOverlapExceptFramesAroundTheirContent) {
    Form& f = *form;
    struct Group {
        const char* name;
        std::vector<QWidget*> controls;
        // Such a pair is not merely excused from the overlap check: the content has to lie wholly
        // inside its frame.
        std::vector<std::pair<QWidget*, QWidget*>> framed;  // (frame, content)
    };
    // GroupBox1 and GroupBox3 are left out because overlap is wanted there: Label10 starts at y
    // 144 while Label9 reaches down to 184, and the ruler lies over the scene.
    const Group groups[] = {
        {"P1", {f.Label1, f.Label2, f.GroupBox2}, {}},
        {"GroupBox2", {f.Shape1, f.Image1, f.RxGIFAnimator1}, {{f.Shape1, f.RxGIFAnimator1}}},
        {"GroupBox4",
         {f.Shp_spektr, f.Img_polz, f.Label4, f.Label5, f.Lbl_otv, f.Image2, f.Label6, f.Label7,
          f.Ed_num_l, f.Ed_d, f.Ed_f, f.Button6, f.UpDown1, f.Ed_o, f.Ed_otv_f, f.Ed_otv_o},
         {{f.Shp_spektr, f.Image2}}},
    };
    for (const Group& g : groups) {
        SCOPED_TRACE(g.name);
        for (size_t i = 0; i < g.controls.size(); ++i) {
            // Starting past i compares each pair once and no control with itself; the 16 controls
            // of GroupBox4 make 120 pairs.
            for (size_t j = i + 1; j < g.controls.size(); ++j) {
                QWidget* a = g.controls[i];
                QWidget* b = g.controls[j];
                bool framed = false;
                for (auto [frame, content] : g.framed) {
                    // The pair can come up in either order, since i and j follow the list of
                    // controls and not the order of frame and content.
                    if ((a == frame && b == content) || (b == frame && a == content)) {
                        framed = true;
                        EXPECT_TRUE(frame->geometry().contains(content->geometry()));
                    }
                }
                if (!framed) {
                    // Geometry is compared whatever the visibility, so the hidden verdict and
                    // expected answers must also have room kept for them. Touching edges are no
                    // overlap: Ed_num_l ends at column 544 and UpDown1 begins at 545.
                    EXPECT_FALSE(a->geometry().intersects(b->geometry()))
                        << a->metaObject()->className() << " #" << i << " and #" << j;
                }
            }
        }
    }
}

// ---------------------------------------------------------------- texts and fonts

TEST_F(FocusFormTest, TextsAreExact) {
    Form& f = *form;
    struct Text {
        const char* name;
        QString shown;
        QString expected;
    };
    // Compared character for character, trailing spaces included. These are the texts before any
    // input: Ed_d holds "10,0" and gets two decimals only once the knob is moved, and the hidden
    // Lbl_otv holds a text that the first check replaces with its verdict. Ed_otv_f and Ed_otv_o
    // are absent because drawing the scene computes their texts.
    const Text texts[] = {
        {"Label1", f.Label1->Caption(), QStringLiteral("Лабораторная работа")},
        {"Label2", f.Label2->Caption(),
         QStringLiteral("В проекте использованы идеи материалов портала "
                        "http://edu.example.org")},
        {"Label3", f.Label3->Caption(), QStringLiteral("Ход работы:")},
        {"Label9", f.Label9->Caption(),
         Lines({QStringLiteral("     Виртуальный стенд позволяет проводить экспериментальные "
                               "исследования свойств тонкой линзы: "),
                QStringLiteral("наблюдение действительных и мнимых изображений предметов, "
                               "получаемых с помощью линзы, "),
                QStringLiteral("проверку формулы тонкой линзы, определение фокусного "
                               "расстояния и оптической силы линзы.")})},
        {"Label10", f.Label10->Caption(),
         Lines({
             QStringLiteral("1. Установите переключатель выбора линзы в положение 1."),
             QStringLiteral("2. С помощью ползунка установите расстояние от линзы да свечи 8 "
                            "см. "),
             QStringLiteral("3. Изменяя это расстояние в пределах 7 - 9 см, наблюдайте "
                            "поведение изображения."),
             QStringLiteral("4. Придвинув линейку к главной оптической оси определите "
                            "фокусное расстояние линзы."),
             QStringLiteral("5. Занесите результат в соответствующее поле."),
             QStringLiteral("6. Вычислите оптическую силу линзы."),
             QStringLiteral("7. Округлите результат до сотых долей и занесите его в "
                            "соответствующее поле."),
             QStringLiteral("8. Проверьте правильность расчетов, нажав кнопку "
                            "\"Проверить\"."),
             QStringLiteral("9. Повторите подобные измерения для линз № 2 и 3."),
         })},
        {"Label4", f.Label4->Caption(), QStringLiteral("Выбор линзы")},
        {"Label5", f.Label5->Caption(), QStringLiteral("Фокус, см")},
        {"Lbl_otv", f.Lbl_otv->Caption(), QStringLiteral("Верно !")},
        {"Label6", f.Label6->Caption(), QStringLiteral("Расстояние до предмета  d, см")},
        {"Label7", f.Label7->Caption(), QStringLiteral("Оптическая сила, дптр")},
        {"Ed_num_l", f.Ed_num_l->Text(), QStringLiteral("1")},
        {"Ed_d", f.Ed_d->Text(), QStringLiteral("10,0")},
        {"Ed_f", f.Ed_f->Text(), QString()},
        {"Button6", f.Button6->Caption(), QStringLiteral("Проверить")},
        {"Ed_o", f.Ed_o->Text(), QString()},
    };
    for (const Text& t : texts) {
        SCOPED_TRACE(t.name);
        EXPECT_EQ(t.shown, t.expected);
    }
}

TEST_F(FocusFormTest, FontsAreArialAtTheirPixelHeightsAndColours) {
    Form& f = *form;
    struct Font {
        const char* name;
        QWidget* control;
        int pixelHeight;
        bool bold, italic;
        // Doubles as the mark of a label row: the loop casts the control to TLabel whenever a
        // colour is given, so an edit or button row must leave this empty.
        std::optional<TColor> labelColor;  // labels only
    };
    const Font fonts[] = {
        {"Label1", f.Label1, 21, false, false, clWindowText},
        {"Label2", f.Label2, 21, false, false, clWindowText},
        {"Label3", f.Label3, 21, false, true, clBlue},
        {"Label9", f.Label9, 19, false, false, clWindowText},
        {"Label10", f.Label10, 19, false, false, clWindowText},
        {"Label4", f.Label4, 16, true, true, clWindowText},
        {"Label5", f.Label5, 16, true, true, clWindowText},
        {"Lbl_otv", f.Lbl_otv, 16, true, true, clWindowText},
        {"Label6", f.Label6, 16, true, true, clWindowText},
        {"Label7", f.Label7, 16, true, true, clWindowText},
        {"Ed_num_l", f.Ed_num_l, 16, false, false, {}},
        {"Ed_d", f.Ed_d, 16, false, false, {}},
        {"Ed_f", f.Ed_f, 16, false, false, {}},
        {"Button6", f.Button6, 16, false, false, {}},
        {"Ed_o", f.Ed_o, 16, false, false, {}},
        {"Ed_otv_f", f.Ed_otv_f, 16, false, false, {}},
        {"Ed_otv_o", f.Ed_otv_o, 16, false, false, {}},
    };
    for (const Font& c : fonts) {
        SCOPED_TRACE(c.name);
        const QFont font = c.control->font();
        EXPECT_EQ(font.family(), QStringLiteral("Arial"));
        // QFont returns -1 here when its size was set in points, so this also proves that the
        // height is fixed in pixels and does not follow the screen's resolution.
        EXPECT_EQ(font.pixelSize(), c.pixelHeight);
        EXPECT_EQ(font.bold(), c.bold);
        EXPECT_EQ(font.italic(), c.italic);
        // The cast is unchecked and rests on the table giving colours to labels alone. The colour
        // is then checked twice, as the label's property and in the palette, so that the two
        // cannot drift apart.
        if (c.labelColor) {
            auto* label = static_cast<TLabel*>(c.control);
            EXPECT_EQ(label->FontColor(), *c.labelColor);
            EXPECT_EQ(label->palette().color(QPalette::WindowText), ToQColor(*c.labelColor));
        }
    }
}

// Every field, read-outs and hidden answers included, takes the pupil's typing.
TEST_F(FocusFormTest, EditFieldsAreOpenSunkenLeftAlignedFields) {
    Form& f = *form;
    const std::pair<const char*, TEdit*> edits[] = {
        {"Ed_num_l", f.Ed_num_l}, {"Ed_d", f.Ed_d},         {"Ed_f", f.Ed_f},
        {"Ed_o", f.Ed_o},         {"Ed_otv_f", f.Ed_otv_f}, {"Ed_otv_o", f.Ed_otv_o},
    };
    for (auto [name, e] : edits) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(e->isReadOnly());
        EXPECT_TRUE(e->hasFrame());
        // alignment() is a set of flags that can carry a vertical part too, so the left flag is
        // tested by mask and not by equality.
        EXPECT_TRUE(e->alignment() & Qt::AlignLeft);
    }
}

// The procedure page shows both texts whole: the three lines of the introduction end above
// the procedure that covers the rest of their rectangle, and no line wraps.
TEST_F(FocusFormTest, ProcedureTextsFitTheirRectanglesLineForLine) {
    struct Text {
        const char* name;
        TLabel* label;
        int lines;
        int bottomLimit;  // in the page's group box
    };
    // Label9's rectangle runs on to y 185, but Label10 covers it from 144, so that is where its
    // text must end: 40 + 3 line heights <= 144 allows up to 34 pixels a line. Label10 has its own
    // height: 144 + 9 line heights <= 385 allows up to 26.
    const Text texts[] = {
        {"Label9", form->Label9, 3, form->Label10->y()},
        {"Label10", form->Label10, 9, form->Label10->y() + form->Label10->height()},
    };
    for (const Text& t : texts) {
        SCOPED_TRACE(t.name);
        // With wrapping on, a line wider than the label would silently become two and push the
        // rest down. The width check on each line below is what keeps the count of lines, and so
        // the height sum, true.
        EXPECT_TRUE(t.label->wordWrap());
        EXPECT_TRUE(t.label->autoFillBackground()) << "paints its rectangle on the background";
        const QStringList lines = t.label->Caption().split(QStringLiteral("\r\n"));
        // The height check multiplies by the expected count, so it means nothing unless the
        // caption really has that many lines; hence the assertion.
        ASSERT_EQ(lines.size(), t.lines);
        const QFontMetrics fm(t.label->font());
        for (const QString& line : lines)
            EXPECT_LE(fm.horizontalAdvance(line), t.label->contentsRect().width())
                << line.toStdString();
        EXPECT_LE(t.label->y() + t.lines * fm.lineSpacing(), t.bottomLimit);
    }
}

// ---------------------------------------------------------------- pictures and flags

TEST_F(FocusFormTest, ImagesHoldTheirPicturesWithTheirFlags) {
    Form& f = *form;
    struct Img {
        const char* name;
        TImage* image;
        bool stretch, transparent, hand;
    };
    // Img_osn has no row: it is the surface the scene is drawn on, keeps its set size of 960 by
    // 433 and is checked for that after the loop. The hand cursor marks the two pictures the pupil
    // can drag, the ruler and the knob.
    const Img images[] = {
        {"Image1", f.Image1, false, true, false},
        {"Img_lin", f.Img_lin, true, true, false},
        {"Img_sv", f.Img_sv, false, false, false},
        {"Img_linej", f.Img_linej, false, false, true},
        {"Img_obr_sv", f.Img_obr_sv, false, false, false},
        {"Img_mn_sv", f.Img_mn_sv, false, false, false},
        {"Img_polz", f.Img_polz, false, true, true},
        {"Image2", f.Image2, false, true, false},
    };
    for (const Img& c : images) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.image->Picture());
        // With AutoSize the control takes the picture's size, so the next check also ties the
        // picture files to the places in the form: replacing one by a picture of another size
        // breaks the layout tests too. This holds even for Img_lin, which has Stretch set as well.
        EXPECT_TRUE(c.image->AutoSize());
        EXPECT_EQ(c.image->size(),
                  QSize(c.image->Picture()->Width(), c.image->Picture()->Height()));
        EXPECT_EQ(c.image->Stretch(), c.stretch);
        EXPECT_EQ(c.image->Transparent(), c.transparent);
        EXPECT_EQ(c.image->Picture()->Transparent, c.transparent) << "flag passed to the picture";
        EXPECT_EQ(c.image->cursor().shape(), c.hand ? Qt::PointingHandCursor : Qt::ArrowCursor);
    }
    EXPECT_EQ(f.Img_linej->Picture()->kind(), TGraphic::Kind::Bitmap);
    EXPECT_FALSE(f.Img_osn->AutoSize());
    EXPECT_EQ(f.Shape1->PenColor, clActiveCaption);
    EXPECT_EQ(f.Shape1->BrushColor, clWhite);
    EXPECT_EQ(f.Shp_spektr->PenColor, clGradientInactiveCaption);
    EXPECT_EQ(f.Shp_spektr->BrushColor, clWhite);
}

// The ruler's zero mark and the scale's «10» line up with the scene and the knob as placed.
TEST_F(FocusFormTest, RulerAndScaleLineUpWithSceneAndKnob) {
    Form& f = *form;
    // The tick is looked up in the picture itself, so a redrawn ruler whose zero mark moved fails
    // here even if the control stays in place. The mask drops the alpha byte, leaving 0 for black.
    const QImage& ruler = f.Img_linej->Picture()->Pixels();
    EXPECT_EQ(ruler.pixel(9, 12) & 0xFFFFFF, 0u) << "zero tick of the ruler in its column 9";
    // Scene coordinates: relative to Img_osn, the ruler's sibling in the scene frame.
    EXPECT_EQ(f.Img_linej->mapTo(f.GroupBox3, QPoint(9, 0)) - f.Img_osn->pos(), QPoint(538, 10));

    const QImage& scale = f.Image2->Picture()->Pixels();
    EXPECT_EQ(scale.pixel(7, 12) & 0xFFFFFF, 0u) << "long tick of «10» in the scale's column 7";
    // Image2 stands at x 48, so column 7 of the picture falls on 48 + 7 = 55 in the frame. The
    // knob stands at x 50 with its tip 5 pixels in, which gives 55 again. Moving the knob's start,
    // the scale or either picture alone would make the distance shown disagree with the scale.
    const int tickOfTen = f.Image2->mapTo(f.GroupBox4, QPoint(7, 0)).x();
    EXPECT_EQ(tickOfTen, 55);
    EXPECT_EQ(f.Img_polz->x() + 5, tickOfTen) << "the knob's tip points at «10»";
    // The knob hangs under the scale's frame, the scale sits inside it.
    EXPECT_GE(f.Img_polz->y(), f.Shp_spektr->geometry().bottom() + 1);
    EXPECT_TRUE(f.Shp_spektr->geometry().contains(f.Image2->geometry()));
}

// ---------------------------------------------------------------- stacking and tab order

int StackIndex(QWidget* w) {
    // Qt keeps the children of a widget in stacking order, the last on top, so a larger index lies
    // above a smaller one. Children that are no widgets take up indices too; compare two results,
    // but don't expect fixed numbers. The widget must have a parent.
    return w->parentWidget()->children().indexOf(w);
}

TEST_F(FocusFormTest, StackingFollowsTheTablesWithWindowedControlsOnTop) {
    Form& f = *form;
    struct Stack {
        const char* parent;
        std::vector<QWidget*> graphic;   // images, labels, shapes, the animation
        std::vector<QWidget*> windowed;  // group boxes, edits, the button, the up-down
    };
    const Stack stacks[] = {
        {"P1", {f.Label1, f.Label2}, {f.GroupBox2}},
        {"GroupBox2", {f.Shape1, f.Image1, f.RxGIFAnimator1}, {}},
        {"GroupBox1", {f.Label3, f.Label9, f.Label10}, {}},
        {"P3", {}, {f.GroupBox3, f.GroupBox4}},
        {"GroupBox3", {f.Img_osn, f.Img_lin, f.Img_sv, f.Img_linej, f.Img_obr_sv, f.Img_mn_sv}, {}},
        {"GroupBox4",
         {f.Shp_spektr, f.Img_polz, f.Label4, f.Label5, f.Lbl_otv, f.Image2, f.Label6, f.Label7},
         {f.Ed_num_l, f.Ed_d, f.Ed_f, f.Button6, f.UpDown1, f.Ed_o, f.Ed_otv_f, f.Ed_otv_o}},
    };
    for (const Stack& s : stacks) {
        SCOPED_TRACE(s.parent);
        // One chain, the graphic controls first: each is then compared with the one before it,
        // which proves the whole order and puts every windowed control above every graphic one.
        std::vector<QWidget*> order = s.graphic;
        order.insert(order.end(), s.windowed.begin(), s.windowed.end());
        for (size_t i = 1; i < order.size(); ++i)
            EXPECT_LT(StackIndex(order[i - 1]), StackIndex(order[i])) << "row " << i;
    }
    // What the pupil's mouse meets: the ruler over the scene, the procedure over the
    // introduction's empty lower part.
    EXPECT_EQ(f.GroupBox3->childAt(f.Img_linej->geometry().center()), f.Img_linej);
    // The point lies in both labels, Label9 spanning y 40 to 184 and Label10 y 144 to 384, so the
    // answer depends on stacking alone. childAt passes over hidden children but does not need the
    // window to be shown.
    EXPECT_EQ(f.GroupBox1->childAt(QPoint(100, 170)), f.Label10);
}

TEST_F(FocusFormTest, TabMovesThroughTheControlsFrameInItsOrder) {
    Form& f = *form;
    // As the frame reads: the distance with its knob, the lens, the answers, the check and
    // the expected answers. UpDown1 takes no focus; its keys work in its buddy.
    const std::vector<QWidget*> expected = {f.Ed_d, f.Img_polz, f.Ed_num_l, f.Ed_f,
                                            f.Ed_o, f.Button6,  f.Ed_otv_f, f.Ed_otv_o};
    std::vector<QWidget*> seen;
    QWidget* w = f.Ed_d;
    // The focus chain is a ring through all the window's widgets, so the walk ends when it is back
    // at Ed_d. The size condition ends it sooner once a ninth control has been collected, which
    // already makes the comparison fail.
    do {
        // The chain also holds labels, frames and the controls of other pages, so only Tab stops
        // inside GroupBox4 count. The hidden answer fields are counted as well, though a real Tab
        // passes them by until a check shows them.
        if (f.GroupBox4->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus)) seen.push_back(w);
        w = w->nextInFocusChain();
    } while (w != f.Ed_d && seen.size() <= expected.size());
    EXPECT_EQ(seen, expected);
}

// ---------------------------------------------------------------- the lens selector

TEST_F(FocusFormTest, LensSelectorStepsWithinOneToThreeAndIsSilentAtItsEnds) {
    Form& f = *form;
    // The events below go to real controls, so the window is shown and the experiment page opened
    // first. The assertions that follow fix the starting state that the table of steps relies on:
    // position 1 in a range of 1 to 3.
    f.show();
    f.Button2Click();
    ASSERT_EQ(f.UpDown1->Min, 1);
    ASSERT_EQ(f.UpDown1->Max, 3);
    ASSERT_EQ(f.UpDown1->Position(), 1);
    ASSERT_EQ(f.UpDown1->geometry().left(), f.Ed_num_l->geometry().right() + 1);
    ASSERT_EQ(f.UpDown1->height(), f.Ed_num_l->height());

    std::vector<TUDBtnType> clicks;
    // Copied before the handler is replaced, so the recorder can pass each click on and the form
    // reacts as usual; calling OnClick itself from inside would recurse without end. The recorder
    // refers to locals of this test while the form outlives them, so no click may come after the
    // body ends.
    auto wired = f.UpDown1->OnClick;
    f.UpDown1->OnClick = [&](TUDBtnType b) {
        clicks.push_back(b);
        if (wired) wired(b);
    };
    // Four pixels in from the edges, well inside each arrow: the control is 26 high, so the clicks
    // land at y 4 and 22, on either side of the middle at 13.
    const QPoint upper(f.UpDown1->width() / 2, 4);
    const QPoint lower(f.UpDown1->width() / 2, f.UpDown1->height() - 4);
    enum Input { ClickUp, ClickDown, KeyUp, KeyDown };
    struct Step {
        Input input;
        const char* text;
        // Empty where the step must be silent, that is when the position is already at the end it
        // is pushed towards.
        std::optional<TUDBtnType> click;
    };
    // The steps build on each other and cannot be reordered: the position goes 1, 1, 2, 3, 3, 3,
    // 2, 1. Each end is pushed against by mouse and by key, and the middle is crossed both ways.
    const Step steps[] = {
        {ClickDown, "1", {}}, {KeyDown, "1", {}}, {ClickUp, "2", btNext},   {KeyUp, "3", btNext},
        {ClickUp, "3", {}},   {KeyUp, "3", {}},   {ClickDown, "2", btPrev}, {KeyDown, "1", btPrev},
    };
    int n = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << "step " << ++n);
        // Without this, clicks of earlier steps would be counted again and every silent step after
        // the first click would fail.
        clicks.clear();
        switch (s.input) {
            case ClickUp:
                QTest::mouseClick(f.UpDown1, Qt::LeftButton, {}, upper);
                break;
            case ClickDown:
                QTest::mouseClick(f.UpDown1, Qt::LeftButton, {}, lower);
                break;
            case KeyUp:
                // The keys go to the edit field, not to the arrows, which take no focus.
                QTest::keyClick(f.Ed_num_l, Qt::Key_Up);
                break;
            case KeyDown:
                QTest::keyClick(f.Ed_num_l, Qt::Key_Down);
                break;
        }
        EXPECT_EQ(f.Ed_num_l->Text(), QString::fromLatin1(s.text));
        EXPECT_EQ(f.UpDown1->Position(), QString::fromLatin1(s.text).toInt());
        if (s.click) {
            // Asserted, since the next line reads the first element.
            ASSERT_EQ(clicks.size(), 1u);
            EXPECT_EQ(clicks[0], *s.click);
        } else {
            EXPECT_TRUE(clicks.empty()) << "no OnClick at the end of the range";
        }
    }
}

// ---------------------------------------------------------------- the title animation

// One tick of a running timer, delivered as the event loop would deliver it.
void Tick(QTimer& timer) {
    // A stopped timer has no id to deliver an event for. A failure here leaves only this helper;
    // the calling test goes on to its own checks.
    ASSERT_TRUE(timer.isActive());
    // QTimer reacts only to an event that carries its own id, and then emits its timeout at once.
    // The tests therefore step frame by frame without waiting, and no timing on a slow machine can
    // change the result.
    QTimerEvent e(timer.timerId());
    QCoreApplication::sendEvent(&timer, &e);
}

TEST_F(FocusFormTest, AnimationStartsAtFrameFourAndLoopsEveryEightyMilliseconds) {
    TGIFAnimator& a = *form->RxGIFAnimator1;
    ASSERT_EQ(LoadPicture(":/focuslab/RxGIFAnimator1.gif")->FrameCount(), 9);
    EXPECT_TRUE(a.Animate());
    EXPECT_EQ(a.FrameIndex(), 4);
    EXPECT_TRUE(a.FrameTimer().isActive());
    EXPECT_EQ(a.FrameTimer().interval(), 80);

    // The nine frames are numbered 0 to 8, so 8 is followed by 0. Ten ticks make one full round
    // back to 4 and one step beyond it, which shows that the loop does not end after its first
    // pass.
    const int expectedFrames[] = {5, 6, 7, 8, 0, 1, 2, 3, 4, 5};
    for (int expected : expectedFrames) {
        SCOPED_TRACE(testing::Message() << "tick to frame " << expected);
        Tick(a.FrameTimer());
        EXPECT_EQ(a.FrameIndex(), expected);
        EXPECT_EQ(a.CurrentDelayMs(), 80);
        EXPECT_TRUE(a.FrameTimer().isActive()) << "never stops";
        EXPECT_EQ(a.FrameTimer().interval(), 80);
    }
}

TEST_F(FocusFormTest, AnimationShowsTheCurrentFrameAtNaturalSize) {
    TGIFAnimator& a = *form->RxGIFAnimator1;
    const auto gif = LoadPicture(":/focuslab/RxGIFAnimator1.gif");
    // A reference into the loaded picture, so gif has to stay alive for as long as the frames are
    // read.
    const TGraphic::GifInfo& info = *gif->Gif();
    // Starting at frame 4, the six rounds compare frames 4, 5, 6, 7, 8 and 0, so the step over the
    // end of the loop is included.
    for (int ticks = 0; ticks < 6; ++ticks) {
        SCOPED_TRACE(testing::Message() << "frame " << a.FrameIndex());
        // grab() renders the control off screen, so the window need not be shown. Both images are
        // brought to the same format, because otherwise a difference in how pixels are stored
        // could count as a difference in the picture.
        const QImage shown = a.grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage& frame = info.Image(a.FrameIndex());
        ASSERT_EQ(shown.size(), frame.size());
        EXPECT_TRUE(shown == frame.convertToFormat(QImage::Format_RGB32));
        Tick(a.FrameTimer());
    }
}

// The first frame shows the title page: its captions are laid out and its pictures decoded.
// The other pages' labels and pictures wait for their page and then show what they would have
// shown had they been made at once.
TEST(FocusFormStart, OtherPagesWaitForTheirPageAndThenShowWhatTheyWouldHaveAtOnce) {
    auto f = OpenWindow<Form>();
    (void)f->grab();
    EXPECT_TRUE(f->Label2->LaidOut());
    EXPECT_TRUE(f->Image1->Picture()->Decoded());
    struct Row {
        const char* name;
        // A handler of the base class, called on the form through the member pointer, so a row can
        // name its page by the button that opens it.
        void (TLabForm::*showPage)();
        TLabel* label;
        TImage* image;  // none: the page has no picture of its own
        const char* file;
    };
    const Row rows[] = {
        {"procedure", &TLabForm::Button1Click, f->Label3, nullptr, nullptr},
        {"experiment, ruler", &TLabForm::Button2Click, f->Label6, f->Img_linej, "Img_linej.bmp"},
        {"experiment, knob", &TLabForm::Button2Click, f->Label7, f->Img_polz, "Img_polz.gif"},
    };
    // A loop of its own, finished before any page is opened: the ruler and the knob share the
    // experiment page, so checking each row just before showing its page would find the knob's row
    // already laid out and decoded by the ruler's.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_FALSE(r.label->LaidOut());
        if (r.image) EXPECT_FALSE(r.image->Picture()->Decoded());
    }
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        (f.get()->*r.showPage)();
        (void)f->grab();
        ExpectAsMadeAtOnce(r.label, r.image, QStringLiteral(":/focuslab/") + r.file);
    }
}

}  // namespace
