// The lens stand's pages as the pupil sees them: the title page with the animated lens, the
// procedure text, and the experiment page with the scene, the ruler and the controls frame.
#include "focuslab/form.h"

#include <QStringList>
#include <QWidget>
#include <iterator>

#include "focuslab/stand.h"
#include "shell/controls/formkit.h"

namespace focuslab {

namespace {

using namespace formkit;

// The fonts of the pages, by character height in pixels, with the toolkit's default hinting:
// no field or picture of this stand lies over a run of spaces, so no place depends on the
// width of the text (the grating stand's fonts choose their hinting for that reason).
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

TFormControls::TFormControls() : TLabForm(QString::fromUtf8(kStandTitle), 669) {
    // Title page: the animated lens in its white box beside the title lettering.
    Label1 = TextLabel(P1, 144, 16, 215, 24, F21(), QStringLiteral("Лабораторная работа"));
    Label2 = TextLabel(
        P1, 120, 504, 722, 24, F21(),
        QStringLiteral("В проекте использованы идеи материалов портала ") + kPortalAddress);
    GroupBox2 = Group(P1, 8, 104, 977, 385);
    Shape1 = Frame(GroupBox2, 104, 8, 201, 369, clActiveCaption);
    Image1 = Image(GroupBox2, 312, 10, 518, 113, LoadPicture(":/focuslab/Image1.gif"),
                   {.transparent = true});
    RxGIFAnimator1 = new TGIFAnimator(GroupBox2);
    RxGIFAnimator1->SetBounds(112, 16, 183, 356);
    RxGIFAnimator1->SetImage(LoadPicture(":/focuslab/RxGIFAnimator1.gif"));
    RxGIFAnimator1->SetFrameIndex(4);
    RxGIFAnimator1->SetAnimate(true);
    StackInOrder({Shape1, Image1, RxGIFAnimator1});
    StackInOrder({Label1, Label2, GroupBox2});

    // Procedure page. Label10 covers the lower, empty part of Label9's rectangle.
    GroupBox1 = Group(P2, 8, 8, 977, 601);
    Label3 = TextLabel(GroupBox1, 16, 16, 130, 24, F21IB(), QStringLiteral("Ход работы:"));
    Label3->SetFontColor(clBlue);
    Label9 = WrappedLabel(GroupBox1, 8, 40, 961, 145, F19(), IntroductionText());
    Label10 = WrappedLabel(GroupBox1, 8, 144, 961, 241, F19(), ProcedureText());
    StackInOrder({Label3, Label9, Label10});

    // Experiment page, the scene frame. The hidden images only hold the pictures that
    // paint_st draws onto Img_osn; the ruler lies above the scene and covers it.
    GroupBox3 = Group(P3, 8, 8, 977, 489);
    Img_osn = new TImage(GroupBox3);
    Img_osn->SetBounds(8, 25, 960, 433);
    Img_lin = Image(GroupBox3, 17, 35, 23, 343, LoadPicture(":/focuslab/Img_lin.gif"),
                    {.stretch = true, .transparent = true, .visible = false});
    Img_sv = Image(GroupBox3, 34, 132, 17, 114, LoadPicture(":/focuslab/Img_sv.gif"),
                   {.visible = false});
    Img_linej = Image(GroupBox3, 537, 35, 421, 69, LoadPicture(":/focuslab/Img_linej.bmp"),
                      {.handCursor = true});
    Img_obr_sv = Image(GroupBox3, 66, 132, 17, 114, LoadPicture(":/focuslab/Img_obr_sv.gif"),
                       {.visible = false});
    Img_mn_sv = Image(GroupBox3, 98, 132, 17, 114, LoadPicture(":/focuslab/Img_mn_sv.gif"),
                      {.visible = false});
    StackInOrder({Img_osn, Img_lin, Img_sv, Img_linej, Img_obr_sv, Img_mn_sv});

    // Experiment page, the controls frame: distance on the left, lens choice and the check
    // button in the middle, the answers on the right.
    GroupBox4 = Group(P3, 8, 504, 977, 105);
    Shp_spektr = Frame(GroupBox4, 47, 40, 418, 26, clGradientInactiveCaption);
    Img_polz = Image(GroupBox4, kKnobFarLeft, 68, 11, 15, LoadPicture(":/focuslab/Img_polz.gif"),
                     {.transparent = true, .handCursor = true});
    Label4 = TextLabel(GroupBox4, 520, 12, 110, 18, F16BI(), QStringLiteral("Выбор линзы"));
    Label5 = TextLabel(GroupBox4, 669, 12, 76, 18, F16BI(), QStringLiteral("Фокус, см"));
    Lbl_otv = TextLabel(GroupBox4, 858, 76, 58, 18, F16BI(), QStringLiteral("Верно !"));
    Lbl_otv->SetVisible(false);
    Image2 = Image(GroupBox4, 48, 43, 413, 22, LoadPicture(":/focuslab/Image2.gif"),
                   {.transparent = true});
    Label6 = TextLabel(GroupBox4, 4, 12, 253, 18, F16BI(),
                       QStringLiteral("Расстояние до предмета  d, см"));
    Label7 =
        TextLabel(GroupBox4, 773, 12, 190, 18, F16BI(), QStringLiteral("Оптическая сила, дптр"));
    Ed_num_l = Edit(GroupBox4, 520, 40, 25, F16(), QString());
    Ed_d = Edit(GroupBox4, 4, 40, 41, F16(), QStringLiteral("10,0"));
    Ed_f = Edit(GroupBox4, 674, 40, 39, F16(), QString());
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
    Ed_o = Edit(GroupBox4, 778, 40, 63, F16(), QString());
    Ed_otv_f = Edit(GroupBox4, 674, 70, 39, F16(), QString());
    Ed_otv_f->SetVisible(false);
    Ed_otv_o = Edit(GroupBox4, 778, 70, 63, F16(), QString());
    Ed_otv_o->SetVisible(false);
    StackInOrder({Shp_spektr, Img_polz, Label4, Label5, Lbl_otv, Image2, Label6, Label7, Ed_num_l,
                  Ed_d, Ed_f, Button6, UpDown1, Ed_o, Ed_otv_f, Ed_otv_o});
    StackInOrder({GroupBox3, GroupBox4});

    // Tab goes through the controls a pupil works with as the page reads: the ruler on the
    // scene, then the controls frame left to right, the knob with the scale it runs along,
    // and the check with its answers last. UpDown1 takes no focus: its keys work in its buddy.
    Img_linej->SetTabStop(true);
    Img_polz->SetTabStop(true);
    QWidget::setTabOrder(GroupBox3, GroupBox4);
    QWidget* chain[] = {Img_linej, Ed_d, Img_polz, Ed_num_l, UpDown1,
                        Ed_f,      Ed_o, Button6,  Ed_otv_f, Ed_otv_o};
    for (size_t i = 1; i < std::size(chain); ++i) QWidget::setTabOrder(chain[i - 1], chain[i]);
    FinishTabOrder();
    NameForScreenReaders();
}

void TFormControls::NameForScreenReaders() {
    formkit::NameForScreenReaders(
        {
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
        },
        Lbl_otv);
}

}  // namespace focuslab
