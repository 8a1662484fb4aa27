#include "spectrolab/mainUnit.h"

#include <QString>
#include <cstdlib>
#include <vector>

#include "shell/base/convert.h"
#include "shell/base/scopeguard.h"
#include "shell/controls/application.h"
#include "shell/controls/formkit.h"
#include "shell/raster/canvas.h"
#include "spectrolab/lessonrules.h"
#include "spectrolab/model.h"

namespace spectrolab {
namespace {

constexpr int kScreenColumn = 848;  // screen side of every bar; the bars reach left from here
constexpr int kTargetHeight = 10;

// The envelope strip is copied onto the scene with its top-left corner here: strip pixel (x, n)
// lands on scene pixel (767 + x, n - 155).
constexpr int kStripLeft = 767;
constexpr int kStripTop = -155;

// A read-out is written only when its text changes, as the desktop's edit fields do: the same
// text again would only cost the field a new layout.
void SetReadOut(TEdit* edit, const QString& text) {
    if (edit->Text() != text) edit->SetText(text);
}

}  // namespace

TForm1::TForm1() {
    Img_vizir->OnMouseDown = [this](TMouseButton b, TShiftState s, int x, int y) {
        Img_vizirMouseDown(b, s, x, y);
    };
    Img_vizir->OnMouseMove = [this](TMouseButton, TShiftState s, int x, int y) {
        Img_vizirMouseMove(s, x, y);
    };
    Img_vizir->OnMouseUp = [this](TMouseButton b, TShiftState s, int x, int y) {
        Img_vizirMouseUp(b, s, x, y);
    };

    Img_dl_dn->OnClick = [this] { Img_dl_dnClick(); };
    Img_dl_dn->OnMouseDown = [this](TMouseButton b, TShiftState s, int x, int y) {
        Img_dl_dnMouseDown(b, s, x, y);
    };
    Img_dl_dn->OnMouseUp = [this](TMouseButton b, TShiftState s, int x, int y) {
        Img_dl_dnMouseUp(b, s, x, y);
    };
    Img_dl_up->OnClick = [this] { Img_dl_upClick(); };
    Img_dl_up->OnMouseDown = [this](TMouseButton b, TShiftState s, int x, int y) {
        Img_dl_upMouseDown(b, s, x, y);
    };
    Img_dl_up->OnMouseUp = [this](TMouseButton b, TShiftState s, int x, int y) {
        Img_dl_upMouseUp(b, s, x, y);
    };
    Timer_l->OnTimer = [this] { Timer_lTimer(); };
    Timer_r->OnTimer = [this] { Timer_rTimer(); };

    SpinButton1->OnUpClick = [this] { SpinButton1UpClick(); };
    SpinButton1->OnDownClick = [this] { SpinButton1DownClick(); };

    Img0->OnClick = [this] { Img0Click(); };
    Img1u->OnClick = [this] { Img1uClick(); };
    Img2u->OnClick = [this] { Img2uClick(); };
    Img3u->OnClick = [this] { Img3uClick(); };
    Img4u->OnClick = [this] { Img4uClick(); };
    Img5u->OnClick = [this] { Img5uClick(); };
    Img6u->OnClick = [this] { Img6uClick(); };
    Img7u->OnClick = [this] { Img7uClick(); };
    Img8u->OnClick = [this] { Img8uClick(); };
    Img1d->OnClick = [this] { Img1dClick(); };
    Img2d->OnClick = [this] { Img2dClick(); };
    Img3d->OnClick = [this] { Img3dClick(); };
    Img4d->OnClick = [this] { Img4dClick(); };
    Img5d->OnClick = [this] { Img5dClick(); };
    Img6d->OnClick = [this] { Img6dClick(); };
    Img7d->OnClick = [this] { Img7dClick(); };
    Img8d->OnClick = [this] { Img8dClick(); };

    Edit5->OnKeyPress = [this](QChar& key) { Edit5KeyPress(key); };
    Button6->OnClick = [this] { Button6Click(); };

    Img_vizir->OnKeyDown = [this](int& key, TShiftState s) { Img_vizirKeyDown(key, s); };
    for (int m = 0; m <= kHighestOrder; ++m)
        for (TImage* target : {TargetUp[m], TargetDown[m]})
            target->OnKeyDown = [this](int& key, TShiftState s) { MaximumKeyDown(key, s); };

    FormCreate();
    MoveMaximaStop();
    DescribeValues();
}

void TForm1::DescribeValues() {
    SetAccessibleValue(
        Img_vizir, QAccessible::Slider,
        [this] {
            if (InLesson()) return QStringLiteral("λ = ?");
            return QStringLiteral("λ = %1 нм").arg(wave_shift + kShortestWave);
        },
        TReaderNumbers{[this]() -> std::optional<double> {
                           if (InLesson()) return std::nullopt;
                           return wave_shift + kShortestWave;
                       },
                       kShortestWave, kLongestWave, 1});
    SetAccessibleValue(
        SpinButton1, QAccessible::SpinBox,
        [this] {
            return QStringLiteral("d = ") + FloatToStrF(grating_d, ffFixed, 2, 1) +
                   QStringLiteral("·10⁻⁵ м");
        },
        TReaderNumbers{[this]() -> std::optional<double> { return grating_d; }, 1.0, 3.0, 0.1});
    // The maxima are one list of the drawn ones, from the lowest order to the highest; the
    // chosen one is its selected item.
    std::vector<QWidget*> maxima;
    for (std::int32_t k = -kHighestOrder; k <= kHighestOrder; ++k) maxima.push_back(TargetOf(k));
    SetAccessibleList(
        QStringLiteral("Максимумы"), maxima,
        [this](QWidget* target) {
            for (std::int32_t k = -kHighestOrder; k <= kHighestOrder; ++k)
                if (TargetOf(k) == target) return OnScaleAt(k, drawn_lambda);
            return false;
        },
        [this] { return static_cast<QWidget*>(TargetOf(order_k)); });
}

void TForm1::StandStartup() {
    Edit5->SetText(QString());
    Lbl_otv->SetCaption(QString());
}

// The light's colour: the spectrum picture's pixel under the cursor's needle, read from the
// picture's own raster (row 8, column wave_shift + 3 with the page's layout). The needle is
// taken at wave_shift, where the cursor stands, so that a lesson's light, whose cursor is out
// of sight, keeps its colour.
TColor TForm1::LightColour() {
    const int x = kBarLeft + wave_shift - Img_spektr->Left() + 3;
    const int y = Img_vizir->Top() - Img_spektr->Top();
    return Img_spektr->Canvas()->Pixel(x, y);
}

// The black ground and every part of the scene that depends only on the axis
// row and the lens picture, in the order they are drawn on the scene.
void TForm1::DrawFixedParts(TCanvas* scene) {
    const int A = axis_y;

    // Clear to black.
    scene->Pen.SetWidth(1);
    scene->Brush.Color = clBlack;
    scene->FillRect(scene->ClipRect());

    // The lens, dark background included (its picture has no transparent colour).
    scene->Pen.SetWidth(1);
    scene->Pen.Color = clWhite;
    scene->Draw(98, 59, *Img_lin->Picture());

    // The optical axis from the lens to the screen, and the screen, rows 13..439.
    scene->MoveTo(125, A);
    scene->LineTo(850, A);
    scene->MoveTo(850, A - 210);
    scene->LineTo(850, A + 217);

    // The scale: every 20 rows (half a centimetre) a tick, 16 pixels long on the whole
    // centimetres -5..+5 and 8 on the halves.
    for (int i = 0; i <= 20; ++i) {
        const int row = A - 200 + 20 * i;
        scene->MoveTo(850, row);
        scene->LineTo(850 + (i % 2 == 0 ? 16 : 8), row);
    }

    // The numbers of the scale, each cell starting 10 rows above its tick, and labels.
    SetSceneFont(scene);
    for (int i = 0; i <= 5; ++i) scene->TextOut(870, A - 10 - 40 * i, IntToStr(i));
    for (int i = 1; i <= 5; ++i) scene->TextOut(870, A - 10 + 40 * i, IntToStr(i));
    scene->TextOut(800, A - 220, QStringLiteral("y, см"));
    scene->TextOut(470, A + 190, QStringLiteral("F = 50см"));

    // The screen's arrow head, its tip at row 6.
    scene->MoveTo(847, A - 205);
    scene->LineTo(850, A - 217);
    scene->LineTo(853, A - 205);

    // The dimension line of F along row 433 with a triangle at each end.
    scene->MoveTo(849, A + 210);
    scene->LineTo(840, A + 213);
    scene->LineTo(840, A + 207);
    scene->LineTo(849, A + 210);
    scene->LineTo(112, A + 210);
    scene->LineTo(121, A + 213);
    scene->LineTo(121, A + 207);
    scene->LineTo(112, A + 210);

    // The extension line of the lens's middle, column 111, rows 440 up to 381.
    scene->MoveTo(111, A + 217);
    scene->LineTo(111, A + 157);
}

void TForm1::SetSceneFont(TCanvas* scene) {
    scene->Font.Size = 14;
    scene->Font.Color = clWhite;
    scene->Font.Name = QStringLiteral("Arial");
}

// The fixed parts are drawn once onto a raster of the scene's size and copied onto the scene
// at every redraw: one copy in place of the clear, the dozen texts and the lines. They are drawn
// again whenever something they depend on differs from the last drawing: the axis row, the
// scene's size, the lens picture or its pixels (a changed image gets a new cache key), its
// transparency.
const TGraphic& TForm1::FixedParts(const TCanvas& scene) {
    const std::shared_ptr<TGraphic> lens = Img_lin->Picture();
    const FixedPartsKey key{.axis = axis_y,
                            .width = scene.Width(),
                            .height = scene.Height(),
                            .lens = lens.get(),
                            .lensPixels = lens->Pixels().cacheKey(),
                            .lensTransparent = lens->Transparent};
    if (!fixed_parts_ || !(fixed_parts_key_ == key)) {
        fixed_parts_ = TGraphic::NewBitmap(scene.Width(), scene.Height());
        DrawFixedParts(fixed_parts_->Bitmap()->Canvas());
        fixed_parts_key_ = key;
    }
    return *fixed_parts_;
}

void TForm1::StartRedraw(TCanvas* scene, TCanvas* strip, const TGraphic& fixed) {
    const bool untouched = last_redraw_ && last_redraw_->scene == scene &&
                           last_redraw_->strip == strip &&
                           last_redraw_->sceneKey == scene->Raster().cacheKey() &&
                           last_redraw_->stripKey == strip->Raster().cacheKey() &&
                           last_redraw_->fixedKey == fixed.Pixels().cacheKey();
    scene->SetDamage(nullptr);
    strip->SetDamage(nullptr);
    strip->Brush.Color = clBlack;
    if (untouched) {
        scene->CopyRects(fixed.Pixels(), scene_damage_.Rects());
        for (const TRect& r : strip_damage_.Rects()) strip->FillRect(r);
    } else {
        scene->Draw(0, 0, fixed);
        strip->FillRect(strip->ClipRect());
    }
    scene_damage_.Clear();
    strip_damage_.Clear();
    scene->SetDamage(&scene_damage_);
    strip->SetDamage(&strip_damage_);
}

void TForm1::EndRedraw(TCanvas* scene, TCanvas* strip, const TGraphic& fixed) {
    scene->SetDamage(nullptr);
    strip->SetDamage(nullptr);
    last_redraw_ = LastRedraw{.scene = scene,
                              .strip = strip,
                              .sceneKey = scene->Raster().cacheKey(),
                              .stripKey = strip->Raster().cacheKey(),
                              .fixedKey = fixed.Pixels().cacheKey()};
}

// The redraw: the parts of the scene in the order they are drawn.
void TForm1::paint_st() {
    TCanvas* scene = Img_osn->Canvas();
    TCanvas* strip = Img_mx->Canvas();
    const int A = axis_y;

    // The ground and the fixed parts over the last scene, the strip cleared to
    // black: only what the last redraw wrote is put back, unless something else wrote there.
    // Whichever way this redraw ends (an order beyond the scale, a conversion error), what it
    // wrote is known to the next one.
    const TGraphic& fixed = FixedParts(*scene);
    const std::shared_ptr<TGraphic> keepFixed = fixed_parts_;  // alive until EndRedraw
    StartRedraw(scene, strip, fixed);
    const ScopeGuard end([&] { EndRedraw(scene, strip, fixed); });

    // The canvas is left as drawing the fixed parts leaves it: pen 1 pixel white at the
    // extension line's end, black brush, the scale's font.
    scene->Pen.SetWidth(1);
    scene->Pen.Color = clWhite;
    scene->Brush.Color = clBlack;
    SetSceneFont(scene);
    scene->MoveTo(111, A + 157);

    DrawEnvelope(scene, strip);
    DrawGratingAndLight(scene);

    // The wavelength of the maxima comes from the read-out's text, which the pupil may have
    // typed; a text that is no integer ends the redraw here with the conversion error.
    const std::int32_t lambdaR = MaximaWavelength();

    // The spacing is the height of base_order as the pupil reads it, with two decimals:
    // the text of the read-out converted back. Only the chosen order's text (below) stays in
    // the read-out, so this one is converted without being shown in between.
    const double spacing =
        static_cast<double>(StrToFloat(HeightText(base_order, lambdaR, grating_d)));

    DrawBars(scene, spacing);
    PlaceTargets(spacing);
    DrawChosenMaximum(scene, lambdaR);
    drawn_lambda = lambdaR;
}

// The envelope strip's column 80 above and below the envelope: rows 0..c and
// 759 - c..759 (LineTo leaves out its end point).
void TForm1::DrawEnvelope(TCanvas* scene, TCanvas* strip) {
    strip->Pen.Color = kEnvelopeGrey;
    const int lambdaC = wave_shift + kShortestWave;
    const int c = EnvelopeFirstRow(lambdaC);
    strip->MoveTo(80, 0);
    strip->LineTo(80, c + 1);
    strip->MoveTo(80, kStripHeight - 1 - c);
    strip->LineTo(80, kStripHeight);

    // The envelope, one sample per strip row c..c + lambda; at 760 nm the last sample falls
    // on row 760, below the strip, and is clipped.
    const std::vector<std::uint8_t>& envelope = EnvelopeColumns(lambdaC);
    samples_.clear();
    for (int i = 0; i <= lambdaC; ++i) samples_.emplace_back(envelope[i], c + i);
    strip->SetPixels(samples_, kEnvelopeGrey);

    // Copy the strip onto the scene. Its bottom-left pixel is black in every redraw, so black
    // is its transparent colour and only the grey samples land on the scene. The strip is black
    // outside what this redraw wrote on it, so only those parts need copying.
    const TGraphic& stripPicture = *Img_mx->Picture();
    if (stripPicture.Transparent && stripPicture.TransparentColor() == clBlack)
        scene->DrawParts(kStripLeft, kStripTop, stripPicture, strip_damage_.Rects());
    else
        scene->Draw(kStripLeft, kStripTop, stripPicture);
}

void TForm1::DrawGratingAndLight(TCanvas* scene) {
    // The grating: dashes of length L with slits of length L between them.
    scene->Pen.Color = kGratingGrey;
    scene->Pen.SetWidth(3);
    const int L = DashLength(grating_d);
    for (int s = 0; s <= 310; s += 2 * L) {
        scene->MoveTo(80, 65 + s);
        scene->LineTo(80, 65 + s + L);
    }

    // The incoming light: an arrow through the middle of every slit.
    scene->Pen.Color = LightColour();
    const int slitMiddle = static_cast<int>(Round(1.5L * L));
    for (int s = 0; s <= 290; s += 2 * L) {
        const int y = slitMiddle + 65 + s;
        scene->MoveTo(20, y);
        scene->LineTo(75, y);
        scene->MoveTo(40, y - 4);
        scene->LineTo(50, y);
        scene->LineTo(40, y + 4);
    }

    // The central maximum on the axis.
    scene->Pen.Color = LightColour();
    scene->Pen.SetWidth(3);
    scene->MoveTo(kScreenColumn, axis_y);
    scene->LineTo(kScreenColumn - kCentralWidth, axis_y);
    max_width[0] = kCentralWidth;
}

// The bars of the orders +-j. Each is as long as the drawn envelope is wide on its row:
// the first envelope pixel right of scene column 767 gives the width 848 - x. A row with no
// envelope pixel (above the scene) keeps the width of order j - 1; order 1 itself starts
// from 1 so that a typed wavelength whose first row finds nothing still has a width.
void TForm1::DrawBars(TCanvas* scene, double spacing) {
    const int A = axis_y;
    std::int32_t w = 1;
    for (int j = 1; j <= kHighestOrder; ++j) {
        const int r = static_cast<int>(MaximumOffset(j, spacing));
        for (int x = kStripLeft + 1; x <= kScreenColumn + 1; ++x) {
            if (scene->Pixel(x, A - r) == kEnvelopeGrey) {
                w = kScreenColumn - x;
                break;
            }
        }
        scene->MoveTo(kScreenColumn, A - r);
        scene->LineTo(kScreenColumn - w, A - r);
        scene->MoveTo(kScreenColumn, A + r);
        scene->LineTo(kScreenColumn - w, A + r);
        max_width[j] = w;
    }
}

// The click targets over the bars: as wide as the bar, from 5 rows above to 4 below it.
// Width, Height, Left and Top in this order; the Top uses the height read back.
void TForm1::PlaceTargets(double spacing) {
    const int A = axis_y;
    Img0->SetWidth(kCentralWidth);
    Img0->SetHeight(kTargetHeight);
    Img0->SetLeft(kScreenColumn - kCentralWidth + kSceneLeft);
    Img0->SetTop(A - static_cast<int>(Round(Img0->Height() / 2.0L)) + kSceneTop);
    for (int side : {-1, +1}) {  // the targets above the axis first, then those below it
        for (int j = 1; j <= kHighestOrder; ++j) {
            TImage* target = side < 0 ? TargetUp[j] : TargetDown[j];
            const int row = A + side * static_cast<int>(MaximumOffset(j, spacing));
            target->SetWidth(max_width[j]);
            target->SetHeight(kTargetHeight);
            target->SetLeft(kScreenColumn + kSceneLeft - max_width[j]);
            target->SetTop(row - static_cast<int>(Round(target->Height() / 2.0L)) + kSceneTop);
        }
    }
}

void TForm1::DrawChosenMaximum(TCanvas* scene, std::int32_t lambdaR) {
    const int A = axis_y;
    // The chosen maximum's height, again as the pupil reads it.
    SetReadOut(Ed_ym, HeightText(order_k, lambdaR, grating_d));
    const std::int64_t R = ChosenOffset(static_cast<double>(StrToFloat(Ed_ym->Text())));

    // A chosen maximum beyond the scale is not accepted: the order falls back to 1 and the
    // whole scene is drawn again for it by that inner run. When order 1 itself lies beyond the
    // scale (a wavelength typed above about 1002 * d nm) the inner run does not fall back again:
    // it shows no ray and no angle mark, and the order read-out "1".
    scene->Pen.Color = kRayGrey;
    scene->Pen.SetWidth(1);
    scene->MoveTo(125, A);
    if (BeyondScale(R)) {
        if (!fallback_running_) {
            fallback_running_ = true;
            const ScopeGuard reset([this] { fallback_running_ = false; });
            Img1uClick();
            return;
        }
        HideAngleMark();
        SetReadOut(Ed_k, IntToStr(std::abs(order_k)));
        return;
    }

    // The ray from the lens's right edge to the screen side of the chosen bar.
    const int rayEnd = A - static_cast<int>(R);
    scene->LineTo(kScreenColumn, rayEnd);

    // The angle mark and its label on the ray's side; out of sight for order 0.
    if (R == 0) HideAngleMark();
    if (R > 0) {
        Img_ugu->SetVisible(true);
        Img_ugd->SetVisible(false);
        Img_f->SetTop(185);
    }
    if (R < 0) {
        Img_ugu->SetVisible(false);
        Img_ugd->SetVisible(true);
        Img_f->SetTop(270);
    }

    // The order without its sign.
    SetReadOut(Ed_k, IntToStr(std::abs(order_k)));
}

// Both angle marks hidden and their label moved out of sight.
void TForm1::HideAngleMark() {
    Img_ugu->SetVisible(false);
    Img_ugd->SetVisible(false);
    Img_f->SetTop(2000);
}

// ---------------------------------------------------------------- the wavelength cursor

void TForm1::SetCursorLeft(int left) {
    Img_vizir->SetLeft(left);
    wave_shift = left - kBarLeft;
    Ed_mkm->SetText(IntToStr(wave_shift + kShortestWave));
}

void TForm1::Img_vizirMouseDown(TMouseButton, TShiftState, int x, int) {
    vizir_drag = true;
    drag_x = x;
}

void TForm1::Img_vizirMouseMove(TShiftState, int x, int) {
    if (!vizir_drag) return;
    // x is measured from the cursor's current left edge, so Left + x - drag_x is the pointer's
    // x in the frame less the grab point. Every move redraws, also one that is put back.
    int left = Img_vizir->Left() + x - drag_x;
    if (left < kBarLeft) left = kBarLeft;
    if (left > kBarRight) left = kBarRight;
    SetCursorLeft(left);
    paint_st();
}

void TForm1::Img_vizirMouseUp(TMouseButton, TShiftState, int, int) {
    vizir_drag = false;
}

// Left/Right one nanometre (one pixel of the bar), PgUp/PgDn ten, Home/End the ends of the bar:
// the cursor is dragged by that many pixels from a grab at its left edge, so the clamp, the
// read-out and the redraw are the drag's own. A drag of the mouse under way is left as it was.
void TForm1::Img_vizirKeyDown(int& key, TShiftState) {
    const std::optional<int> by = SlideKeyStep(key, Img_vizir->Left(), +10, kBarLeft, kBarRight);
    if (!by) return;
    key = 0;
    // A drag of the mouse under way goes on as it was.
    const ScopeGuard keep([this, drag = vizir_drag, grab = drag_x] {
        vizir_drag = drag;
        drag_x = grab;
    });
    vizir_drag = true;
    drag_x = 0;
    Img_vizirMouseMove(0, *by, 0);
}

// ---------------------------------------------------------------- the arrow buttons

void TForm1::ArrowStep(int direction, TTimer* repeat) {
    int left = Img_vizir->Left() + direction;
    if (left < kBarLeft || left > kBarRight) {
        // Past the end: put back; a repeat that ran into the end stops here.
        left = left < kBarLeft ? kBarLeft : kBarRight;
        if (repeat) {
            arrow_stop = 2;
            repeat->SetEnabled(false);
        }
    }
    // The read-out is always rewritten from the cursor, replacing whatever was typed there.
    SetCursorLeft(left);
    paint_st();
}

void TForm1::ArrowPress(TImage* arrow, const TImage& pressed, TTimer* repeat) {
    arrow->AssignPicture(pressed);
    // Let the pressed picture show at once; a release, click or tick already queued runs here.
    Application().ProcessMessages();
    if (arrow_stop != 0) return;
    // The first repeat comes 200 ms after the press: this pause and one timer interval.
    Application().Sleep(100);
    repeat->SetEnabled(true);
}

void TForm1::ArrowRelease(TImage* arrow, const TImage& normal, TTimer* repeat) {
    arrow->AssignPicture(normal);
    arrow_stop = 0;
    repeat->SetEnabled(false);
}

void TForm1::Img_dl_dnClick() {
    ArrowStep(-1, nullptr);
}
void TForm1::Img_dl_upClick() {
    ArrowStep(+1, nullptr);
}
void TForm1::Timer_lTimer() {
    ArrowStep(-1, Timer_l);
}
void TForm1::Timer_rTimer() {
    ArrowStep(+1, Timer_r);
}

void TForm1::Img_dl_dnMouseDown(TMouseButton, TShiftState, int, int) {
    ArrowPress(Img_dl_dn, *Img_ldn, Timer_l);
}
void TForm1::Img_dl_upMouseDown(TMouseButton, TShiftState, int, int) {
    ArrowPress(Img_dl_up, *Img_rdn, Timer_r);
}
void TForm1::Img_dl_dnMouseUp(TMouseButton, TShiftState, int, int) {
    ArrowRelease(Img_dl_dn, *Img_dldn, Timer_l);
}
void TForm1::Img_dl_upMouseUp(TMouseButton, TShiftState, int, int) {
    ArrowRelease(Img_dl_up, *Img_dlup, Timer_r);
}

// ---------------------------------------------------------------- the grating constant

void TForm1::SpinButton1UpClick() {
    grating_d = GratingStepUp(grating_d);
    Ed_d->SetText(FloatToStr(grating_d));
    paint_st();
}

void TForm1::SpinButton1DownClick() {
    grating_d = GratingStepDown(grating_d);
    Ed_d->SetText(FloatToStr(grating_d));
    paint_st();
}

// ---------------------------------------------------------------- the maximum targets

void TForm1::ChooseOrder(std::int32_t k) {
    order_k = k;
    paint_st();
    MoveMaximaStop();
}

bool TForm1::OnScale(std::int32_t k) {
    return OnScaleAt(k, MaximaWavelength());
}

bool TForm1::OnScaleAt(std::int32_t k, std::int32_t lambda) const {
    return !BeyondScale(
        ChosenOffset(static_cast<double>(StrToFloat(HeightText(k, lambda, grating_d)))));
}

void TForm1::MoveMaximaStop() {
    TImage* chosen = TargetOf(order_k);
    bool focused = false;
    for (std::int32_t k = -kHighestOrder; k <= kHighestOrder; ++k)
        focused = focused || TargetOf(k)->hasFocus();
    chosen->SetTabStop(true);
    if (focused && !chosen->hasFocus()) chosen->setFocus(Qt::OtherFocusReason);
    for (std::int32_t k = -kHighestOrder; k <= kHighestOrder; ++k)
        if (TargetOf(k) != chosen) TargetOf(k)->SetTabStop(false);
}

// Right or + the next higher order, Left or - the next lower one, skipping the maxima beyond
// the scale, each chosen by its target's own click handler; at the last drawn maximum the key
// changes nothing.
void TForm1::MaximumKeyDown(int& key, TShiftState) {
    int step = 0;
    if (key == Qt::Key_Right || key == Qt::Key_Plus) step = +1;
    if (key == Qt::Key_Left || key == Qt::Key_Minus) step = -1;
    if (step == 0) return;
    key = 0;
    for (std::int32_t k = order_k + step; k >= -kHighestOrder && k <= kHighestOrder; k += step) {
        if (OnScale(k)) {
            TargetOf(k)->OnClick();
            return;
        }
    }
}

void TForm1::Img0Click() {
    ChooseOrder(0);
}
void TForm1::Img1uClick() {
    ChooseOrder(1);
}
void TForm1::Img2uClick() {
    ChooseOrder(2);
}
void TForm1::Img3uClick() {
    ChooseOrder(3);
}
void TForm1::Img4uClick() {
    ChooseOrder(4);
}
void TForm1::Img5uClick() {
    ChooseOrder(5);
}
void TForm1::Img6uClick() {
    ChooseOrder(6);
}
void TForm1::Img7uClick() {
    ChooseOrder(7);
}
void TForm1::Img8uClick() {
    ChooseOrder(8);
}
void TForm1::Img1dClick() {
    ChooseOrder(-1);
}
void TForm1::Img2dClick() {
    ChooseOrder(-2);
}
void TForm1::Img3dClick() {
    ChooseOrder(-3);
}
void TForm1::Img4dClick() {
    ChooseOrder(-4);
}
void TForm1::Img5dClick() {
    ChooseOrder(-5);
}
void TForm1::Img6dClick() {
    ChooseOrder(-6);
}
void TForm1::Img7dClick() {
    ChooseOrder(-7);
}
void TForm1::Img8dClick() {
    ChooseOrder(-8);
}

// ---------------------------------------------------------------- the lesson

std::int32_t TForm1::MaximaWavelength() {
    if (lesson_wave_) return *lesson_wave_;
    return StrToInt(Ed_mkm->Text());
}

void TForm1::EnterLesson(const QString& code, int variant) {
    lesson_wave_ = LessonWavelength(code, variant);
    // The light's colour and the envelope follow wave_shift; the cursor itself stays at the
    // bar's left end, out of sight, so that neither its place nor its picture tells the
    // wavelength.
    wave_shift = *lesson_wave_ - kShortestWave;
    Img_vizir->SetLeft(kBarLeft);
    for (QWidget* w : std::initializer_list<QWidget*>{Img_vizir, Img_dl_dn, Img_dl_up, Edit5,
                                                      Button6, Lbl_otv, Label5})
        w->setVisible(false);
    Ed_mkm->SetText(QStringLiteral("?"));
    Ed_mkm->setReadOnly(true);
    // After the formula's last "=", where the answer field stood.
    Lbl_lesson = formkit::TextLabel(GroupBox4, Edit5->Left(), 64, 300, 18, Label5->font(),
                                    QStringLiteral("→ страница «Измерения»"));
    Lbl_lesson->setVisible(true);
    Dispatch([this] { paint_st(); });
}

// ---------------------------------------------------------------- the answer and its check

void TForm1::Edit5KeyPress(QChar& key) {
    // The answer is whole nanometres: only digits and backspace reach the field.
    const bool digit = key >= QLatin1Char('0') && key <= QLatin1Char('9');
    if (!digit && key != QChar(8)) key = QChar(0);
}

void TForm1::Button6Click() {
    if (Button6->Caption() == QStringLiteral("Проверить")) {
        // The expected answer is the wavelength read-out's text, compared character for
        // character: no conversion, no trimming.
        if (Edit5->Text() == Ed_mkm->Text()) {
            Lbl_otv->SetFontColor(clGreen);
            Lbl_otv->SetCaption(QStringLiteral("Верно !"));
        } else {
            Lbl_otv->SetFontColor(clRed);
            Lbl_otv->SetCaption(QStringLiteral("Неверно !"));
        }
        Button6->SetCaption(QStringLiteral("Сброс"));
    } else {
        Edit5->SetText(QString());
        Button6->SetCaption(QStringLiteral("Проверить"));
        Lbl_otv->SetCaption(QString());
    }
}

}  // namespace spectrolab
