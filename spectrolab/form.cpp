// The grating stand's pages, control by control: places and sizes in pixels relative to the
// parent's client area, fonts as character heights in pixels, every picture from the
// program's resources. Rows are built in stacking order (later lies above), then raised so.
#include "form.h"

#include <QString>
#include <QStringList>
#include <QWidget>

namespace spectrolab {
namespace {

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

// A label that sizes itself to its text (the size given is a starting point only) and
// paints only its text.
TLabel* TextLabel(QWidget* parent, int left, int top, int width, int height, const QFont& font,
                  const QString& caption) {
    auto* l = new TLabel(parent);
    l->setFont(font);
    l->SetTransparent(true);
    l->SetBounds(left, top, width, height);
    l->SetCaption(caption);
    return l;
}

// A label with a fixed rectangle whose text wraps at word boundaries; it paints its rectangle
// in the page's background, hiding nothing but the page itself.
TLabel* WrappedLabel(QWidget* parent, int left, int top, int width, int height, const QFont& font,
                     const QString& caption) {
    auto* l = new TLabel(parent);
    l->setFont(font);
    l->SetAutoSize(false);
    l->SetWordWrap(true);
    l->SetTransparent(false);
    l->SetBounds(left, top, width, height);
    l->SetCaption(caption);
    return l;
}

enum ImageFlag : unsigned {
    kAutoSize = 1,
    kStretch = 2,
    kTransparent = 4,
    kHidden = 8,
    kHand = 16,
};

// An image control; its flags are set before the picture so that AutoSize and Transparent
// take effect on it.
TImage* Image(QWidget* parent, int left, int top, int width, int height, unsigned flags,
              const char* file = nullptr) {
    auto* img = new TImage(parent);
    img->SetBounds(left, top, width, height);
    img->SetAutoSize(flags & kAutoSize);
    img->SetStretch(flags & kStretch);
    img->SetTransparent(flags & kTransparent);
    if (flags & kHand) img->SetHandCursor(true);
    if (file) img->SetPicture(Picture(file));
    if (flags & kHidden) img->SetVisible(false);
    return img;
}

// A click target on a maximum: no picture, so nothing of it shows, but it takes the mouse.
TImage* Target(QWidget* parent, int left, int top) {
    return Image(parent, left, top, 57, 49, kHand);
}

// A single-line field with a sunken frame; its height is the one its font gives (26 px).
TEdit* Edit(QWidget* parent, int left, int top, int width, const QString& text) {
    auto* e = new TEdit(parent);
    e->setFont(F16());
    e->setFrame(true);
    e->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    e->SetBounds(left, top, width, 26);
    e->SetText(text);
    return e;
}

TTimer* RepeatTimer(QObject* parent) {
    auto* t = new TTimer(parent);
    t->SetInterval(100);
    t->SetEnabled(false);
    return t;
}

// A text of several lines, separated by CR LF as the labels expect.
QString Lines(const QStringList& lines) {
    return lines.join(QStringLiteral("\r\n"));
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

// The portal whose materials the project drew on, named on the title page.
const QString kPortalAddress = QStringLiteral("http://edu.example.org");

}  // namespace

TFormControls::TFormControls() : TLabForm(QStringLiteral("Измерение длины световой волны"), 665) {
    // Title page.
    Label1 = TextLabel(P1, 144, 16, 215, 24, F21(), QStringLiteral("Лабораторная работа"));
    Label2 = TextLabel(
        P1, 136, 344, 722, 24, F21(),
        QStringLiteral("В проекте использованы идеи материалов портала ") + kPortalAddress);
    GroupBox2 = new TGroupBox(P1);
    GroupBox2->SetBounds(8, 112, 977, 225);
    Image1 = Image(GroupBox2, 312, 16, 518, 76, kAutoSize | kTransparent, "Image1.gif");
    Image2 = Image(GroupBox2, 128, 18, 171, 200, kAutoSize, "Image2.jpg");
    StackInOrder({Label1, Label2, GroupBox2});
    StackInOrder({Image1, Image2});

    // Procedure page.
    GroupBox1 = new TGroupBox(P2);
    GroupBox1->SetBounds(8, 8, 977, 601);
    Label3 = TextLabel(GroupBox1, 16, 16, 130, 24, F21IB(), QStringLiteral("Ход работы:"));
    Label3->SetFontColor(clBlue);
    Label9 = WrappedLabel(GroupBox1, 8, 40, 961, 145, F19(), IntroductionText());
    Image7 = Image(GroupBox1, 704, 85, 134, 25, kAutoSize | kTransparent, "Image7.gif");
    Image8 = Image(GroupBox1, 400, 109, 29, 20, kAutoSize | kTransparent, "Image8.bmp");
    Image9 = Image(GroupBox1, 114, 129, 14, 19, kAutoSize | kTransparent, "Image9.bmp");
    Image10 = Image(GroupBox1, 666, 140, 275, 43, kAutoSize | kTransparent, "Image10.gif");
    Label10 = WrappedLabel(GroupBox1, 8, 216, 961, 241, F19(), ProcedureText());
    StackInOrder({Label3, Label9, Image7, Image8, Image9, Image10, Label10});

    // Experiment page: the scene frame above, the controls frame below it.
    GroupBox3 = new TGroupBox(P3);
    GroupBox3->SetBounds(8, 8, 977, 489);
    GroupBox4 = new TGroupBox(P3);
    GroupBox4->SetBounds(8, 496, 977, 105);
    StackInOrder({GroupBox3, GroupBox4});
    QWidget::setTabOrder(GroupBox3, GroupBox4);

    // The scene. Everything here lies on the black scene raster Img_osn; the click targets
    // and the arcs are moved onto the drawn maxima by each redraw.
    QWidget* s = GroupBox3;
    Img_osn = Image(s, 16, 15, 945, 445, kAutoSize);
    Img_lin =
        Image(s, 97, 83, 27, 323, kAutoSize | kStretch | kTransparent | kHidden, "Img_lin.gif");
    Img_mx = Image(s, 160, -121, 81, 760, kTransparent | kHidden);
    Img_ldn = Image(s, 24, 8, 17, 26, kAutoSize | kHidden, "Img_ldn.gif");
    Img_rdn = Image(s, 56, 8, 17, 26, kAutoSize | kHidden, "Img_rdn.gif");
    Img_dldn = Image(s, 88, 8, 17, 26, kAutoSize | kHidden, "Img_dldn.gif");
    Img_dlup = Image(s, 112, 8, 17, 26, kAutoSize | kHidden, "Img_dlup.gif");
    Img0 = Target(s, 264, 24);
    TImage** up[] = {&Img1u, &Img2u, &Img3u, &Img4u, &Img5u, &Img6u, &Img7u, &Img8u};
    TImage** down[] = {&Img1d, &Img2d, &Img3d, &Img4d, &Img5d, &Img6d, &Img7d, &Img8d};
    for (int i = 0; i < 8; ++i) *up[i] = Target(s, 264 + 64 * (i % 4), i < 4 ? 88 : 160);
    for (int i = 0; i < 8; ++i) *down[i] = Target(s, 264 + 64 * (i % 4), i < 4 ? 256 : 328);
    Img_ugu = Image(s, 180, 195, 18, 48, kHand | kAutoSize | kTransparent | kHidden, "Img_ugu.gif");
    Img_ugd = Image(s, 180, 235, 18, 48, kHand | kAutoSize | kTransparent, "Img_ugd.gif");
    Img_f = Image(s, 190, 273, 29, 20, kAutoSize, "Img_f.bmp");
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
    Shp_spektr = new TShape(c);
    Shp_spektr->SetBounds(315, 16, 387, 26);
    Shp_spektr->PenColor = clGradientInactiveCaption;
    Shp_spektr->BrushColor = clWhite;
    Img_spektr = Image(c, 316, 17, 385, 24, kAutoSize, "Img_spektr.bmp");
    Img_vizir = Image(c, 316, 25, 5, 16, kHand | kAutoSize | kTransparent, "Img_vizir.bmp");
    Label4 = TextLabel(c, 8, 20, 164, 18, F16BI(),
                       QStringLiteral("d =") + Spaces(21) + QStringLiteral("10") + Spaces(3) +
                           QStringLiteral("м") + Spaces(4));
    Label5 = TextLabel(c, 533, 64, 22, 18, F16BI(), QStringLiteral("нм"));
    Img_dl_dn = Image(c, 297, 16, 17, 26, kHand | kAutoSize, "Img_dl_dn.gif");
    Img_dl_up = Image(c, 703, 16, 17, 26, kHand | kAutoSize, "Img_dl_up.gif");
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
    Image4 = Image(c, 180, 18, 17, 25, kTransparent, "Image4.bmp");
    Image5 = Image(c, 8, 64, 134, 25, kAutoSize | kTransparent, "Image5.gif");
    Image6 = Image(c, 176, 54, 291, 43, kAutoSize | kTransparent, "Image6.gif");
    Lbl_otv = TextLabel(c, 762, 64, 58, 18, F16BI(), QStringLiteral("Верно !"));
    Ed_d = Edit(c, 40, 16, 41, QStringLiteral("1,0"));
    Ed_ym = Edit(c, 760, 16, 41, QString());
    Ed_k = Edit(c, 882, 16, 39, QString());
    Edit5 = Edit(c, 472, 62, 57, QString());
    Ed_mkm = Edit(c, 216, 16, 41, QStringLiteral("380"));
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
    QWidget::setTabOrder(Ed_d, Ed_ym);
    QWidget::setTabOrder(Ed_ym, Ed_k);
    QWidget::setTabOrder(Ed_k, Edit5);
    QWidget::setTabOrder(Edit5, Ed_mkm);
    QWidget::setTabOrder(Ed_mkm, Button6);
    QWidget::setTabOrder(Button6, SpinButton1);

    Timer_r = RepeatTimer(this);
    Timer_l = RepeatTimer(this);

    FinishTabOrder();
    NameForScreenReaders();
}

void TFormControls::NameForScreenReaders() {
    // Buttons and labels are read by their captions; these controls show no text of their own.
    const struct {
        QWidget* control;
        const char* name;
    } names[] = {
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
    };
    for (const auto& n : names) n.control->setAccessibleName(QString::fromUtf8(n.name));
    for (int m = 1; m <= 8; ++m) {
        TargetUp[m]->setAccessibleName(QStringLiteral("Максимум порядка %1").arg(m));
        TargetDown[m]->setAccessibleName(QStringLiteral("Максимум порядка минус %1").arg(m));
    }
    // The verdict is read by its caption, and each new caption is announced as a name change.
    Lbl_otv->setAccessibleDescription(QStringLiteral("Результат проверки"));
}

}  // namespace spectrolab
