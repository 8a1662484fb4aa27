// The lens stand's pages as the pupil sees them: the title page with the animated lens, the
// procedure text, and the experiment page with the scene, the ruler and the controls frame.
#include "form.h"

#include <QStringList>
#include <QWidget>
#include <iterator>

namespace focuslab {

namespace {

// The fonts of the pages, by character height in pixels.
QFont F21() {
    return MakeFont("Arial", 21);
}
QFont F19() {
    return MakeFont("Arial", 19);
}
QFont F16() {
    return MakeFont("Arial", 16);
}
QFont F21IB() {  // drawn in clBlue
    return MakeFont("Arial", 21, false, true);
}
QFont F16BI() {
    return MakeFont("Arial", 16, true, true);
}

// A label sized to its text, painting only its text.
TLabel* TextLabel(QWidget* parent, int left, int top, int width, int height, const QString& caption,
                  const QFont& font) {
    auto* l = new TLabel(parent);
    l->setFont(font);
    l->SetBounds(left, top, width, height);
    l->SetTransparent(true);
    l->SetCaption(caption);
    l->SetAutoSize(true);
    return l;
}

// A label with a fixed rectangle, its text wrapped at word boundaries, painted on the page's
// background so it covers whatever lies beneath.
TLabel* WrappedLabel(QWidget* parent, int left, int top, int width, int height,
                     const QString& caption, const QFont& font) {
    auto* l = new TLabel(parent);
    l->setFont(font);
    l->SetAutoSize(false);
    l->SetWordWrap(true);
    l->SetTransparent(false);
    l->SetBounds(left, top, width, height);
    l->SetCaption(caption);
    return l;
}

struct ImageFlags {
    bool autoSize = true;
    bool stretch = false;
    bool transparent = false;
    bool visible = true;
    bool handCursor = false;
};

// An image holding one of the stand's pictures; the flags are set before the picture so that
// AutoSize and Transparent apply to it.
TImage* PictureImage(QWidget* parent, int left, int top, int width, int height,
                     const QString& resource, ImageFlags f) {
    auto* im = new TImage(parent);
    im->SetBounds(left, top, width, height);
    im->SetAutoSize(f.autoSize);
    im->SetStretch(f.stretch);
    im->SetTransparent(f.transparent);
    im->SetHandCursor(f.handCursor);
    im->SetPicture(LoadPicture(resource));
    if (!f.visible) im->SetVisible(false);
    return im;
}

TEdit* Edit(QWidget* parent, int left, int top, int width, int height, const QString& text) {
    auto* e = new TEdit(parent);
    e->setFont(F16());
    e->SetBounds(left, top, width, height);
    e->SetText(text);
    return e;
}

TShape* Frame(QWidget* parent, int left, int top, int width, int height, TColor border) {
    auto* s = new TShape(parent);
    s->SetBounds(left, top, width, height);
    s->PenColor = border;
    s->BrushColor = clWhite;
    return s;
}

TGroupBox* Group(QWidget* parent, int left, int top, int width, int height) {
    auto* g = new TGroupBox(parent);
    g->SetBounds(left, top, width, height);
    return g;
}

// The portal whose materials the project drew on, named on the title page (the same one as
// the grating stand's).
const QString kPortalAddress = QStringLiteral("http://edu.example.org");

// A text of several lines, separated by CR LF as the labels expect.
QString Lines(const QStringList& lines) {
    return lines.join(QStringLiteral("\r\n"));
}

QString IntroductionText() {
    return Lines({
        QStringLiteral("     Виртуальный стенд позволяет проводить экспериментальные исследования "
                       "свойств тонкой линзы: "),
        QStringLiteral("наблюдение действительных и мнимых изображений предметов, получаемых с "
                       "помощью линзы, "),
        QStringLiteral("проверку формулы тонкой линзы, определение фокусного расстояния и "
                       "оптической силы линзы."),
    });
}

QString ProcedureText() {
    return Lines({
        QStringLiteral("1. Установите переключатель выбора линзы в положение 1."),
        QStringLiteral("2. С помощью ползунка установите расстояние от линзы да свечи 8 см. "),
        QStringLiteral("3. Изменяя это расстояние в пределах 7 - 9 см, наблюдайте поведение "
                       "изображения."),
        QStringLiteral("4. Придвинув линейку к главной оптической оси определите фокусное "
                       "расстояние линзы."),
        QStringLiteral("5. Занесите результат в соответствующее поле."),
        QStringLiteral("6. Вычислите оптическую силу линзы."),
        QStringLiteral("7. Округлите результат до сотых долей и занесите его в "
                       "соответствующее поле."),
        QStringLiteral("8. Проверьте правильность расчетов, нажав кнопку \"Проверить\"."),
        QStringLiteral("9. Повторите подобные измерения для линз № 2 и 3."),
    });
}

}  // namespace

TFormControls::TFormControls() : TLabForm(QStringLiteral("Оптическая сила линзы"), 669) {
    // Title page: the animated lens in its white box beside the title lettering.
    Label1 = TextLabel(P1, 144, 16, 215, 24, QStringLiteral("Лабораторная работа"), F21());
    Label2 = TextLabel(
        P1, 120, 504, 722, 24,
        QStringLiteral("В проекте использованы идеи материалов портала ") + kPortalAddress, F21());
    GroupBox2 = Group(P1, 8, 104, 977, 385);
    Shape1 = Frame(GroupBox2, 104, 8, 201, 369, clActiveCaption);
    Image1 =
        PictureImage(GroupBox2, 312, 10, 518, 113, ":/focuslab/Image1.gif", {.transparent = true});
    RxGIFAnimator1 = new TGIFAnimator(GroupBox2);
    RxGIFAnimator1->SetBounds(112, 16, 183, 356);
    RxGIFAnimator1->SetImage(LoadPicture(":/focuslab/RxGIFAnimator1.gif"));
    RxGIFAnimator1->SetFrameIndex(4);
    RxGIFAnimator1->SetAnimate(true);
    StackInOrder({Shape1, Image1, RxGIFAnimator1});
    StackInOrder({Label1, Label2, GroupBox2});

    // Procedure page. Label10 covers the lower, empty part of Label9's rectangle.
    GroupBox1 = Group(P2, 8, 8, 977, 601);
    Label3 = TextLabel(GroupBox1, 16, 16, 130, 24, QStringLiteral("Ход работы:"), F21IB());
    Label3->SetFontColor(clBlue);
    Label9 = WrappedLabel(GroupBox1, 8, 40, 961, 145, IntroductionText(), F19());
    Label10 = WrappedLabel(GroupBox1, 8, 144, 961, 241, ProcedureText(), F19());
    StackInOrder({Label3, Label9, Label10});

    // Experiment page, the scene frame. The hidden images only hold the pictures that
    // paint_st draws onto Img_osn; the ruler lies above the scene and covers it.
    GroupBox3 = Group(P3, 8, 8, 977, 489);
    Img_osn = new TImage(GroupBox3);
    Img_osn->SetBounds(8, 25, 960, 433);
    Img_lin = PictureImage(GroupBox3, 17, 35, 23, 343, ":/focuslab/Img_lin.gif",
                           {.stretch = true, .transparent = true, .visible = false});
    Img_sv = PictureImage(GroupBox3, 34, 132, 17, 114, ":/focuslab/Img_sv.gif", {.visible = false});
    Img_linej =
        PictureImage(GroupBox3, 537, 35, 421, 69, ":/focuslab/Img_linej.bmp", {.handCursor = true});
    Img_obr_sv =
        PictureImage(GroupBox3, 66, 132, 17, 114, ":/focuslab/Img_obr_sv.gif", {.visible = false});
    Img_mn_sv =
        PictureImage(GroupBox3, 98, 132, 17, 114, ":/focuslab/Img_mn_sv.gif", {.visible = false});
    StackInOrder({Img_osn, Img_lin, Img_sv, Img_linej, Img_obr_sv, Img_mn_sv});

    // Experiment page, the controls frame: distance on the left, lens choice and the check
    // button in the middle, the answers on the right.
    GroupBox4 = Group(P3, 8, 504, 977, 105);
    Shp_spektr = Frame(GroupBox4, 47, 40, 418, 26, clGradientInactiveCaption);
    Img_polz = PictureImage(GroupBox4, 50, 68, 11, 15, ":/focuslab/Img_polz.gif",
                            {.transparent = true, .handCursor = true});
    Label4 = TextLabel(GroupBox4, 520, 12, 110, 18, QStringLiteral("Выбор линзы"), F16BI());
    Label5 = TextLabel(GroupBox4, 669, 12, 76, 18, QStringLiteral("Фокус, см"), F16BI());
    Lbl_otv = TextLabel(GroupBox4, 858, 76, 58, 18, QStringLiteral("Верно !"), F16BI());
    Lbl_otv->SetVisible(false);
    Image2 =
        PictureImage(GroupBox4, 48, 43, 413, 22, ":/focuslab/Image2.gif", {.transparent = true});
    Label6 = TextLabel(GroupBox4, 4, 12, 253, 18, QStringLiteral("Расстояние до предмета  d, см"),
                       F16BI());
    Label7 =
        TextLabel(GroupBox4, 773, 12, 190, 18, QStringLiteral("Оптическая сила, дптр"), F16BI());
    Ed_num_l = Edit(GroupBox4, 520, 40, 25, 26, QString());
    Ed_d = Edit(GroupBox4, 4, 40, 41, 26, QStringLiteral("10,0"));
    Ed_f = Edit(GroupBox4, 674, 40, 39, 26, QString());
    Button6 = new TButton(GroupBox4);
    Button6->setFont(F16());
    Button6->SetBounds(520, 70, 120, 26);
    Button6->SetCaption(QStringLiteral("Проверить"));
    // The lens selector writes its position into Ed_num_l, so the field shows "1" from here on.
    UpDown1 = new TUpDown(GroupBox4);
    UpDown1->SetBounds(545, 40, 16, 26);
    UpDown1->Min = 1;
    UpDown1->Max = 3;
    UpDown1->SetPosition(1);
    UpDown1->SetAssociate(Ed_num_l);
    Ed_o = Edit(GroupBox4, 778, 40, 63, 26, QString());
    Ed_otv_f = Edit(GroupBox4, 674, 70, 39, 26, QString());
    Ed_otv_f->SetVisible(false);
    Ed_otv_o = Edit(GroupBox4, 778, 70, 63, 26, QString());
    Ed_otv_o->SetVisible(false);
    StackInOrder({Shp_spektr, Img_polz, Label4, Label5, Lbl_otv, Image2, Label6, Label7, Ed_num_l,
                  Ed_d, Ed_f, Button6, UpDown1, Ed_o, Ed_otv_f, Ed_otv_o});
    StackInOrder({GroupBox3, GroupBox4});

    // Tab order inside each parent, as the pupil moves through the fields with Tab.
    QWidget::setTabOrder(GroupBox3, GroupBox4);
    QWidget* chain[] = {GroupBox4, Ed_num_l, Ed_d,     Ed_f,    Button6,
                        UpDown1,   Ed_o,     Ed_otv_f, Ed_otv_o};
    for (size_t i = 1; i < std::size(chain); ++i) QWidget::setTabOrder(chain[i - 1], chain[i]);
    FinishTabOrder();
    NameForScreenReaders();
}

void TFormControls::NameForScreenReaders() {
    // Buttons and labels are read by their captions; these controls show no text of their own.
    const struct {
        QWidget* control;
        const char* name;
    } names[] = {
        {Ed_d, "Расстояние до предмета d, см"},
        {Img_polz, "Ползунок расстояния от линзы до свечи"},
        {Image2, "Шкала расстояния, от 10 до 0 см"},
        {Ed_num_l, "Номер линзы"},
        {UpDown1, "Выбор линзы: стрелки вверх и вниз"},
        {Ed_f, "Ответ: фокусное расстояние, см"},
        {Ed_o, "Ответ: оптическая сила, дптр"},
        {Ed_otv_f, "Правильное фокусное расстояние, см"},
        {Ed_otv_o, "Правильная оптическая сила, дптр"},
        {Img_linej, "Линейка, ее можно перетаскивать по схеме"},
        {Img_osn, "Схема опыта: свеча, линза, изображение и лучи"},
        {RxGIFAnimator1, "Анимация: линза собирает свет в фокусе"},
    };
    for (const auto& n : names) n.control->setAccessibleName(QString::fromUtf8(n.name));
    // The verdict is read by its caption, and each new caption is announced as a name change.
    Lbl_otv->setAccessibleDescription(QStringLiteral("Результат проверки"));
}

}  // namespace focuslab
