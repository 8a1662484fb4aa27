// The grating stand's pages, control by control: places and sizes in pixels relative to the
// parent's client area, fonts as character heights in pixels, every picture from the
// program's resources. Rows are built in stacking order (later lies above), then raised so.
#include "spectrolab/form.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "shell/controls/formkit.h"
#include "spectrolab/stand.h"

namespace spectrolab {
namespace {

using namespace formkit;

// The fonts of the pages: "Arial" at a character height in pixels. The places of the fields
// and pictures that cover runs of spaces were measured against text of these widths:
// - at 16 and 15 px against whole-pixel advances (a space 4 px wide). Fractional advances
//   widen Label4 by 13 px, and its "10" then slides under the exponent of Label6;
// - at 19 and 21 px against the font's own fractional advances (vertical-only hinting, named
//   so that no platform's default hinting rounds them). Whole-pixel advances widen the lines
//   of Label9 by up to 14 px, and their ends then run under Image7, Image8, Image10.
QFont PageFont(int pixels, bool bold, bool italic, QFont::HintingPreference hinting) {
    QFont f = MakeFont(QStringLiteral("Arial"), pixels, bold, italic);
    f.setHintingPreference(hinting);
    return f;
}
QFont F21() {
    return PageFont(21, false, false, QFont::PreferVerticalHinting);
}
// Drawn in clBlue.
QFont F21IB() {
    return PageFont(21, false, true, QFont::PreferVerticalHinting);
}
QFont F19() {
    return PageFont(19, false, false, QFont::PreferVerticalHinting);
}
QFont F16() {
    return PageFont(16, false, false, QFont::PreferFullHinting);
}
QFont F16BI() {
    return PageFont(16, true, true, QFont::PreferFullHinting);
}
QFont F15B() {
    return PageFont(15, true, false, QFont::PreferFullHinting);
}

std::shared_ptr<TGraphic> Picture(const char* file) {
    return LoadPicture(QStringLiteral(":/spectrolab/") + QLatin1String(file));
}

QString Spaces(int n) {
    return QString(n, QLatin1Char(' '));
}

// A click target on a maximum: no picture, so nothing of it shows, but it takes the mouse.
TImage* Target(QWidget* parent, int left, int top) {
    return Image(parent, left, top, 57, 49, nullptr, {.autoSize = false, .handCursor = true});
}

// The repeat of a held arrow: a tick after the arrow's press has ended does nothing.
TTimer* RepeatTimer(QObject* parent, TImage* arrow) {
    auto* t = new TTimer(parent);
    t->SetInterval(100);
    t->SetEnabled(false);
    t->SetRepeatOf(arrow);
    return t;
}

// The introduction of the procedure page. The runs of spaces leave room for the formula
// pictures laid over them (Image7 over the 30 spaces of line 3, Image8 over the 8 of line 4,
// Image9 over the 6 of line 5; Image10 follows line 6).
QString IntroductionText() {
    return Lines({
        Spaces(5) + QStringLiteral("Виртуальный стенд позволяет проводить экспериментальные "
                                   "исследования спектров, получаемых "),
        QStringLiteral("с помощью дифракционной решетки."),
        Spaces(5) +
            QStringLiteral("Положение максимумов в дифракционной картине соответствует условию:") +
            Spaces(30) + QStringLiteral(","),
        QStringLiteral("где d - постоянная дифракционной решетки,") + Spaces(8) +
            QStringLiteral("- угол отклонения выбранного максимума, k - порядок "),
        QStringLiteral("максимума,") + Spaces(6) + QStringLiteral("- длина волны."),
        Spaces(5) +
            QStringLiteral("Таким образом, длину волны можно определить используя выражение:"),
        QStringLiteral(" "),
    });
}

QString ProcedureText() {
    return Lines({
        QStringLiteral("1. Изменяя постоянную дифракционной решетки с помощью переключателей, "
                       "проследите изменение положения максимумов."),
        QStringLiteral("2. Изменяя длину волны с помощью переключателей или ползунка на "
                       "спектральной полосе, проследите изменение положения максимумов и их "
                       "интенсивности. "),
        QString(),
        QStringLiteral("3. Установите ползунок на желтую часть спектра."),
        QStringLiteral("4. Выберите второй максимум, щелкнув по его изображению."),
        QStringLiteral("5. Вычислите длину световой волны желтого цвета."),
        QStringLiteral("6. Введите полученный результат в поле ответа и проверьте его."),
        QStringLiteral("7. Изменяя постоянную решетки, порядок максимума и положение ползунка, "
                       "найдите длину световой волны голубого и зеленого цвета."),
    });
}

}  // namespace

TFormControls::TFormControls() : TLabForm(QString::fromUtf8(kStandTitle), 665) {
    // Title page.
    Label1 = TextLabel(P1, 144, 16, 215, 24, F21(), QStringLiteral("Лабораторная работа"));
    Label2 = TextLabel(
        P1, 136, 344, 722, 24, F21(),
        QStringLiteral("В проекте использованы идеи материалов портала ") + kPortalAddress);
    GroupBox2 = Group(P1, 8, 112, 977, 225);
    Image1 = Image(GroupBox2, 312, 16, 518, 76, Picture("Image1.gif"), {.transparent = true});
    Image2 = Image(GroupBox2, 128, 18, 171, 200, Picture("Image2.jpg"));
    StackInOrder({Label1, Label2, GroupBox2});
    StackInOrder({Image1, Image2});

    // Procedure page.
    GroupBox1 = Group(P2, 8, 8, 977, 601);
    Label3 = TextLabel(GroupBox1, 16, 16, 130, 24, F21IB(), QStringLiteral("Ход работы:"));
    Label3->SetFontColor(clBlue);
    Label9 = WrappedLabel(GroupBox1, 8, 40, 961, 145, F19(), IntroductionText());
    Image7 = Image(GroupBox1, 704, 85, 134, 25, Picture("Image7.gif"), {.transparent = true});
    Image8 = Image(GroupBox1, 400, 109, 29, 20, Picture("Image8.bmp"), {.transparent = true});
    Image9 = Image(GroupBox1, 114, 129, 14, 19, Picture("Image9.bmp"), {.transparent = true});
    Image10 = Image(GroupBox1, 666, 140, 275, 43, Picture("Image10.gif"), {.transparent = true});
    Label10 = WrappedLabel(GroupBox1, 8, 216, 961, 241, F19(), ProcedureText());
    StackInOrder({Label3, Label9, Image7, Image8, Image9, Image10, Label10});

    // Experiment page: the scene frame above, the controls frame below it.
    GroupBox3 = Group(P3, 8, 8, 977, 489);
    GroupBox4 = Group(P3, 8, 496, 977, 105);
    StackInOrder({GroupBox3, GroupBox4});
    QWidget::setTabOrder(GroupBox3, GroupBox4);

    // The scene. Everything here lies on the black scene raster Img_osn; the click targets
    // and the arcs are moved onto the drawn maxima by each redraw.
    QWidget* s = GroupBox3;
    Img_osn = Image(s, kSceneLeft, kSceneTop, 945, 445, nullptr);
    Img_lin = Image(s, 97, 83, 27, 323, Picture("Img_lin.gif"),
                    {.stretch = true, .transparent = true, .visible = false});
    Img_mx = Image(s, 160, -121, 81, 760, nullptr,
                   {.autoSize = false, .transparent = true, .visible = false});
    Img_ldn = Image(s, 24, 8, 17, 26, Picture("Img_ldn.gif"), {.visible = false});
    Img_rdn = Image(s, 56, 8, 17, 26, Picture("Img_rdn.gif"), {.visible = false});
    Img_dldn = Image(s, 88, 8, 17, 26, Picture("Img_dldn.gif"), {.visible = false});
    Img_dlup = Image(s, 112, 8, 17, 26, Picture("Img_dlup.gif"), {.visible = false});
    Img0 = Target(s, 264, 24);
    TImage** up[] = {&Img1u, &Img2u, &Img3u, &Img4u, &Img5u, &Img6u, &Img7u, &Img8u};
    TImage** down[] = {&Img1d, &Img2d, &Img3d, &Img4d, &Img5d, &Img6d, &Img7d, &Img8d};
    for (int i = 0; i < 8; ++i) *up[i] = Target(s, 264 + 64 * (i % 4), i < 4 ? 88 : 160);
    for (int i = 0; i < 8; ++i) *down[i] = Target(s, 264 + 64 * (i % 4), i < 4 ? 256 : 328);
    Img_ugu = Image(s, 180, 195, 18, 48, Picture("Img_ugu.gif"),
                    {.transparent = true, .visible = false, .handCursor = true});
    Img_ugd = Image(s, 180, 235, 18, 48, Picture("Img_ugd.gif"),
                    {.transparent = true, .handCursor = true});
    Img_f = Image(s, 190, 273, 29, 20, Picture("Img_f.bmp"));
    // Later rows lie above: the targets above the scene and its pictures, the arcs and the φm
    // symbol above the targets, so that a click on them reaches no target.
    StackInOrder({Img_osn, Img_lin, Img_mx, Img_ldn, Img_rdn, Img_dldn, Img_dlup, Img0});
    for (TImage** t : up) StackInOrder({*t});
    for (TImage** t : down) StackInOrder({*t});
    StackInOrder({Img_ugu, Img_ugd, Img_f});
    TargetUp[0] = TargetDown[0] = Img0;
    for (int i = 0; i < 8; ++i) {
        TargetUp[i + 1] = *up[i];
        TargetDown[i + 1] = *down[i];
    }

    // The controls. The edit fields and the spin button lie above the labels and cover their
    // runs of spaces, so that "d =", the field, "· 10⁻⁵ м" read as one line, and likewise
    // "λ = [380] нм" and "y = [ ] cм  k = [ ]".
    QWidget* c = GroupBox4;
    Shp_spektr = Frame(c, kBarLeft - 1, 16, 387, 26, clGradientInactiveCaption);
    Img_spektr = Image(c, kBarLeft, 17, 385, 24, Picture("Img_spektr.bmp"));
    Img_vizir = Image(c, kBarLeft, 25, 5, 16, Picture("Img_vizir.bmp"),
                      {.transparent = true, .handCursor = true});
    Label4 = TextLabel(c, 8, 20, 164, 18, F16BI(),
                       QStringLiteral("d =") + Spaces(21) + QStringLiteral("10") + Spaces(3) +
                           QStringLiteral("м") + Spaces(4));
    Label5 = TextLabel(c, 533, 64, 22, 18, F16BI(), QStringLiteral("нм"));
    Img_dl_dn = Image(c, 297, 16, 17, 26, Picture("Img_dl_dn.gif"), {.handCursor = true});
    Img_dl_up = Image(c, 703, 16, 17, 26, Picture("Img_dl_up.gif"), {.handCursor = true});
    // The multiplication dot and the exponent of "10".
    Label6 = TextLabel(c, 104, 15, 49, 18, F15B(),
                       QStringLiteral(" .") + Spaces(5) + QStringLiteral("-5") + Spaces(2));
    Label7 = TextLabel(c, 194, 20, 107, 18, F16BI(),
                       QStringLiteral(" =") + Spaces(14) + QStringLiteral("нм") + Spaces(4));
    // The unit "cм" is written with the Latin c (U+0063) and the Cyrillic м (U+043C).
    Label8 = TextLabel(c, 730, 20, 156, 18, F16BI(),
                       QStringLiteral("y =") + Spaces(14) + QStringLiteral("c\u043C") + Spaces(6) +
                           QStringLiteral("k =") + Spaces(3));
    // The λ symbol sits at the top-left of a box larger than the picture.
    Image4 =
        Image(c, 180, 18, 17, 25, Picture("Image4.bmp"), {.autoSize = false, .transparent = true});
    Image5 = Image(c, 8, 64, 134, 25, Picture("Image5.gif"), {.transparent = true});
    Image6 = Image(c, 176, 54, 291, 43, Picture("Image6.gif"), {.transparent = true});
    Lbl_otv = TextLabel(c, 762, 64, 58, 18, F16BI(), QStringLiteral("Верно !"));
    Ed_d = Edit(c, 40, 16, 41, F16(), QStringLiteral("1,0"));
    Ed_ym = Edit(c, 760, 16, 41, F16(), QString());
    Ed_k = Edit(c, 882, 16, 39, F16(), QString());
    Edit5 = Edit(c, 472, 62, 57, F16(), QString());
    Ed_mkm = Edit(c, 216, 16, 41, F16(), QStringLiteral("380"));
    Button6 = new TButton(c);
    Button6->setFont(F16());
    Button6->SetBounds(601, 62, 120, 26);
    Button6->SetCaption(QStringLiteral("Проверить"));
    SpinButton1 = new TSpinButton(c);
    SpinButton1->SetBounds(82, 15, 20, 28);
    SpinButton1->SetGlyphs(Picture("SpinUp.bmp"), Picture("SpinDown.bmp"));
    SpinButton1->FocusControl = Ed_d;
    StackInOrder({Shp_spektr, Img_spektr, Img_vizir, Label4, Label5, Img_dl_dn, Img_dl_up});
    StackInOrder({Label6, Label7, Label8, Image4, Image5, Image6, Lbl_otv});
    StackInOrder({Ed_d, Ed_ym, Ed_k, Edit5, Ed_mkm, Button6, SpinButton1});

    // Tab goes through the controls a pupil works with as the page reads: the maxima on the
    // scene (one stop, the chosen maximum's target: TForm1 moves it), then the controls frame
    // line by line, left to right. The arrows beside the bar are no stops: the cursor's keys
    // do their steps.
    for (TImage** t : up) (*t)->SetTabStop(true);
    for (TImage** t : down) (*t)->SetTabStop(true);
    Img0->SetTabStop(true);
    Img_vizir->SetTabStop(true);
    SpinButton1->setFocusPolicy(Qt::TabFocus);
    QList<QWidget*> chain;
    for (int i = 7; i >= 0; --i) chain << *up[i];
    chain << Img0;
    for (TImage** t : down) chain << *t;
    chain << Ed_d << SpinButton1 << Ed_mkm << Img_vizir << Ed_ym << Ed_k << Edit5 << Button6;
    for (int i = 0; i + 1 < chain.size(); ++i) QWidget::setTabOrder(chain[i], chain[i + 1]);

    Timer_r = RepeatTimer(this, Img_dl_up);
    Timer_l = RepeatTimer(this, Img_dl_dn);

    FinishTabOrder();
    NameForScreenReaders();
}

void TFormControls::NameForScreenReaders() {
    formkit::NameForScreenReaders(
        {
            {Ed_d, "Постоянная решетки d, в единицах 10 в степени минус 5 метра"},
            {SpinButton1, "Изменить постоянную решетки"},
            {Ed_mkm, "Длина волны, нм"},
            {Img_dl_dn, "Уменьшить длину волны на 1 нм"},
            {Img_dl_up, "Увеличить длину волны на 1 нм"},
            {Img_spektr, "Спектр"},
            {Img_vizir, "Курсор длины волны на спектре"},
            {Ed_ym, "Координата выбранного максимума y, см"},
            {Ed_k, "Порядок выбранного максимума k"},
            {Edit5, "Ответ: длина световой волны, нм"},
            {Img_osn, "Схема опыта: решетка, линза и экран с максимумами"},
            {Img0, "Центральный максимум, порядок 0"},
        },
        Lbl_otv);
    for (int m = 1; m <= 8; ++m) {
        TargetUp[m]->setAccessibleName(QStringLiteral("Максимум порядка %1").arg(m));
        TargetDown[m]->setAccessibleName(QStringLiteral("Максимум порядка минус %1").arg(m));
    }
}

}  // namespace spectrolab
