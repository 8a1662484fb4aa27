#include "focuslab/mainUnit.h"

#include <algorithm>

#include "focuslab/lensmodel.h"
#include "focuslab/lessonrules.h"
#include "focuslab/ruler.h"
#include "shell/base/convert.h"
#include "shell/base/scopeguard.h"
#include "shell/controls/application.h"
#include "shell/controls/formkit.h"
#include "shell/raster/canvas.h"

namespace focuslab {

namespace {

// Each slanted ray and each dashed extension spans 1000 px horizontally.
constexpr std::int32_t kRayLength = 1000;
// Every lens «X» of a lesson is drawn as the middle lens of the set is, so that the picture's
// thickness does not tell its focal length.
constexpr std::int32_t kLessonLensHalf = 12;
// The flame point, from which the rays leave, is 100 px above the axis.
constexpr std::int32_t kFlameHeight = 100;
// The candle picture is 17 x 114 px; the scene uses its height as a number.
constexpr std::int32_t kCandleHeight = 114;

void Line(TCanvas* c, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1) {
    c->MoveTo(x0, y0);
    c->LineTo(x1, y1);
}

}  // namespace

TForm1::TForm1() {
    UpDown1->OnClick = [this](TUDBtnType b) { UpDown1Click(b); };
    Img_linej->OnMouseDown = [this](TMouseButton b, TShiftState s, int x, int y) {
        Img_linejMouseDown(b, s, x, y);
    };
    Img_linej->OnMouseMove = [this](TMouseButton, TShiftState s, int x, int y) {
        Img_linejMouseMove(s, x, y);
    };
    Img_linej->OnMouseUp = [this](TMouseButton b, TShiftState s, int x, int y) {
        Img_linejMouseUp(b, s, x, y);
    };
    Img_polz->OnMouseDown = [this](TMouseButton b, TShiftState s, int x, int y) {
        Img_polzMouseDown(b, s, x, y);
    };
    Img_polz->OnMouseMove = [this](TMouseButton, TShiftState s, int x, int y) {
        Img_polzMouseMove(s, x, y);
    };
    Img_polz->OnMouseUp = [this](TMouseButton b, TShiftState s, int x, int y) {
        Img_polzMouseUp(b, s, x, y);
    };
    Button6->OnClick = [this] { Button6Click(); };
    Ed_otv_f->OnKeyPress = [this](QChar& key) { Ed_otv_fKeyPress(key); };
    Ed_otv_o->OnKeyPress = [this](QChar& key) { Ed_otv_oKeyPress(key); };
    Img_polz->OnKeyDown = [this](int& key, TShiftState s) { Img_polzKeyDown(key, s); };
    Img_linej->OnKeyDown = [this](int& key, TShiftState s) { Img_linejKeyDown(key, s); };
    FormCreate();
    // What screen readers hear of the knob and the ruler, in centimetres (40 px to the cm).
    SetAccessibleValue(
        Img_polz, QAccessible::Slider,
        [this] { return QStringLiteral("расстояние ") + DistanceText(obj_dist) + QStringLiteral(" см"); },
        TReaderNumbers{[this]() -> std::optional<double> { return obj_dist / 40.0; },
                       (kFarDistance - (kKnobNearLeft - kKnobFarLeft)) / 40.0, kFarDistance / 40.0,
                       0.025});
    // The ruler's place: its zero mark from the lens along the axis, its upper edge from the
    // axis. The value is the first, in the range the ruler can be dragged over.
    SetAccessibleValue(
        Img_linej, QAccessible::Slider, [this] { return RulerReadingText(Ruler()); },
        TReaderNumbers{[this]() -> std::optional<double> { return Ruler().zeroFromLens / 40.0; },
                       ReadRuler({kRulerLeftmost, 0}, LensInFrame(), 0).zeroFromLens / 40.0,
                       ReadRuler({kRulerRightmost, 0}, LensInFrame(), 0).zeroFromLens / 40.0,
                       0.025});
    // The right answers are shown after a check, and only then read.
    HideFromScreenReaders(Ed_otv_f, true);
    HideFromScreenReaders(Ed_otv_o, true);
}

std::int32_t TForm1::LensInFrame() const {
    return Img_osn->Left() + lens_x;
}

RulerReading TForm1::Ruler() const {
    return ReadRuler({Img_linej->Left(), Img_linej->Top()}, LensInFrame(), Img_osn->Top() + axis_y);
}

void TForm1::paint_st() {
    TCanvas* c = Img_osn->Canvas();

    c->Brush.Color = clBlack;
    c->FillRect(c->ClipRect());

    // A typed lens number that is no integer stops the redraw here, on the black field.
    std::int32_t lens_half = kLessonLensHalf;
    if (lesson_focus_px_) {
        focus_px = *lesson_focus_px_;
    } else {
        if (const Lens* lens = LensByNumber(StrToInt(Ed_num_l->Text()))) {
            focus_cm = lens->focus_cm;
            focus_px = lens->focus_px;
        }
        lens_half = LensHalfForFocus(focus_cm);
    }
    // Half the lens picture's height, 343 / 2 = 171.5, rounded to the even 172.
    const std::int32_t H = static_cast<std::int32_t>(Round(Img_lin->Height() / 2.0L));

    // The lens picture has no transparent colour: its black background is copied too.
    c->StretchDraw(Rect(lens_x - lens_half, axis_y - H, lens_x + lens_half, axis_y + H),
                   *Img_lin->Picture());

    c->Pen.SetWidth(1);
    c->Pen.Color = clWhite;
    c->Pen.Style = psSolid;
    Line(c, 0, axis_y, c->Width(), axis_y);

    // The lens's centre line: 10 px dashes every 25 px, white above and below the lens (the
    // first at y 0, 25, 50, 75; then 398, 423, ...) and black across it (75, 100, ..., 375);
    // the first black dash covers the fourth white one, none touches the axis pixel.
    for (std::int32_t i = 0; i < 4; ++i) Line(c, lens_x, 25 * i, lens_x, 25 * i + 10);
    c->Pen.Color = clBlack;
    for (std::int32_t i = 0; i < 13; ++i) Line(c, lens_x, 25 * i + 75, lens_x, 25 * i + 85);
    c->Pen.Color = clWhite;
    for (std::int32_t i = 0; i < 4; ++i) {
        Line(c, lens_x, H + axis_y + 4 + 25 * i, lens_x, H + axis_y + 14 + 25 * i);
    }

    // The candle stands on the axis, its picture's left edge candle_dx left of candle_x.
    candle_x = lens_x - obj_dist;
    ray_top = axis_y - kFlameHeight;
    c->Draw(candle_x - candle_dx, axis_y - kCandleHeight, *Img_sv->Picture());

    const ImageCase image = ImageCaseOf(obj_dist, focus_px);
    if (image == ImageCase::Real) {
        // Inverted, behind the lens, its top row two rows below the axis; 2W columns wide.
        const std::int32_t W = ComputeImage();
        c->StretchDraw(
            Rect(lens_x + img_dist - W, axis_y + 2, lens_x + img_dist + W, axis_y + 2 + img_height),
            *Img_obr_sv->Picture());
    } else if (lesson_focus_px_) {
        if (image == ImageCase::Virtual) {
            const std::int32_t W = ComputeImage();
            c->StretchDraw(
                Rect(lens_x - img_dist - W, axis_y - img_height, lens_x - img_dist + W, axis_y - 1),
                *Img_mn_sv->Picture());
        }
    } else {
        c->Pen.Color = clYellow;
        c->Pen.Style = psDash;
        if (image == ImageCase::Virtual) {
            // Upright on the candle's side, its lowest row one above the axis, so it is
            // stretched over img_height - 1 rows.
            const std::int32_t W = ComputeImage();
            c->StretchDraw(
                Rect(lens_x - img_dist - W, axis_y - img_height, lens_x - img_dist + W, axis_y - 1),
                *Img_mn_sv->Picture());
        }
        // The backward extensions of the refracted ray and of the ray through the centre; they
        // meet at the virtual image's flame, or run parallel when the candle is in the focal
        // plane. The gaps of the dashes take the black brush.
        ray_rise = RayRise(focus_px);
        Line(c, lens_x, ray_top, lens_x - kRayLength, ray_top - ray_rise);
        ray_rise = RayRise(obj_dist);
        Line(c, candle_x, ray_top, candle_x - kRayLength, ray_top - ray_rise);
    }

    c->Pen.Style = psSolid;
    if (lesson_focus_px_) return;
    c->Pen.Color = clYellow;
    // Parallel to the axis up to the lens.
    Line(c, candle_x, ray_top, lens_x, ray_top);
    // Through the centre of the lens, (lens_x, axis_y).
    ray_rise = RayRise(obj_dist);
    Line(c, candle_x, ray_top, candle_x + kRayLength, ray_top + ray_rise);
    // Refracted through the far focus, (lens_x + focus_px, axis_y).
    ray_rise = RayRise(focus_px);
    Line(c, lens_x, ray_top, lens_x + kRayLength, ray_top + ray_rise);

    // Rewritten at every redraw, shown or not, so the check always compares with the lens drawn.
    Ed_otv_f->SetText(FocalLengthText(focus_cm));
    Ed_otv_o->SetText(OpticalPowerText(focus_cm));
}

void TForm1::EnterLesson(const QString& code, int variant) {
    // 1 mm of the stand is 4 px of the scene.
    lesson_focus_px_ = LessonFocusMm(code, variant) * (kPxPerCm / 10);
    focus_cm = 0;
    Ed_num_l->SetText(QStringLiteral("X"));
    Ed_num_l->setReadOnly(true);
    Ed_num_l->setAccessibleName(QStringLiteral("Линза X с неизвестным фокусным расстоянием"));
    Label4->SetCaption(QStringLiteral("Линза"));
    for (QWidget* w : std::initializer_list<QWidget*>{UpDown1, Label5, Label7, Ed_f, Ed_o, Button6,
                                                      Lbl_otv, Ed_otv_f, Ed_otv_o})
        w->setVisible(false);
    Ed_otv_f->SetText(QString());
    Ed_otv_o->SetText(QString());
    Lbl_lesson = formkit::TextLabel(GroupBox4, 674, 40, 290, 18, Label4->font(),
                                    QStringLiteral("Ответ — на странице\n«Измерения»"));
    Lbl_lesson->setVisible(true);
    Dispatch([this] { paint_st(); });
}

std::int32_t TForm1::ComputeImage() {
    const ImageGeometry g = ImageGeometryOf(obj_dist, focus_px);
    img_height = g.img_height;
    img_width = g.img_width;
    img_dist = g.img_dist;
    return HalfOf(img_width);
}

// UpDown1 has already written its new position into Ed_num_l; the redraw reads it from there.
void TForm1::UpDown1Click(TUDBtnType) {
    paint_st();
}

void TForm1::Img_linejMouseDown(TMouseButton, TShiftState, int x, int y) {
    ruler_drag = true;
    ruler_drag_x = x;
    ruler_drag_y = y;
}

// The ruler goes where RulerDraggedTo puts it for this move (jumping back past its limits).
void TForm1::Img_linejMouseMove(TShiftState, int x, int y) {
    if (!ruler_drag) return;
    const RulerPlace to =
        RulerDraggedTo({Img_linej->Left(), Img_linej->Top()}, x, y, ruler_drag_x, ruler_drag_y);
    Img_linej->SetLeft(to.left);
    Img_linej->SetTop(to.top);
}

void TForm1::Img_linejMouseUp(TMouseButton, TShiftState, int, int) {
    ruler_drag = false;
}

void TForm1::Img_polzMouseDown(TMouseButton, TShiftState, int x, int) {
    polz_drag = true;
    polz_drag_x = x;
}

// The knob runs from Left kKnobFarLeft (d = 400 px, 10 cm) to Left kKnobNearLeft (d = 40 px,
// 1 cm); the candle stands at scene x = Left. Every move of a drag redraws, also when the knob
// stays put.
void TForm1::Img_polzMouseMove(TShiftState, int x, int) {
    if (!polz_drag) return;
    const std::int64_t left = std::clamp<std::int64_t>(
        std::int64_t{Img_polz->Left()} - polz_drag_x + x, kKnobFarLeft, kKnobNearLeft);
    Img_polz->SetLeft(static_cast<int>(left));
    obj_dist = static_cast<std::int32_t>(kFarDistance - (left - kKnobFarLeft));
    Ed_d->SetText(DistanceText(obj_dist));
    paint_st();
}

void TForm1::Img_polzMouseUp(TMouseButton, TShiftState, int, int) {
    polz_drag = false;
}

// Left/Right one pixel of the knob's travel (0,25 мм) in the arrow's direction, PgUp/PgDn one
// centimetre farther from or nearer to the lens (40 px left or right), Home/End the left and
// right ends of the travel: the knob is dragged by that many pixels from a grab at its left
// edge, so the clamp, the read-out and the redraw are the drag's own.
void TForm1::Img_polzKeyDown(int& key, TShiftState) {
    const std::optional<int> by =
        SlideKeyStep(key, Img_polz->Left(), -40, kKnobFarLeft, kKnobNearLeft);
    if (!by) return;
    key = 0;
    // A drag of the mouse under way goes on as it was.
    const ScopeGuard keep([this, drag = polz_drag, grab = polz_drag_x] {
        polz_drag = drag;
        polz_drag_x = grab;
    });
    polz_drag = true;
    polz_drag_x = 0;
    Img_polzMouseMove(0, *by, 0);
}

// The arrow keys move the ruler one pixel, ten with Shift, as far as the drag takes it without
// jumping back or stopping at a limit: the key never takes the ruler past its limits.
void TForm1::Img_linejKeyDown(int& key, TShiftState shift) {
    int dx = 0, dy = 0;
    switch (key) {
        case Qt::Key_Left:
            dx = -1;
            break;
        case Qt::Key_Right:
            dx = +1;
            break;
        case Qt::Key_Up:
            dy = -1;
            break;
        case Qt::Key_Down:
            dy = +1;
            break;
        default:
            return;
    }
    key = 0;
    const RulerPlace from{Img_linej->Left(), Img_linej->Top()};
    int steps = 0;
    for (int n = 1; n <= ((shift & ssShift) ? 10 : 1); ++n) {
        const RulerPlace to = RulerDraggedTo(from, n * dx, n * dy, 0, 0);
        if (to.left != from.left + n * dx || to.top != from.top + n * dy) break;
        steps = n;
    }
    if (steps == 0) return;
    struct Keep {
        TForm1* form;
        bool drag = form->ruler_drag;
        std::int32_t x = form->ruler_drag_x, y = form->ruler_drag_y;
        ~Keep() {
            form->ruler_drag = drag;
            form->ruler_drag_x = x;
            form->ruler_drag_y = y;
        }
    } keep{this};
    ruler_drag = true;
    ruler_drag_x = 0;
    ruler_drag_y = 0;
    Img_linejMouseMove(0, steps * dx, steps * dy);
}

// Two states, held by the visibility of Ed_otv_f: ready ("Проверить", answers hidden) and
// checked ("Сброс", answers and verdict shown). The pupil's entries are compared as texts,
// character for character, so no entry can fail a conversion.
void TForm1::Button6Click() {
    if (Ed_otv_f->Visible()) {
        Button6->SetCaption(QStringLiteral("Проверить"));
        Ed_otv_f->SetVisible(false);
        Ed_otv_o->SetVisible(false);
        Lbl_otv->SetVisible(false);
        Ed_f->SetText(QString());
        Ed_o->SetText(QString());
        return;
    }
    Button6->SetCaption(QStringLiteral("Сброс"));
    Ed_otv_f->SetVisible(true);
    Ed_otv_o->SetVisible(true);
    Lbl_otv->SetVisible(true);
    if (Ed_otv_f->Text() == Ed_f->Text() && Ed_otv_o->Text() == Ed_o->Text()) {
        Lbl_otv->SetFontColor(clGreen);
        Lbl_otv->SetCaption(QStringLiteral("Верно !!!"));
    } else {
        Lbl_otv->SetFontColor(clRed);
        Lbl_otv->SetCaption(QStringLiteral("Неверно !!!"));
    }
}

void TForm1::Ed_otv_fKeyPress(QChar& key) {
    AnswerKeyPress(*Ed_otv_f, key);
}

void TForm1::Ed_otv_oKeyPress(QChar& key) {
    AnswerKeyPress(*Ed_otv_o, key);
}

// Backspace and the digits 0-9 pass; a point becomes a comma, and a comma passes only into a
// text that has none yet; every other character is discarded (set to 0).
void TForm1::AnswerKeyPress(const TEdit& field, QChar& key) {
    const char16_t k = key.unicode();
    if (k == 8 || (k >= u'0' && k <= u'9')) return;
    if (k == u',' || k == u'.') {
        key = QLatin1Char(',');
        if (Pos(QLatin1Char(','), field.Text()) > 0) key = QChar();
        return;
    }
    key = QChar();
}

}  // namespace focuslab
