// The lens scene, set up through the real controls and checked on the raster: each worked scene
// against a scene built independently from its rectangles and line ends, the solid rays pixel by
// pixel along their ideal lines, the dash rows of the lens's centre line, and the answers.
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <optional>
#include <vector>

#include "shell/raster/bitmap.h"
#include "shell/raster/canvas.h"
#include "shell/raster/picture.h"
#include "stand_fixture.h"
#include "test_support.h"

namespace focuslab {
namespace {

using lab_test::PrintTo;
using FocuslabScene = FocuslabStandTest;

struct Segment {
    int x0, y0, x1, y1;
};

enum class Kind { None, Real, Virtual };

// A scene as the worked examples give it: where each picture goes and where each line runs.
struct ExpectedScene {
    const char* what;
    int lens;      // 1..3
    int obj_dist;  // px
    TRect lens_rect;
    QPoint candle;  // top-left corner of the candle picture
    Kind kind;
    TRect image;  // real or virtual image rectangle
    std::vector<Segment> dashed;
    std::vector<Segment> solid;
};

// clang-format off
const ExpectedScene kScenes[] = {
    {"lens 1, d 400 (start)", 1, 400, {435, 50, 465, 394}, {44, 108},
     Kind::Real, {617, 224, 625, 273}, {},
     {{50, 122, 450, 122}, {50, 122, 1050, 372}, {450, 122, 1450, 955}}},
    {"lens 1, d 320", 1, 320, {435, 50, 465, 394}, {124, 108},
     Kind::Real, {637, 224, 647, 292}, {},
     {{130, 122, 450, 122}, {130, 122, 1130, 434}, {450, 122, 1450, 955}}},
    {"lens 1, d 80", 1, 80, {435, 50, 465, 394}, {364, 108},
     Kind::Virtual, {184, -120, 236, 221},
     {{450, 122, -550, -711}, {370, 122, -630, -1128}},
     {{370, 122, 450, 122}, {370, 122, 1370, 1372}, {450, 122, 1450, 955}}},
    {"lens 2, d 160 (focal plane)", 2, 160, {438, 50, 462, 394}, {284, 108},
     Kind::None, {},
     {{450, 122, -550, -503}, {290, 122, -710, -503}},
     {{290, 122, 450, 122}, {290, 122, 1290, 747}, {450, 122, 1450, 747}}},
    {"lens 3, d 400", 3, 400, {441, 50, 459, 394}, {44, 108},
     Kind::Real, {842, 224, 858, 338}, {},
     {{50, 122, 450, 122}, {50, 122, 1050, 372}, {450, 122, 1450, 622}}},
    // The candle in the focal plane of lenses 1 and 3: no image, parallel rays.
    {"lens 1, d 120 (focal plane)", 1, 120, {435, 50, 465, 394}, {324, 108},
     Kind::None, {},
     {{450, 122, -550, -711}, {330, 122, -670, -711}},
     {{330, 122, 450, 122}, {330, 122, 1330, 955}, {450, 122, 1450, 955}}},
    {"lens 3, d 200 (focal plane)", 3, 200, {441, 50, 459, 394}, {244, 108},
     Kind::None, {},
     {{450, 122, -550, -378}, {250, 122, -750, -378}},
     {{250, 122, 450, 122}, {250, 122, 1250, 622}, {450, 122, 1450, 622}}},
    // Next to the focus the image lies wholly outside the raster; only the rays show.
    {"lens 1, d 121 (real image far right)", 1, 121, {435, 50, 465, 394}, {323, 108},
     Kind::Real, {13950, 224, 15990, 13904}, {},
     {{329, 122, 450, 122}, {329, 122, 1329, 948}, {450, 122, 1450, 955}}},
    {"lens 1, d 119 (virtual image far left)", 1, 119, {435, 50, 465, 394}, {325, 108},
     Kind::Virtual, {-14850, -13458, -12810, 221},
     {{450, 122, -550, -711}, {331, 122, -669, -718}},
     {{331, 122, 450, 122}, {331, 122, 1331, 962}, {450, 122, 1450, 955}}},
    // The slider's right end: the virtual image just left of the candle, or over its left side.
    {"lens 1, d 40", 1, 40, {435, 50, 465, 394}, {404, 108},
     Kind::Virtual, {377, 51, 403, 221},
     {{450, 122, -550, -711}, {410, 122, -590, -2378}},
     {{410, 122, 450, 122}, {410, 122, 1410, 2622}, {450, 122, 1450, 955}}},
    {"lens 3, d 40 (image over the candle)", 3, 40, {441, 50, 459, 394}, {404, 108},
     Kind::Virtual, {390, 80, 410, 221},
     {{450, 122, -550, -378}, {410, 122, -590, -2378}},
     {{410, 122, 450, 122}, {410, 122, 1410, 2622}, {450, 122, 1450, 622}}},
};
// clang-format on

// Builds the expected raster from the scene's own numbers with the stand's pictures.
QImage Render(const ExpectedScene& s, TForm1& form) {
    TBitmap bitmap(960, 433);
    TCanvas* c = bitmap.Canvas();
    auto line = [c](const Segment& l) {
        c->MoveTo(l.x0, l.y0);
        c->LineTo(l.x1, l.y1);
    };
    c->Brush.Color = clBlack;
    c->FillRect(Rect(0, 0, 960, 433));
    c->StretchDraw(s.lens_rect, *form.Img_lin->Picture());
    c->Pen.Color = clWhite;
    line({0, 222, 960, 222});
    for (int y : {0, 25, 50, 75}) line({450, y, 450, y + 10});
    c->Pen.Color = clBlack;
    for (int y = 75; y <= 375; y += 25) line({450, y, 450, y + 10});
    c->Pen.Color = clWhite;
    for (int y : {398, 423}) line({450, y, 450, y + 10});
    c->Draw(s.candle.x(), s.candle.y(), *form.Img_sv->Picture());
    if (s.kind == Kind::Real) c->StretchDraw(s.image, *form.Img_obr_sv->Picture());
    if (s.kind == Kind::Virtual) c->StretchDraw(s.image, *form.Img_mn_sv->Picture());
    c->Pen.Color = clYellow;
    c->Pen.Style = psDash;
    for (const Segment& l : s.dashed) line(l);
    c->Pen.Style = psSolid;
    for (const Segment& l : s.solid) line(l);
    return bitmap.Image();
}

// Where two rasters differ: the count and the first pixel, for the failure message.
::testing::AssertionResult SameRaster(const QImage& actual, const QImage& expected) {
    if (actual.size() != expected.size()) return ::testing::AssertionFailure() << "size differs";
    long differing = 0;
    QPoint first;
    for (int y = 0; y < actual.height(); ++y) {
        for (int x = 0; x < actual.width(); ++x) {
            if (actual.pixel(x, y) != expected.pixel(x, y)) {
                if (differing++ == 0) first = QPoint(x, y);
            }
        }
    }
    if (differing == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << differing << " pixels differ, first at (" << first.x() << ", " << first.y() << "): 0x"
           << std::hex << (actual.pixel(first) & 0xFFFFFF) << " instead of 0x"
           << (expected.pixel(first) & 0xFFFFFF);
}

// Every pixel that a 1-pixel solid line sets, from its start inclusive to its end exclusive,
// at the pixel nearest to the ideal line, is yellow. Points whose nearest pixel is a tie are
// left out (which of the two is taken is the canvas's choice).
void ExpectSolidYellowLine(TCanvas* scene, const Segment& l) {
    const int dx = l.x1 - l.x0, dy = l.y1 - l.y0;
    const bool xMajor = std::abs(dx) >= std::abs(dy);
    const int steps = xMajor ? std::abs(dx) : std::abs(dy);
    int checked = 0;
    for (int i = 0; i < steps; ++i) {
        const double t = double(i) / steps;
        const double fx = l.x0 + t * dx, fy = l.y0 + t * dy;
        const double minor = xMajor ? fy : fx;
        if (std::abs(minor - std::floor(minor) - 0.5) < 0.01) continue;
        const int x = int(std::lround(fx)), y = int(std::lround(fy));
        if (x < 0 || y < 0 || x >= 960 || y >= 433) continue;
        ++checked;
        if (scene->Pixel(x, y) != clYellow) {
            ADD_FAILURE() << "no ray at (" << x << ", " << y << ") of " << l.x0 << "," << l.y0
                          << " -> " << l.x1 << "," << l.y1;
            return;
        }
    }
    EXPECT_GT(checked, 0) << "line wholly outside the raster";
}

// Every pixel of a dashed line inside the raster is a dash (yellow) or a gap (the black brush),
// and some dashes show.
void ExpectDashedYellowLine(TCanvas* scene, const Segment& l) {
    const int dx = l.x1 - l.x0, dy = l.y1 - l.y0;
    const bool xMajor = std::abs(dx) >= std::abs(dy);
    const int steps = xMajor ? std::abs(dx) : std::abs(dy);
    int yellow = 0;
    for (int i = 0; i < steps; ++i) {
        const double t = double(i) / steps;
        const double fx = l.x0 + t * dx, fy = l.y0 + t * dy;
        const double minor = xMajor ? fy : fx;
        if (std::abs(minor - std::floor(minor) - 0.5) < 0.01) continue;
        const int x = int(std::lround(fx)), y = int(std::lround(fy));
        if (x < 0 || y < 0 || x >= 960 || y >= 433) continue;
        const TColor p = scene->Pixel(x, y);
        if (p == clYellow) ++yellow;
        if (p != clYellow && p != clBlack) {
            ADD_FAILURE() << "dashed line has 0x" << std::hex << p << " at (" << std::dec << x
                          << ", " << y << ")";
            return;
        }
    }
    EXPECT_GT(yellow, 0);
}

class WorkedScene : public FocuslabStandTest,
                    public ::testing::WithParamInterface<ExpectedScene> {};

TEST_P(WorkedScene, MatchesItsRectanglesAndLines) {
    const ExpectedScene& s = GetParam();
    SelectLens(s.lens);
    if (s.obj_dist != 400) SetDistance(s.obj_dist);
    ASSERT_EQ(form.obj_dist, s.obj_dist);

    EXPECT_TRUE(SameRaster(Scene()->Raster(), Render(s, form)));
    for (const Segment& l : s.solid) ExpectSolidYellowLine(Scene(), l);
    for (const Segment& l : s.dashed) ExpectDashedYellowLine(Scene(), l);

    // Answers and the redraw's end state.
    EXPECT_EQ(form.Ed_otv_f->Text(), QString::number(s.lens + 2));
    EXPECT_EQ(Scene()->Brush.Color, clBlack);
    EXPECT_EQ(Scene()->Pen.Color, clYellow);
    EXPECT_EQ(Scene()->Pen.Style, psSolid);
    EXPECT_EQ(Scene()->Pen.Width(), 1);
}

INSTANTIATE_TEST_SUITE_P(Scenes, WorkedScene, ::testing::ValuesIn(kScenes), NameFromWhat());

TEST_F(FocuslabScene, CentreLineDashRowsAroundTheLens) {
    // Start scene, column lens_x: white dashes above and below the lens, black ones across it,
    // black background between. The horizontal ray ends just before (450, 122) and the
    // refracted ray starts there; the ray through the centre crosses the axis at (450, 222).
    struct Rows {
        int from, to;  // inclusive
        TColor colour;
    };
    const Rows rows[] = {
        {0, 9, clWhite},     {10, 24, clBlack},    {25, 34, clWhite},   {35, 49, clBlack},
        {50, 59, clWhite},   {75, 84, clBlack},    {100, 109, clBlack}, {122, 122, clYellow},
        {200, 209, clBlack}, {222, 222, clYellow}, {225, 234, clBlack}, {375, 384, clBlack},
        {394, 397, clBlack}, {398, 407, clWhite},  {408, 422, clBlack}, {423, 432, clWhite},
    };
    for (const Rows& r : rows) {
        for (int y = r.from; y <= r.to; ++y) {
            SCOPED_TRACE(y);
            EXPECT_EQ(ScenePixel(450, y), r.colour);
        }
    }
    // The axis is white where no ray crosses it.
    for (int x : {0, 100, 300, 440, 460, 600, 959}) {
        SCOPED_TRACE(x);
        EXPECT_EQ(ScenePixel(x, 222), clWhite);
    }
    // Between the black dashes the lens picture shows (not the black field).
    EXPECT_NE(ScenePixel(450, 90), clBlack);
    EXPECT_NE(ScenePixel(450, 390), clBlack);
}

TEST_F(FocuslabScene, VirtualImageDrawnAfterTheCandleCoversItsLeftColumns) {
    SelectLens(3);
    SetDistance(40);
    // The virtual image 390..409 overlaps the candle's columns 404..409 below the flame point.
    TBitmap candleOnly(960, 433);
    candleOnly.Canvas()->Draw(404, 108, *form.Img_sv->Picture());
    TBitmap imageOnly(960, 433);
    imageOnly.Canvas()->StretchDraw(Rect(390, 80, 410, 221), *form.Img_mn_sv->Picture());
    bool candleDiffers = false;
    for (int x = 404; x <= 409; ++x) {
        for (int y = 130; y <= 220; ++y) {
            SCOPED_TRACE(testing::Message() << x << ", " << y);
            ASSERT_EQ(ScenePixel(x, y), imageOnly.Canvas()->Pixel(x, y));
            candleDiffers |= candleOnly.Canvas()->Pixel(x, y) != imageOnly.Canvas()->Pixel(x, y);
        }
    }
    EXPECT_TRUE(candleDiffers) << "the pictures cannot tell image from candle here";
    // The rest of the candle is still there.
    for (int y = 130; y <= 220; ++y)
        EXPECT_EQ(ScenePixel(412, y), candleOnly.Canvas()->Pixel(412, y));
}

struct FocalPlane {
    const char* what;
    int lens, obj_dist;
};

class FocalPlaneScene : public FocuslabStandTest,
                        public ::testing::WithParamInterface<FocalPlane> {};

TEST_P(FocalPlaneScene, RaysLeaveTheLensParallel) {
    SelectLens(GetParam().lens);
    SetDistance(GetParam().obj_dist);
    ASSERT_EQ(form.obj_dist, GetParam().obj_dist);
    // Right of the lens, in every column where both show, the ray through the centre lies
    // d * rise / 1000 = 100 px below the refracted ray: the two never meet.
    int columns = 0;
    for (int x = 470; x < 960; ++x) {
        std::vector<int> ys;
        for (int y = 123; y < 433; ++y) {
            if (ScenePixel(x, y) == clYellow) ys.push_back(y);
        }
        if (ys.size() < 2) continue;
        ++columns;
        EXPECT_NEAR(ys.back() - ys.front(), 100, 1) << "column " << x;
    }
    EXPECT_GT(columns, 50);
}

INSTANTIATE_TEST_SUITE_P(Lenses, FocalPlaneScene,
                         ::testing::Values(FocalPlane{"lens 1, d 120", 1, 120},
                                           FocalPlane{"lens 2, d 160", 2, 160},
                                           FocalPlane{"lens 3, d 200", 3, 200}),
                         NameFromWhat());

}  // namespace
}  // namespace focuslab
