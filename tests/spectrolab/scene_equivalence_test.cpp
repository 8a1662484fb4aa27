// The stand's redraw against a reference drawing of the same state: the reference clears two
// fresh rasters and draws every part of the scene, step by step, through the plain canvas calls,
// with nothing kept from one drawing to the next. Random sequences of what a pupil does (drag
// the cursor, arrows, spin clicks, targets, wavelengths typed into the read-out, unreadable
// ones included) must leave the scene, the envelope strip, the read-outs, the targets and the
// angle marks exactly as the reference gives them.
#include <gtest/gtest.h>

#include <QTest>
#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <random>
#include <sstream>

#include "shell/base/convert.h"
#include "shell/raster/picture.h"
#include "stand_fixture.h"
#include "test_support.h"

namespace spectrolab {
namespace {

constexpr TColor kGrey120 = RGB(120, 120, 120);
constexpr TColor kGrey180 = RGB(180, 180, 180);
constexpr TColor kGrey200 = RGB(200, 200, 200);

struct Input {
    int axis;               // A
    int waveShift;          // nm above 380
    double d;               // grating constant
    int order;              // the chosen order as the handler set it
    QString typed;          // the text of the wavelength read-out
    TColor light;           // the spectrum's colour under the cursor's needle
    const TGraphic* lens;   // the lens picture
    bool stripTransparent;  // whether the envelope strip is copied leaving its black out
};

struct Place {
    int left, top, width, height;
    bool operator==(const Place&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Place& p) {
    return os << p.left << "," << p.top << " " << p.width << "x" << p.height;
}

struct Reference {
    std::shared_ptr<TGraphic> scene = TGraphic::NewBitmap(945, 445);
    std::shared_ptr<TGraphic> strip = TGraphic::NewBitmap(81, 760);
    bool complete = false;  // false: the wavelength's text did not convert
    // Of a complete run only:
    int order = 0;
    QString ym, k;
    int widths[9] = {};
    Place up[9] = {}, down[9] = {};
    bool markUp = false, markDown = false;
    int labelTop = 0;
};

// One run of the redraw as the steps of the scene describe it; `nested` is the run that a
// maximum beyond the scale asks for, with order 1.
void Draw(const Input& in, int order, bool nested, Reference& out) {
    TCanvas& s = *out.scene->Bitmap()->Canvas();
    TCanvas& m = *out.strip->Bitmap()->Canvas();
    const int A = in.axis;

    s.Pen.SetWidth(1);
    s.Brush.Color = clBlack;
    s.FillRect(s.ClipRect());
    m.Brush.Color = clBlack;
    m.FillRect(m.ClipRect());
    m.Pen.Color = kGrey120;
    const int lambdaC = in.waveShift + 380;
    const int c = int(Round((760 - lambdaC) / 2.0L));
    m.MoveTo(80, 0);
    m.LineTo(80, c + 1);
    m.MoveTo(80, 759 - c);
    m.LineTo(80, 760);

    s.Pen.SetWidth(1);
    s.Pen.Color = clWhite;
    s.Draw(98, 59, *in.lens);
    s.MoveTo(125, A);
    s.LineTo(850, A);
    s.MoveTo(850, A - 210);
    s.LineTo(850, A + 217);
    for (int i = 0; i <= 20; ++i) {
        s.MoveTo(850, A - 200 + 20 * i);
        s.LineTo(850 + (i % 2 == 0 ? 16 : 8), A - 200 + 20 * i);
    }
    s.Font.Size = 14;
    s.Font.Color = clWhite;
    s.Font.Name = QStringLiteral("Arial");
    for (int i = 0; i <= 5; ++i) s.TextOut(870, A - 10 - 40 * i, QString::number(i));
    for (int i = 1; i <= 5; ++i) s.TextOut(870, A - 10 + 40 * i, QString::number(i));
    s.TextOut(800, A - 220, QStringLiteral("y, см"));
    s.TextOut(470, A + 190, QStringLiteral("F = 50см"));
    s.MoveTo(847, A - 205);
    s.LineTo(850, A - 217);
    s.LineTo(853, A - 205);
    s.MoveTo(849, A + 210);
    const std::pair<int, int> dimension[] = {{840, A + 213}, {840, A + 207}, {849, A + 210},
                                             {112, A + 210}, {121, A + 213}, {121, A + 207},
                                             {112, A + 210}};
    for (const auto& [x, y] : dimension) s.LineTo(x, y);
    s.MoveTo(111, A + 217);
    s.LineTo(111, A + 157);

    constexpr long double kTwoPi = 6.28318530717958647692528676655900577L;
    for (int i = 0; i <= lambdaC; ++i) {
        const double angle = double(kTwoPi * i / lambdaC);
        m.SetPixel(int(Round(40.0L + 40.0L * std::cos((long double)angle))), c + i, kGrey120);
    }
    out.strip->Transparent = in.stripTransparent;
    s.Draw(767, -155, *out.strip);

    s.Pen.Color = kGrey200;
    s.Pen.SetWidth(3);
    const int L = int(Round(10.0L * in.d));
    for (int t = 0; t <= 310; t += 2 * L) {
        s.MoveTo(80, 65 + t);
        s.LineTo(80, 65 + t + L);
    }
    s.Pen.Color = in.light;
    for (int t = 0; t <= 290; t += 2 * L) {
        const int y = int(Round(1.5L * L)) + 65 + t;
        s.MoveTo(20, y);
        s.LineTo(75, y);
        s.MoveTo(40, y - 4);
        s.LineTo(50, y);
        s.LineTo(40, y + 4);
    }
    s.Pen.Color = in.light;
    s.Pen.SetWidth(3);
    s.MoveTo(848, A);
    s.LineTo(768, A);

    const std::int32_t lambdaR = StrToInt(in.typed);  // the error ends the run here

    auto heightText = [&](int k) {
        const std::uint32_t product = std::uint32_t(k) * std::uint32_t(lambdaR) * 50u;
        return FloatToStrF(std::int32_t(product) * 1.0e-4L / in.d, ffFixed, 3, 2);
    };
    const double spacing = double(StrToFloat(heightText(1)));  // stored as a double
    int w = 1;
    int rows[9] = {};
    for (int j = 1; j <= 8; ++j) {
        const int r = int(Round(j * (long double)spacing * 40));
        rows[j] = r;
        for (int x = 768; x <= 849; ++x) {
            if (s.Pixel(x, A - r) == kGrey120) {
                w = 848 - x;
                break;
            }
        }
        s.MoveTo(848, A - r);
        s.LineTo(848 - w, A - r);
        s.MoveTo(848, A + r);
        s.LineTo(848 - w, A + r);
        out.widths[j] = w;
    }
    out.widths[0] = 80;
    out.up[0] = out.down[0] = {848 + kSceneLeft - 80, A - 5 + kSceneTop, 80, 10};
    for (int j = 1; j <= 8; ++j) {
        out.up[j] = {848 + kSceneLeft - out.widths[j], A - rows[j] - 5 + kSceneTop, out.widths[j],
                     10};
        out.down[j] = {848 + kSceneLeft - out.widths[j], A + rows[j] - 5 + kSceneTop, out.widths[j],
                       10};
    }

    out.ym = heightText(order);
    const std::int64_t R = Round((long double)double(StrToFloat(out.ym)) * 40);
    s.Pen.Color = kGrey180;
    s.Pen.SetWidth(1);
    s.MoveTo(125, A);
    out.order = order;
    out.k = QString::number(std::abs(order));
    out.complete = true;
    if (R > 200 || R < -200) {
        if (!nested) return Draw(in, 1, true, out);
        out.markUp = out.markDown = false;
        out.labelTop = 2000;
        return;
    }
    s.LineTo(848, A - int(R));
    out.markUp = R > 0;
    out.markDown = R < 0;
    out.labelTop = R == 0 ? 2000 : R > 0 ? 185 : 270;
}

Reference DrawReference(const Input& in) {
    Reference out;
    try {
        Draw(in, in.order, false, out);
    } catch (const EConvertError&) {
        out.complete = false;
    }
    return out;
}

// The first pixel where two rasters of the same size differ, or nothing.
std::optional<QPoint> FirstDifference(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return QPoint(-1, -1);
    for (int y = 0; y < a.height(); ++y) {
        const auto* p = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* q = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x)
            if ((p[x] & 0xFFFFFFu) != (q[x] & 0xFFFFFFu)) return QPoint(x, y);
    }
    return std::nullopt;
}

class SceneEquivalence : public SpectrolabStandTest {
protected:
    Input CurrentInput(int order) {
        const int needle = form->Img_vizir->Left() - form->Img_spektr->Left() + 3;
        return {form->axis_y,
                form->wave_shift,
                form->grating_d,
                order,
                form->Ed_mkm->Text(),
                SpectrumAt(needle),
                form->Img_lin->Picture().get(),
                form->Img_mx->Transparent()};
    }

    // The scene, strip, read-outs, targets and marks agree with the reference; the read-outs,
    // targets and marks that an unreadable wavelength leaves alone agree with the last
    // complete reference.
    void ExpectMatches(const Reference& ref, const std::string& what) {
        SCOPED_TRACE(what);
        if (const auto p = FirstDifference(form->Img_osn->Picture()->Pixels(), ref.scene->Pixels()))
            FAIL() << "scene pixel " << p->x() << "," << p->y();
        if (const auto p = FirstDifference(form->Img_mx->Picture()->Pixels(), ref.strip->Pixels()))
            FAIL() << "strip pixel " << p->x() << "," << p->y();
        if (ref.complete) lastComplete_ = ref;
        if (!lastComplete_) return;
        const Reference& done = *lastComplete_;
        if (ref.complete) {
            EXPECT_EQ(form->order_k, done.order);
        }
        EXPECT_EQ(form->Ed_ym->Text(), done.ym);
        EXPECT_EQ(form->Ed_k->Text(), done.k);
        for (int j = 0; j <= 8; ++j) {
            EXPECT_EQ(form->max_width[j], done.widths[j]) << "order " << j;
            for (const auto& [image, place] : {std::pair{form->TargetUp[j], done.up[j]},
                                               std::pair{form->TargetDown[j], done.down[j]}}) {
                const Place t{image->Left(), image->Top(), image->Width(), image->Height()};
                EXPECT_EQ(t, place) << "target of order " << j;
            }
        }
        EXPECT_EQ(form->Img_ugu->Visible(), done.markUp);
        EXPECT_EQ(form->Img_ugd->Visible(), done.markDown);
        EXPECT_EQ(form->Img_f->Top(), done.labelTop);
    }

    std::optional<Reference> lastComplete_;
};

// A text a pupil might leave in the wavelength read-out.
QString TypedWavelength(std::mt19937& rng) {
    static const char* odd[] = {"abc",         "",         " ",    "5000",  "-5000",
                                "0",           "-1",       "$1F4", " 600 ", "2147483647",
                                "-2147483648", "42949673", "1e3",  "12,5",  "0x2A0"};
    std::uniform_int_distribution<int> kind(0, 2);
    if (kind(rng) == 0) return QString::fromLatin1(odd[rng() % std::size(odd)]);
    std::uniform_int_distribution<int> nm(-1200, 2500);
    return QString::number(nm(rng));
}

TEST_F(SceneEquivalence, RandomSessionsDrawExactlyTheReference) {
    ErrorBoxRecorder boxes;
    ExpectMatches(DrawReference(CurrentInput(form->order_k)), "at start");
    int failedRuns = 0, fallbacks = 0;
    for (unsigned seed : {1u, 2u, 3u}) {
        std::mt19937 rng(seed);
        for (int step = 0; step < 150 && !HasFatalFailure(); ++step) {
            std::ostringstream what;
            what << "seed " << seed << ", step " << step << ": ";
            const int errorsBefore = int(boxes.texts.size());
            int order = form->order_k;
            switch (rng() % 7) {
                case 0: {  // drag the cursor anywhere, also past the ends of the bar
                    int left = 300 + int(rng() % 420);
                    // A drag that ends where the cursor stands would not redraw.
                    if (std::clamp(left, kBarLeft, kBarRight) == form->Img_vizir->Left())
                        left = left < (kBarLeft + kBarRight) / 2 ? kBarRight : kBarLeft;
                    what << "drag to Left " << left;
                    DragCursorToLeft(left);
                    break;
                }
                case 1:
                case 2: {  // a spin click up or down
                    const bool up = rng() % 2;
                    what << (up ? "spin up" : "spin down");
                    up ? SpinUp() : SpinDown();
                    break;
                }
                case 3: {  // a target, the fallback included
                    order = int(rng() % 17) - 8;
                    what << "click order " << order;
                    ClickTarget(order);
                    break;
                }
                case 4: {  // a wavelength typed into the read-out, then a target or a spin
                    const QString typed = TypedWavelength(rng);
                    what << "type '" << typed.toStdString() << "'";
                    Retype(form->Ed_mkm, typed);
                    if (rng() % 2) {
                        order = int(rng() % 17) - 8;
                        what << ", click order " << order;
                        ClickTarget(order);
                    } else {
                        what << ", spin up";
                        SpinUp();
                    }
                    break;
                }
                case 5: {  // an arrow step, which writes the cursor's wavelength back
                    const bool up = rng() % 2;
                    what << (up ? "arrow up" : "arrow down");
                    up ? form->Img_dl_upClick() : form->Img_dl_dnClick();
                    break;
                }
                case 6: {  // the order set and redrawn directly, as the benchmarks do
                    order = int(rng() % 17) - 8;
                    what << "paint order " << order;
                    form->order_k = order;
                    try {
                        form->paint_st();
                    } catch (const EConvertError& e) {
                        boxes.texts.append(e.Message());
                    }
                    break;
                }
            }
            const bool failed = int(boxes.texts.size()) > errorsBefore;
            const Reference ref = DrawReference(CurrentInput(order));
            if (ref.complete == failed) {
                ADD_FAILURE() << what.str() << ": the redraw " << (failed ? "failed" : "did not")
                              << ", the reference " << (ref.complete ? "completed" : "failed");
            }
            ExpectMatches(ref, what.str());
            failedRuns += failed;
            fallbacks += ref.complete && ref.order != order;
        }
    }
    // The sessions went through both the error path and the fallback, several times each.
    EXPECT_GE(failedRuns, 5);
    EXPECT_GE(fallbacks, 5);
}

// What the fixed parts of the scene depend on may change between redraws: the axis row and
// the lens picture. Every redraw shows them as they are at that redraw.
TEST_F(SceneEquivalence, FixedPartsFollowTheAxisRowAndTheLensPicture) {
    struct Case {
        const char* what;
        std::function<void(TForm1&)> change;
    } cases[] = {
        {"axis raised by 20 rows", [](TForm1& f) { f.axis_y = 203; }},
        {"axis back", [](TForm1& f) { f.axis_y = 223; }},
        {"lens picture replaced",
         [](TForm1& f) {
             // Drawn transparently: its bottom-left colour (black) is left out.
             auto other = TGraphic::NewBitmap(27, 323);
             TCanvas* c = other->Bitmap()->Canvas();
             c->Brush.Color = RGB(10, 90, 200);
             c->FillRect(Rect(0, 0, 27, 323));
             c->Brush.Color = clBlack;
             c->FillRect(Rect(0, 300, 27, 323));
             f.Img_lin->SetPicture(other);
         }},
        {"lens picture drawn on",
         [](TForm1& f) { f.Img_lin->Canvas()->Pixels(5, 5) = RGB(250, 0, 0); }},
    };
    SetWavelength(500);
    for (const auto& c : cases) {
        c.change(*form);
        form->paint_st();
        ExpectMatches(DrawReference(CurrentInput(form->order_k)), c.what);
    }
}

// The envelope strip's image may be set opaque: the whole strip, black included, then covers
// its place on the scene, and back to transparent only the envelope shows again.
TEST_F(SceneEquivalence, AnOpaqueStripIsCopiedWhole) {
    struct Case {
        bool transparent;
        int nm;
    } cases[] = {{false, 450}, {false, 760}, {true, 600}, {true, 380}};
    for (const auto& c : cases) {
        form->Img_mx->SetTransparent(c.transparent);
        SetWavelength(c.nm);
        ExpectMatches(DrawReference(CurrentInput(form->order_k)),
                      (c.transparent ? "transparent at " : "opaque at ") + std::to_string(c.nm));
    }
}

// A redraw puts back only what the last one wrote. Whatever else wrote on the scene or the
// strip since (through the canvas, or on the raster's pixels directly) must still be gone after
// the next redraw, also a grey the bars would take for the envelope.
TEST_F(SceneEquivalence, WritesBetweenRedrawsAreDrawnOver) {
    struct Case {
        const char* what;
        std::function<void(TForm1&)> write;
    } cases[] = {
        {"scene pixel through the canvas",
         [](TForm1& f) { f.Img_osn->Canvas()->Pixels(400, 120) = RGB(1, 2, 3); }},
        {"scene cleared through the canvas",
         [](TForm1& f) {
             TCanvas* c = f.Img_osn->Canvas();
             c->Brush.Color = clWhite;
             c->FillRect(c->ClipRect());
         }},
        {"scene raster written directly",
         [](TForm1& f) { f.Img_osn->Canvas()->Raster().setPixel(30, 100, 0xFF123456u); }},
        {"strip pixel in envelope grey",
         [](TForm1& f) { f.Img_mx->Canvas()->Pixels(40, 300) = kEnvelopeGrey; }},
        {"strip raster filled grey directly",
         [](TForm1& f) { f.Img_mx->Canvas()->Raster().fill(PixelFromColor(kEnvelopeGrey)); }},
    };
    int nm = 420;
    for (const auto& c : cases) {
        SetWavelength(nm);
        nm += 53;
        c.write(*form);
        SetWavelength(nm);
        ExpectMatches(DrawReference(CurrentInput(form->order_k)), c.what);
    }
}

// A redraw that ends at an unreadable wavelength leaves its part of the scene drawn; the next
// complete redraw, at another wavelength, grating and order, takes all of it away.
TEST_F(SceneEquivalence, AnAbandonedRedrawIsTakenAwayByTheNext) {
    ErrorBoxRecorder boxes;
    SetWavelength(700);
    ClickTarget(3);
    Retype(form->Ed_mkm, QStringLiteral("abc"));
    SpinUp();
    ASSERT_EQ(boxes.texts.size(), 1);
    SpinUp();
    ASSERT_EQ(boxes.texts.size(), 2);
    SetWavelength(400);
    ClickTarget(-2);
    ExpectMatches(DrawReference(CurrentInput(form->order_k)), "after two abandoned redraws");
}

}  // namespace
}  // namespace spectrolab
