// The grating stand's pages as the pupil meets them: every control in its place with its text,
// font and flags; what lies above what where controls overlap; the tab order of the controls
// frame; and the texts whose runs of spaces are filled by the fields and pictures above them.
#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QRegularExpression>
#include <QStringList>
#include <functional>
#include <vector>

#include "spectrolab/mainUnit.h"
#include "test_support.h"

namespace spectrolab {
namespace {

// Captions are spelled as words plus counted runs, so a changed number of spaces shows up as a
// different count and not as an invisible edit. The spacing test below measures pixel offsets with
// the same counts, so Sp(21) in Label4's expected caption and the 21 in its Ed_d row must change
// together.
QString Sp(int n) {
    return QString(n, QLatin1Char(' '));
}

// The window as stored, before start-up: the design places of everything that the first
// redraw moves (click targets, arcs, the φm picture) and the texts start-up empties.
class StoredForm : public TFormControls {
public:
    // These tests read label geometry without showing the window, and labels may hold back their
    // layout until their page is shown, so the layout is forced before any size is compared.
    StoredForm() { LayOutLabels(this); }
    // An empty redraw keeps the click targets, the arcs and Img_f at their design places. Without
    // it the kRedrawn rows would have nothing fixed to compare with.
    void paint_st() override {}
};

using Get = std::function<QWidget*(TFormControls&)>;
// Expands to two initialisers separated by a comma, the control's name as a string and a getter
// for it, so it fits only where a row begins with a name and a Get. The getter takes the form as
// an argument, so one table serves both StoredForm and TForm1 and holds no pointer into either.
#define CTRL(n) #n, [](TFormControls & f) -> QWidget* { return f.n; }
// The getter alone, without the name: the failure trace names the control, not its parent.
#define PARENT(n) [](TFormControls& f) -> QWidget* { return f.n; }

// kText: a label sized to its text. Its place is exact; its size follows the font's metrics,
// which differ by a few pixels from one rasteriser to another.
enum Sizing { kFixed, kText };
// kRedrawn: start-up or the first redraw moves, resizes, shows/hides or rewrites it; its
// stored place is checked on the stored form only.
enum Owner { kForm, kRedrawn };

// One control's expected place. The order of the members is the order of the braces in Places(),
// with CTRL filling the first two.
struct PlaceRow {
    const char* name;
    Get get;
    Get parent;
    // Left, top, width and height in the parent's coordinates, not the window's. A negative top is
    // legal: Img_mx starts at -121 in GroupBox3.
    QRect rect;
    // The control's own shown or hidden flag. It does not depend on whether the page or the window
    // around it is showing.
    bool visible;
    Sizing sizing;
    Owner owner;
};

// Built once on first use and shared by the two place tests. Rows are grouped by parent, and a
// control added to the form needs a row here to be checked.
const std::vector<PlaceRow>& Places() {
    static const std::vector<PlaceRow> rows = {
        {CTRL(Label1), PARENT(P1), {144, 16, 215, 24}, true, kText, kForm},
        {CTRL(Label2), PARENT(P1), {136, 344, 722, 24}, true, kText, kForm},
        {CTRL(GroupBox2), PARENT(P1), {8, 112, 977, 225}, true, kFixed, kForm},
        {CTRL(Image1), PARENT(GroupBox2), {312, 16, 518, 76}, true, kFixed, kForm},
        {CTRL(Image2), PARENT(GroupBox2), {128, 18, 171, 200}, true, kFixed, kForm},

        {CTRL(GroupBox1), PARENT(P2), {8, 8, 977, 601}, true, kFixed, kForm},
        {CTRL(Label3), PARENT(GroupBox1), {16, 16, 130, 24}, true, kText, kForm},
        {CTRL(Label9), PARENT(GroupBox1), {8, 40, 961, 145}, true, kFixed, kForm},
        {CTRL(Image7), PARENT(GroupBox1), {704, 85, 134, 25}, true, kFixed, kForm},
        {CTRL(Image8), PARENT(GroupBox1), {400, 109, 29, 20}, true, kFixed, kForm},
        {CTRL(Image9), PARENT(GroupBox1), {114, 129, 14, 19}, true, kFixed, kForm},
        {CTRL(Image10), PARENT(GroupBox1), {666, 140, 275, 43}, true, kFixed, kForm},
        {CTRL(Label10), PARENT(GroupBox1), {8, 216, 961, 241}, true, kFixed, kForm},

        {CTRL(GroupBox3), PARENT(P3), {8, 8, 977, 489}, true, kFixed, kForm},
        {CTRL(GroupBox4), PARENT(P3), {8, 496, 977, 105}, true, kFixed, kForm},

        {CTRL(Img_osn), PARENT(GroupBox3), {16, 15, 945, 445}, true, kFixed, kForm},
        {CTRL(Img_lin), PARENT(GroupBox3), {97, 83, 27, 323}, false, kFixed, kForm},
        {CTRL(Img_mx), PARENT(GroupBox3), {160, -121, 81, 760}, false, kFixed, kForm},
        {CTRL(Img_ldn), PARENT(GroupBox3), {24, 8, 17, 26}, false, kFixed, kForm},
        {CTRL(Img_rdn), PARENT(GroupBox3), {56, 8, 17, 26}, false, kFixed, kForm},
        {CTRL(Img_dldn), PARENT(GroupBox3), {88, 8, 17, 26}, false, kFixed, kForm},
        {CTRL(Img_dlup), PARENT(GroupBox3), {112, 8, 17, 26}, false, kFixed, kForm},
        {CTRL(Img0), PARENT(GroupBox3), {264, 24, 57, 49}, true, kFixed, kRedrawn},
        {CTRL(Img1u), PARENT(GroupBox3), {264, 88, 57, 49}, true, kFixed, kRedrawn},
        {CTRL(Img2u), PARENT(GroupBox3), {328, 88, 57, 49}, true, kFixed, kRedrawn},
        {CTRL(Img3u), PARENT(GroupBox3), {392, 88, 57, 49}, true, kFixed, kRedrawn},
        {CTRL(Img4u), PARENT(GroupBox3), {456, 88, 57, 49}, true, kFixed, kRedrawn},
        {CTRL(Img5u), PARENT(GroupBox3), {264, 160, 57, 49}, true, kFixed, kRedrawn},
        {CTRL(Img6u), PARENT(GroupBox3), {328, 160, 57, 49}, true, kFixed, kRedrawn},
        {CTRL(Img7u), PARENT(GroupBox3), {392, 160, 57, 49}, true, kFixed, kRedrawn},
        {CTRL(Img8u), PARENT(GroupBox3), {456, 160, 57, 49}, true, kFixed, kRedrawn},
        {CTRL(Img1d), PARENT(GroupBox3), {264, 256, 57, 49}, true, kFixed, kRedrawn},
        {CTRL(Img2d), PARENT(GroupBox3), {328, 256, 57, 49}, true, kFixed, kRedrawn},
        {CTRL(Img3d), PARENT(GroupBox3), {392, 256, 57, 49}, true, kFixed, kRedrawn},
        {CTRL(Img4d), PARENT(GroupBox3), {456, 256, 57, 49}, true, kFixed, kRedrawn},
        {CTRL(Img5d), PARENT(GroupBox3), {264, 328, 57, 49}, true, kFixed, kRedrawn},
        {CTRL(Img6d), PARENT(GroupBox3), {328, 328, 57, 49}, true, kFixed, kRedrawn},
        {CTRL(Img7d), PARENT(GroupBox3), {392, 328, 57, 49}, true, kFixed, kRedrawn},
        {CTRL(Img8d), PARENT(GroupBox3), {456, 328, 57, 49}, true, kFixed, kRedrawn},
        {CTRL(Img_ugu), PARENT(GroupBox3), {180, 195, 18, 48}, false, kFixed, kRedrawn},
        {CTRL(Img_ugd), PARENT(GroupBox3), {180, 235, 18, 48}, true, kFixed, kRedrawn},
        {CTRL(Img_f), PARENT(GroupBox3), {190, 273, 29, 20}, true, kFixed, kRedrawn},

        {CTRL(Shp_spektr), PARENT(GroupBox4), {315, 16, 387, 26}, true, kFixed, kForm},
        {CTRL(Img_spektr), PARENT(GroupBox4), {316, 17, 385, 24}, true, kFixed, kForm},
        {CTRL(Img_vizir), PARENT(GroupBox4), {316, 25, 5, 16}, true, kFixed, kForm},
        {CTRL(Label4), PARENT(GroupBox4), {8, 20, 164, 18}, true, kText, kForm},
        {CTRL(Label5), PARENT(GroupBox4), {533, 64, 22, 18}, true, kText, kForm},
        {CTRL(Img_dl_dn), PARENT(GroupBox4), {297, 16, 17, 26}, true, kFixed, kForm},
        {CTRL(Img_dl_up), PARENT(GroupBox4), {703, 16, 17, 26}, true, kFixed, kForm},
        {CTRL(Label6), PARENT(GroupBox4), {104, 15, 49, 18}, true, kText, kForm},
        {CTRL(Label7), PARENT(GroupBox4), {194, 20, 107, 18}, true, kText, kForm},
        {CTRL(Label8), PARENT(GroupBox4), {730, 20, 156, 18}, true, kText, kForm},
        {CTRL(Image4), PARENT(GroupBox4), {180, 18, 17, 25}, true, kFixed, kForm},
        {CTRL(Image5), PARENT(GroupBox4), {8, 64, 134, 25}, true, kFixed, kForm},
        {CTRL(Image6), PARENT(GroupBox4), {176, 54, 291, 43}, true, kFixed, kForm},
        {CTRL(Lbl_otv), PARENT(GroupBox4), {762, 64, 58, 18}, true, kText, kRedrawn},
        {CTRL(Ed_d), PARENT(GroupBox4), {40, 16, 41, 26}, true, kFixed, kForm},
        {CTRL(Ed_ym), PARENT(GroupBox4), {760, 16, 41, 26}, true, kFixed, kForm},
        {CTRL(Ed_k), PARENT(GroupBox4), {882, 16, 39, 26}, true, kFixed, kForm},
        {CTRL(Edit5), PARENT(GroupBox4), {472, 62, 57, 26}, true, kFixed, kForm},
        {CTRL(Ed_mkm), PARENT(GroupBox4), {216, 16, 41, 26}, true, kFixed, kForm},
        {CTRL(Button6), PARENT(GroupBox4), {601, 62, 120, 26}, true, kFixed, kForm},
        {CTRL(SpinButton1), PARENT(GroupBox4), {82, 15, 20, 28}, true, kFixed, kForm},
    };
    return rows;
}

// A fatal assertion returns from this helper alone, so a missing control ends its own row and the
// caller's loop goes on to the next one. The trace puts the control's name on each failure.
void ExpectPlace(TFormControls& f, const PlaceRow& row) {
    SCOPED_TRACE(row.name);
    QWidget* w = row.get(f);
    ASSERT_NE(w, nullptr);
    // The parent is compared as well as the position because pos() is relative to it: the same
    // numbers inside another frame would be another place.
    EXPECT_EQ(w->parentWidget(), row.parent(f));
    EXPECT_EQ(w->pos(), row.rect.topLeft());
    if (row.sizing == kFixed) {
        EXPECT_EQ(w->size(), row.rect.size());
    } else {
        // The tolerance covers the difference between font rasterisers. Label1, stored as 215 by
        // 24, passes with a width from 207 to 223 and a height from 22 to 26.
        EXPECT_NEAR(w->width(), row.rect.width(), 8);
        EXPECT_NEAR(w->height(), row.rect.height(), 2);
    }
    // isHidden() reports the widget's own state, while isVisible() would be false for everything
    // in a window that is not shown.
    EXPECT_EQ(!w->isHidden(), row.visible);
}

// Checks the kRedrawn rows too, which is possible here because StoredForm does not redraw.
TEST(SpectrolabForm, EveryControlStandsAtItsStoredPlace) {
    StoredForm f;
    for (const PlaceRow& row : Places()) ExpectPlace(f, row);
}

// Runs the real start-up and then checks the kForm rows alone. A failure here with the test above
// passing means that start-up moved or changed a control it should leave alone.
TEST(SpectrolabForm, StartUpLeavesEverythingButTheRedrawnControlsAsStored) {
    TForm1 f;
    LayOutLabels(&f);
    for (const PlaceRow& row : Places())
        if (row.owner == kForm) ExpectPlace(f, row);
}

TEST(SpectrolabForm, WindowCaptionAndClientSize) {
    TForm1 f;
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Измерение длины световой волны"));
    // size() leaves out the window's frame and title bar, so this is the client area that the
    // design coordinates refer to.
    EXPECT_EQ(f.size(), QSize(992, 665));
}

struct FontSpec {
    // In pixels, not points, so the expected size does not vary with the screen's resolution
    // setting.
    int pixels;
    bool bold, italic;
};
// The values decide, not the letters of the names: F21IB is italic without bold, while F16BI is
// both.
constexpr FontSpec F21{21, false, false}, F21IB{21, false, true}, F19{19, false, false},
    F16{16, false, false}, F16BI{16, true, true}, F15B{15, true, false};

// One control's expected text and font. The colour is compared for labels alone; in the rows of
// fields and of the button it merely fills the place.
struct TextRow {
    const char* name;
    Get get;
    QString text;
    FontSpec font;
    TColor color;  // the labels' own text colour
};

// Labels and buttons keep their text in Caption(), fields in Text(). For any other widget the
// failure is recorded before the empty string is returned, so a row that expects an empty text
// cannot pass by accident.
QString TextOf(QWidget* w) {
    if (auto* l = dynamic_cast<TLabel*>(w)) return l->Caption();
    if (auto* e = dynamic_cast<TEdit*>(w)) return e->Text();
    if (auto* b = dynamic_cast<TButton*>(w)) return b->Caption();
    ADD_FAILURE() << "no text on " << w->metaObject()->className();
    return {};
}

// Seven list entries make seven lines; string pieces with no comma between them belong to one
// entry. The runs of 30, 8 and 6 spaces are the gaps for Image7, Image8 and Image9, and the last
// entry is a single space, so the caption ends in a line break and that space.
const QString kIntroduction =
    QStringList{
        Sp(5) +
            u"Виртуальный стенд позволяет проводить экспериментальные исследования спектров, "
            u"получаемых "_qs,
        u"с помощью дифракционной решетки."_qs,
        Sp(5) + u"Положение максимумов в дифракционной картине соответствует условию:"_qs + Sp(30) +
            u","_qs,
        u"где d - постоянная дифракционной решетки,"_qs + Sp(8) +
            u"- угол отклонения выбранного максимума, k - порядок "_qs,
        u"максимума,"_qs + Sp(6) + u"- длина волны."_qs,
        Sp(5) + u"Таким образом, длину волны можно определить используя выражение:"_qs,
        u" "_qs,
    }
        .join(u"\r\n"_qs);

// Eight entries, the third of them empty, which gives a blank line between steps 2 and 3. The
// space that ends step 2 is part of the stored text and is compared like any other character.
const QString kProcedure =
    QStringList{
        u"1. Изменяя постоянную дифракционной решетки с помощью переключателей, проследите "
        u"изменение положения максимумов."_qs,
        u"2. Изменяя длину волны с помощью переключателей или ползунка на спектральной полосе, "
        u"проследите изменение положения максимумов и их интенсивности. "_qs,
        QString(),
        u"3. Установите ползунок на желтую часть спектра."_qs,
        u"4. Выберите второй максимум, щелкнув по его изображению."_qs,
        u"5. Вычислите длину световой волны желтого цвета."_qs,
        u"6. Введите полученный результат в поле ответа и проверьте его."_qs,
        u"7. Изменяя постоянную решетки, порядок максимума и положение ползунка, найдите длину "
        u"световой волны голубого и зеленого цвета."_qs,
    }
        .join(u"\r\n"_qs);

// Uses the stored form because start-up and the redraw rewrite some of these texts, Lbl_otv among
// them. Label2 has no row here; the next test checks it.
TEST(SpectrolabForm, TextsAndFontsAsStored) {
    const std::vector<TextRow> rows = {
        {CTRL(Label1), u"Лабораторная работа"_qs, F21, clWindowText},
        {CTRL(Label3), u"Ход работы:"_qs, F21IB, clBlue},
        {CTRL(Label9), kIntroduction, F19, clWindowText},
        {CTRL(Label10), kProcedure, F19, clWindowText},
        {CTRL(Label4), u"d ="_qs + Sp(21) + u"10"_qs + Sp(3) + u"м"_qs + Sp(4), F16BI,
         clWindowText},
        {CTRL(Label5), u"нм"_qs, F16BI, clWindowText},
        {CTRL(Label6), u" ."_qs + Sp(5) + u"-5"_qs + Sp(2), F15B, clWindowText},
        {CTRL(Label7), u" ="_qs + Sp(14) + u"нм"_qs + Sp(4), F16BI, clWindowText},
        {CTRL(Label8), u"y ="_qs + Sp(14) + u"c\u043C"_qs + Sp(6) + u"k ="_qs + Sp(3), F16BI,
         clWindowText},
        {CTRL(Lbl_otv), u"Верно !"_qs, F16BI, clWindowText},
        {CTRL(Ed_d), u"1,0"_qs, F16, clWindowText},
        {CTRL(Ed_ym), QString(), F16, clWindowText},
        {CTRL(Ed_k), QString(), F16, clWindowText},
        {CTRL(Edit5), QString(), F16, clWindowText},
        {CTRL(Ed_mkm), u"380"_qs, F16, clWindowText},
        {CTRL(Button6), u"Проверить"_qs, F16, clWindowText},
    };
    StoredForm f;
    for (const TextRow& row : rows) {
        SCOPED_TRACE(row.name);
        QWidget* w = row.get(f);
        EXPECT_EQ(TextOf(w), row.text);
        // family() gives the family that was asked for, not the one the system substituted, so
        // this holds on a machine without Arial.
        EXPECT_EQ(w->font().family(), u"Arial"_qs);
        // pixelSize() is -1 for a font that was set in points, so this also checks that the size
        // was set in pixels.
        EXPECT_EQ(w->font().pixelSize(), row.font.pixels);
        EXPECT_EQ(w->font().bold(), row.font.bold);
        EXPECT_EQ(w->font().italic(), row.font.italic);
        // The colour is read through TLabel, so fields and the button skip this step.
        if (auto* l = dynamic_cast<TLabel*>(w)) {
            EXPECT_EQ(l->FontColor(), row.color);
        }
    }
}

// Splits the caption into a fixed prefix and the address after it. The prefix must be asserted
// first, since mid() cuts by length and would otherwise hand a piece of some other text to the
// pattern.
TEST(SpectrolabForm, TitlePageCreditsAPortalAtAReservedExampleAddress) {
    StoredForm f;
    const QString prefix = u"В проекте использованы идеи материалов портала "_qs;
    ASSERT_TRUE(f.Label2->Caption().startsWith(prefix));
    // The pattern is anchored at both ends: a scheme, optional subdomains, a reserved name and at
    // most one closing slash. A port or a longer path makes it fail.
    const QString address = f.Label2->Caption().mid(prefix.size());
    // Reserved example names only: the credit must not point at anybody's real site.
    EXPECT_TRUE(QRegularExpression(uR"(^https?://([a-z0-9-]+\.)*example\.(org|com|net)/?$)"_qs)
                    .match(address)
                    .hasMatch())
        << address.toStdString();
    EXPECT_EQ(f.Label2->font().pixelSize(), 21);
}

// Latin c (0x0063) and Cyrillic с (0x0441) look the same on the screen, so the check goes by
// character code. The letter after it, 0x043C, is Cyrillic, which makes the unit a mixture that is
// easily retyped wrongly.
TEST(SpectrolabForm, UnitCmOfLabel8KeepsTheLatinC) {
    StoredForm f;
    const QString caption = f.Label8->Caption();
    const qsizetype at = caption.indexOf(QChar(0x043C));
    // Rules out both -1 (not found) and 0 (nothing before it), since the next line reads the
    // character at at - 1.
    ASSERT_GT(at, 0);
    EXPECT_EQ(caption.at(at - 1), QChar(0x0063));
    EXPECT_FALSE(caption.contains(QChar(0x0441)));  // no Cyrillic с anywhere
}

// Label9 is laid out by its own line breaks only: each of its seven lines fits the label, so
// the pictures lie over the runs of spaces they were placed for. Label10 wraps its long lines.
// Every line that carries text stands inside its label (Label9's last line is a lone space).
TEST(SpectrolabForm, ProcedureTextsBreakAtCrLfAndFitTheirLabels) {
    StoredForm f;
    struct Case {
        const char* name;
        TLabel* label;
        // Lines as separated by line breaks, before any wrapping: one more than the number of
        // breaks.
        int lines;
    } cases[] = {{"Label9", f.Label9, 7}, {"Label10", f.Label10, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString caption = c.label->Caption();
        // The three counts work together: if there are as many CRs and as many LFs as there are
        // pairs, none stands outside a pair. Label9 must give 6 three times, Label10 7 three
        // times.
        EXPECT_EQ(caption.count(u"\r\n"_qs), c.lines - 1);
        EXPECT_EQ(caption.count(QLatin1Char('\n')), c.lines - 1);  // no bare LF
        EXPECT_EQ(caption.count(QLatin1Char('\r')), c.lines - 1);  // no bare CR
        EXPECT_TRUE(c.label->wordWrap());
        // Trailing white space is cut before measuring, since Label9's closing line holds just a
        // space and would add the height of a line in which nothing is drawn. The emptiness check
        // protects back() on a text that is all spaces.
        QString text = c.label->text();
        while (!text.isEmpty() && text.back().isSpace()) text.chop(1);
        const QFontMetricsF fm(c.label->font());
        // The rectangle has the label's width, so that lines wrap where the label would wrap them,
        // and far more height than needed, so that the measured height comes from the text alone.
        const QRectF used =
            fm.boundingRect(QRectF(0, 0, c.label->width(), 10000), Qt::TextWordWrap, text);
        // Taking off the descent lets the tails of the last line's letters reach below the label,
        // but not its baseline. Label9 is 145 high, so its text may measure up to 145 plus one
        // descent.
        EXPECT_LE(used.height() - fm.descent(), c.label->height());  // the last baseline
    }
    const QFontMetricsF fm(f.Label9->font());
    for (const QString& line : f.Label9->Caption().split(u"\r\n"_qs)) {
        SCOPED_TRACE(line.toStdString());
        // Word wrap is on, so a line wider than the label's 961 pixels would wrap, push the later
        // lines down and away from their pictures, and still pass the count of line breaks above.
        EXPECT_LE(fm.horizontalAdvance(line), f.Label9->width());
    }
}

// Powers of two, so that a row can combine them: Img_lin's auto, stretch and transparent make 7.
// The enum is unscoped, so the combined value converts to the row's unsigned field.
enum ImageFlag : unsigned { kAuto = 1, kStretch = 2, kTransp = 4, kHand = 8 };

struct ImageRow {
    const char* name;
    Get get;
    unsigned flags;
    QSize picture;  // empty: no picture at design
};

TEST(SpectrolabForm, ImageFlagsAndPictures) {
    // A default QSize is -1 by -1, which isEmpty() counts as empty; this is how a row says that no
    // picture is expected.
    const QSize none, target;
    // The picture's size is listed apart from the control's because the two can differ. Image4 has
    // no kAuto: its control is 17 by 25 in Places() while its picture is 14 by 19. Image9, with
    // kAuto, is 14 by 19 in both. A few of the click targets stand for the rest.
    const std::vector<ImageRow> rows = {
        {CTRL(Image1), kAuto | kTransp, {518, 76}},
        {CTRL(Image2), kAuto, {171, 200}},
        {CTRL(Image7), kAuto | kTransp, {134, 25}},
        {CTRL(Image8), kAuto | kTransp, {29, 20}},
        {CTRL(Image9), kAuto | kTransp, {14, 19}},
        {CTRL(Image10), kAuto | kTransp, {275, 43}},
        {CTRL(Img_osn), kAuto, none},
        {CTRL(Img_lin), kAuto | kStretch | kTransp, {27, 323}},
        {CTRL(Img_mx), kTransp, none},
        {CTRL(Img_ldn), kAuto, {17, 26}},
        {CTRL(Img_rdn), kAuto, {17, 26}},
        {CTRL(Img_dldn), kAuto, {17, 26}},
        {CTRL(Img_dlup), kAuto, {17, 26}},
        {CTRL(Img0), kHand, none},
        {CTRL(Img1u), kHand, none},
        {CTRL(Img8u), kHand, none},
        {CTRL(Img1d), kHand, none},
        {CTRL(Img8d), kHand, none},
        {CTRL(Img_ugu), kHand | kAuto | kTransp, {18, 48}},
        {CTRL(Img_ugd), kHand | kAuto | kTransp, {18, 48}},
        {CTRL(Img_f), kAuto, {29, 20}},
        {CTRL(Img_spektr), kAuto, {385, 24}},
        {CTRL(Img_vizir), kHand | kAuto | kTransp, {5, 16}},
        {CTRL(Img_dl_dn), kHand | kAuto, {17, 26}},
        {CTRL(Img_dl_up), kHand | kAuto, {17, 26}},
        {CTRL(Image4), kTransp, {14, 19}},
        {CTRL(Image5), kAuto | kTransp, {134, 25}},
        {CTRL(Image6), kAuto | kTransp, {291, 43}},
    };
    StoredForm f;
    for (const ImageRow& row : rows) {
        SCOPED_TRACE(row.name);
        auto* img = dynamic_cast<TImage*>(row.get(f));
        // Fatal, because the lines below use the pointer. It ends the whole test, not just this
        // row.
        ASSERT_NE(img, nullptr);
        // The cast to bool matters: row.flags & kTransp is 4 when set, and 4 does not compare
        // equal to true.
        EXPECT_EQ(img->AutoSize(), bool(row.flags & kAuto));
        EXPECT_EQ(img->Stretch(), bool(row.flags & kStretch));
        EXPECT_EQ(img->Transparent(), bool(row.flags & kTransp));
        // Checked in both directions: a control without kHand must keep the plain arrow, so that
        // the hand marks just what can be clicked or dragged.
        EXPECT_EQ(img->cursor().shape(),
                  (row.flags & kHand) ? Qt::PointingHandCursor : Qt::ArrowCursor);
        if (row.picture.isEmpty()) {
            EXPECT_EQ(img->Picture(), nullptr);
        } else {
            ASSERT_NE(img->Picture(), nullptr);
            EXPECT_EQ(QSize(img->Picture()->Width(), img->Picture()->Height()), row.picture);
            // The picture carries a transparency flag of its own, and it has to agree with the
            // control's.
            EXPECT_EQ(img->Picture()->Transparent, img->Transparent());
        }
    }
}

TEST(SpectrolabForm, RepeatedPicturesAreTheSamePicture) {
    StoredForm f;
    struct Case {
        const char* names;
        TImage *a, *b;
    } cases[] = {{"Image5/Image7", f.Image5, f.Image7},
                 {"Image4/Image9", f.Image4, f.Image9},
                 {"Img_dl_dn/Img_dldn", f.Img_dl_dn, f.Img_dldn},
                 {"Img_dl_up/Img_dlup", f.Img_dl_up, f.Img_dlup}};
    for (const auto& [names, a, b] : cases) {
        SCOPED_TRACE(names);
        ASSERT_TRUE(a->Picture() && b->Picture());
        // The kind is compared as well as the pixels, because two pictures of different kinds can
        // hold equal pixels.
        EXPECT_EQ(a->Picture()->kind(), b->Picture()->kind());
        EXPECT_EQ(a->Picture()->Pixels(), b->Picture()->Pixels());
    }
    // The pressed arrows differ from the normal ones they replace while held.
    EXPECT_NE(f.Img_ldn->Picture()->Pixels(), f.Img_dldn->Picture()->Pixels());
    // The touch test tells a held arrow from a released one by comparing pixels with Img_rdn and
    // Img_dlup; were these two alike, it could not see the difference.
    EXPECT_NE(f.Img_rdn->Picture()->Pixels(), f.Img_dlup->Picture()->Pixels());
}

TEST(SpectrolabForm, FieldsFramesShapeSpinButtonAndTimers) {
    TForm1 f;
    for (TEdit* e : {f.Ed_d, f.Ed_ym, f.Ed_k, f.Edit5, f.Ed_mkm}) {
        SCOPED_TRACE(e->Text().toStdString());
        EXPECT_TRUE(e->hasFrame());
        EXPECT_FALSE(e->isReadOnly());
        // Tests the one bit, because a line edit's alignment normally carries a vertical flag as
        // well and would not equal AlignLeft.
        EXPECT_TRUE(e->alignment() & Qt::AlignLeft);
    }
    for (TGroupBox* g : {f.GroupBox1, f.GroupBox2, f.GroupBox3, f.GroupBox4})
        EXPECT_TRUE(g->title().isEmpty());
    EXPECT_EQ(f.Shp_spektr->PenColor, clGradientInactiveCaption);
    EXPECT_EQ(f.Shp_spektr->BrushColor, clWhite);
    EXPECT_EQ(f.SpinButton1->FocusControl, f.Ed_d);
    // Both repeat timers must be off after start-up. Pressing an arrow switches its timer on, and
    // a tick of Timer_r steps the wavelength, so a timer left on would move the cursor with nobody
    // holding the button.
    for (TTimer* t : {f.Timer_r, f.Timer_l}) {
        EXPECT_EQ(t->Interval(), 100);
        EXPECT_FALSE(t->Enabled());
    }
}

// The index is the order of the maximum, so TargetUp[2] has to be the upper target of the second
// one. Order 0 has a single target, and index 0 of both arrays points to it.
TEST(SpectrolabForm, TargetArraysFollowTheOrdersOfTheMaxima) {
    StoredForm f;
    const TImage* up[] = {f.Img0,  f.Img1u, f.Img2u, f.Img3u, f.Img4u,
                          f.Img5u, f.Img6u, f.Img7u, f.Img8u};
    const TImage* down[] = {f.Img0,  f.Img1d, f.Img2d, f.Img3d, f.Img4d,
                            f.Img5d, f.Img6d, f.Img7d, f.Img8d};
    for (int m = 0; m <= 8; ++m) {
        SCOPED_TRACE(m);
        EXPECT_EQ(f.TargetUp[m], up[m]);
        EXPECT_EQ(f.TargetDown[m], down[m]);
    }
}

// Where two controls overlap, the one the pupil sees and clicks is the upper one.
TEST(SpectrolabForm, OverlappingControlsStackAsTheyShouldRead) {
    // The labels are laid out first because most pairs involve a label, and the overlap is
    // computed from its real size.
    TForm1 f;
    LayOutLabels(&f);
    struct Case {
        const char* upper;
        QWidget* top;
        QWidget* below;
    } cases[] = {
        {"cursor over the strip", f.Img_vizir, f.Img_spektr},
        {"strip over its frame", f.Img_spektr, f.Shp_spektr},
        {"Ed_d over the spaces of Label4", f.Ed_d, f.Label4},
        {"spin button over the spaces of Label4", f.SpinButton1, f.Label4},
        {"exponent over Label4", f.Label6, f.Label4},
        {"Ed_mkm over the spaces of Label7", f.Ed_mkm, f.Label7},
        {"Ed_ym over the spaces of Label8", f.Ed_ym, f.Label8},
        {"Ed_k over the end of Label8", f.Ed_k, f.Label8},
        {"λ over the start of Label7", f.Image4, f.Label7},
        {"Image7 over the spaces of Label9", f.Image7, f.Label9},
        {"Image8 over the spaces of Label9", f.Image8, f.Label9},
        {"Image9 over the spaces of Label9", f.Image9, f.Label9},
        {"Image10 over Label9", f.Image10, f.Label9},
        {"controls frame over the scene frame's lower edge", f.GroupBox4, f.GroupBox3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.upper);
        // geometry() is in the parent's coordinates, so two rectangles can be intersected only
        // when the parent is the same.
        ASSERT_EQ(c.top->parentWidget(), c.below->parentWidget());
        // For the cursor (316, 25, 5 by 16) over the strip (316, 17, 385 by 24) the overlap is the
        // whole cursor, with its centre at (318, 32). GroupBox3 ends at row 496, where GroupBox4
        // begins, so that overlap is a single row of pixels, still enough to test.
        const QRect overlap = c.top->geometry() & c.below->geometry();
        ASSERT_FALSE(overlap.isEmpty());
        // childAt() on the common parent picks the widget as the mouse would, so it answers for
        // the stacking order and for who gets the click.
        EXPECT_EQ(c.top->parentWidget()->childAt(overlap.center()), c.top);
    }
}

// Img_f and the two arcs take the mouse over their whole rectangles, transparent parts
// included, wherever the redraw has put a click target under them; the targets themselves
// lie above the scene.
TEST(SpectrolabForm, PhiAndArcsCoverTheClickTargets) {
    TForm1 f;
    QWidget* scene = f.GroupBox3;
    TImage* overlays[] = {f.Img_ugu, f.Img_ugd, f.Img_f};
    // The signed order is there for the failure trace: m for an upper target, -m for a lower one,
    // 0 for the centre, 17 entries in all.
    std::vector<std::pair<int, TImage*>> targets = {{0, f.Img0}};  // order of the maximum, target
    for (int m = 1; m <= 8; ++m)
        targets.insert(targets.end(), {{m, f.TargetUp[m]}, {-m, f.TargetDown[m]}});
    // Each target alone on the open scene first, then under each overlay in turn (the
    // overlays overlap one another, so one at a time).
    for (auto [order, target] : targets) target->SetBounds(0, 0, 0, 0);
    // The targets were shrunk to nothing just before, so the one under test is the only one that
    // can answer at a point.
    for (auto [order, target] : targets) {
        SCOPED_TRACE(order);
        // This spot lies inside Img_osn, which spans 945 by 445 from (16, 15), so getting the
        // target back at its centre shows that it is above the scene.
        target->SetBounds(600, 300, 57, 49);
        EXPECT_EQ(scene->childAt(target->geometry().center()), target);
        for (TImage* overlay : overlays) {
            // childAt() passes over hidden widgets, so with one overlay shown the other two cannot
            // answer in its place.
            for (TImage* o : overlays) o->SetVisible(o == overlay);
            // The target takes exactly the overlay's rectangle, so it lies under each point tried,
            // the corners included.
            target->setGeometry(overlay->geometry());
            // A QRect's right and bottom are its last pixels, not one past them, so the corner
            // points below still lie inside the overlay.
            const QRect r = overlay->geometry();
            for (QPoint p :
                 {r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight(), r.center()})
                EXPECT_EQ(scene->childAt(p), overlay);
        }
        // Shrunk again before the next round; left in place, it could cover the next target or be
        // found instead of it.
        target->SetBounds(0, 0, 0, 0);
    }
}

// Tab walks the controls frame as it reads: its upper line left to right, then the answer and
// its button.
TEST(SpectrolabForm, TabOrderOfTheControlsFrame) {
    TForm1 f;
    // The order as listed is compared whole, so a control that is missing, repeated or out of turn
    // fails the test.
    const QList<QWidget*> expected = {f.Ed_d,  f.SpinButton1, f.Ed_mkm, f.Img_vizir,
                                      f.Ed_ym, f.Ed_k,        f.Edit5,  f.Button6};
    QList<QWidget*> chain;
    QWidget* w = f.Ed_d;
    // The focus chain is a ring through the window's widgets, whether or not they take the focus,
    // so the walk starts at Ed_d, keeps just the expected controls and stops on coming back. The
    // size limit ends a walk that circles through them without meeting Ed_d again.
    do {
        if (expected.contains(w)) chain.append(w);
        w = w->nextInFocusChain();
    } while (w != f.Ed_d && chain.size() < 100);
    EXPECT_EQ(chain, expected);
}

// The fields, the exponent and the formula pictures stand in the runs of spaces left for them,
// so that the controls frame reads "d = [1,0] · 10⁻⁵ м", "λ = [380] нм", "y = [ ] cм  k = [ ]"
// and the introduction's formulas sit between its words: each widget starts after the text
// before its run and ends before the text after it.
TEST(SpectrolabForm, FieldsFillTheRunsOfSpacesLeftForThem) {
    StoredForm f;
    // Gives the x, in the parent's coordinates, at which a label's text continues after the given
    // beginning. It can be compared with widget->x() because the widget and the label have the
    // same parent, and it assumes text that starts at the label's left edge.
    auto inLabel = [](TLabel* l, const QString& text) {
        return l->x() + QFontMetricsF(l->font()).horizontalAdvance(text);
    };
    struct Case {
        const char* what;
        TLabel* label;
        QString before;  // the label's line up to the run of spaces
        // Counted in spaces and turned into pixels with the label's own font. Ed_d and SpinButton1
        // share the run of 21 in Label4: the field takes x 40 to 81, the button 82 to 102.
        int run;         // the run's length; -1: nothing follows the run
        QWidget* widget;
    } cases[] = {
        {"Ed_d", f.Label4, u"d ="_qs, 21, f.Ed_d},
        {"SpinButton1", f.Label4, u"d ="_qs, 21, f.SpinButton1},
        {"Ed_mkm", f.Label7, u" ="_qs, 14, f.Ed_mkm},
        {"Ed_ym", f.Label8, u"y ="_qs, 14, f.Ed_ym},
        {"Ed_k", f.Label8, u"y ="_qs + Sp(14) + u"c\u043C"_qs + Sp(6) + u"k ="_qs, -1, f.Ed_k},
        {"Image7", f.Label9,
         Sp(5) + u"Положение максимумов в дифракционной картине соответствует условию:"_qs, 30,
         f.Image7},
        {"Image8", f.Label9, u"где d - постоянная дифракционной решетки,"_qs, 8, f.Image8},
        {"Image9", f.Label9, u"максимума,"_qs, 6, f.Image9},
        {"Image10", f.Label9,
         Sp(5) + u"Таким образом, длину волны можно определить используя выражение:"_qs, -1,
         f.Image10},
    };
    // In pixels, applied at both ends: a widget may begin up to 2 before its run and end up to 2
    // after it.
    constexpr qreal kSlack = 2;  // side bearings and italic overhang
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_GE(c.widget->x() + kSlack, inLabel(c.label, c.before));
        // With -1 there is no following text to run into, so the left edge alone is checked.
        if (c.run >= 0) {
            EXPECT_LE(c.widget->x() + c.widget->width() - kSlack,
                      inLabel(c.label, c.before + Sp(c.run)));
        }
    }
    // The dot stands between the spin button and "10", the exponent right after "10".
    const qreal dot = inLabel(f.Label6, u" "_qs);
    // Measuring with and without the dot gives its two edges. The left one must clear the spin
    // button, which ends at 82 + 20 = 102, and the right one must stop before the "10" of Label4.
    const qreal dotEnd = inLabel(f.Label6, u" ."_qs);
    const qreal expStart = inLabel(f.Label6, u" ."_qs + Sp(5));
    const qreal tenStart = inLabel(f.Label4, u"d ="_qs + Sp(21));
    const qreal tenEnd = inLabel(f.Label4, u"d ="_qs + Sp(21) + u"10"_qs);
    EXPECT_GE(dot + kSlack, f.SpinButton1->x() + f.SpinButton1->width());
    EXPECT_LE(dotEnd - kSlack, tenStart);
    EXPECT_GE(expStart + kSlack, tenEnd);
    // Together with the line above, this allows the exponent to start from 2 pixels before the end
    // of "10" to 4 pixels after it.
    EXPECT_NEAR(expStart, tenEnd, 4);  // close enough to read as its exponent
}

// The first frame shows the title page: its captions are laid out and its pictures decoded.
// The other pages' labels and pictures wait for their page and then show what they would have
// shown had they been made at once.
TEST(SpectrolabForm, OtherPagesWaitForTheirPageAndThenShowWhatTheyWouldHaveAtOnce) {
    // The window is really opened and then grabbed, because painting is what makes the visible
    // page lay out its labels and decode its pictures.
    auto f = OpenWindow<TForm1>();
    (void)f->grab();
    EXPECT_TRUE(f->Label1->LaidOut());
    EXPECT_TRUE(f->Image1->Picture()->Decoded());
    EXPECT_TRUE(f->Image2->Picture()->Decoded());
    struct Row {
        const char* name;
        // The click handler that brings up the page, called directly through a member pointer in
        // place of a mouse click.
        void (TLabForm::*showPage)();
        TLabel* label;
        TImage* image;
        // The picture's name among the application's resources, from which the expected picture is
        // taken for comparison.
        const char* file;
    };
    const Row rows[] = {
        {"procedure", &TLabForm::Button1Click, f->Label3, f->Image7, "Image7.gif"},
        {"procedure, bitmap", &TLabForm::Button1Click, f->Label3, f->Image8, "Image8.bmp"},
        {"experiment", &TLabForm::Button2Click, f->Label4, f->Image5, "Image5.gif"},
        {"experiment, exponent", &TLabForm::Button2Click, f->Label6, f->Image4, "Image4.bmp"},
    };
    // All rows are checked before any page is opened. Label3 and Button1Click occur in two rows,
    // so opening the page for the first would already have laid out the label of the second.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_FALSE(r.label->LaidOut());
        EXPECT_FALSE(r.image->Picture()->Decoded());
    }
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        (f.get()->*r.showPage)();
        (void)f->grab();
        // Runs after the grab, which gives the newly opened page its chance to paint. The leading
        // colon in the path selects Qt's built-in resources, not the disk.
        ExpectAsMadeAtOnce(r.label, r.image, QStringLiteral(":/spectrolab/") + r.file);
    }
}

}  // namespace
}  // namespace spectrolab
