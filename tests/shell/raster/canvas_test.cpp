// The raster's pixel rules: fills, the three line rules, text cells, pixel access, scaled and
// transparent copies, all with their clipping, and the change notification.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "shell/raster/bitmap.h"
#include "shell/raster/canvas.h"
#include "shell/raster/picture.h"

namespace {

using Point = std::pair<int, int>;
// Points in (x, y) order, as Touched() and Box() list them.
using PointSet = std::vector<Point>;

// Binary search, so the set must be sorted by x, then y. Touched(), Box() and ThinRule() all
// return that order; an unsorted list would make Has() miss points that are present.
bool Has(const PointSet& s, Point p) {
    return std::binary_search(s.begin(), s.end(), p);
}

// Touched() finds drawing by comparison with this colour, so a test that draws in it would see
// nothing. Several tests keep the default pen and rely on that colour being different from this
// one.
constexpr TColor kBackground = RGB(10, 20, 250);

// A raster of a given size filled with kBackground, its canvas and a count of change calls.
class CanvasFixture : public ::testing::Test {
protected:
    // Starts a case from nothing: a new canvas also brings back the default pen, brush, font and
    // pen position, so settings from an earlier case do not leak into the next. The background is
    // filled through QImage and not through the canvas, so it does not count in changes_.
    void Make(int w, int h) {
        changes_ = 0;
        raster_ = QImage(w, h, QImage::Format_RGB32);
        raster_.fill(PixelFromColor(kBackground));
        // The canvas is given the address of raster_, not its pixels. Assigning another QImage to
        // raster_ later therefore changes what the canvas draws on, which
        // BandsDrawnAgainCoverTheSamePixels makes use of.
        canvas_ = std::make_unique<TCanvas>(&raster_, [this] { ++changes_; });
    }
    // Expected sets that end at column 59 and row 39 rest on this size. A test that needs another
    // size calls Make() again.
    void SetUp() override { Make(60, 40); }

    // Every pixel whose colour is no longer kBackground.
    PointSet Touched() const {
        PointSet s;
        // Columns are the outer loop so that the points come out sorted by x, then y. The tests
        // compare whole vectors, where a different order would fail even with the same pixels.
        for (int x = 0; x < canvas_->Width(); ++x)
            for (int y = 0; y < canvas_->Height(); ++y)
                if (canvas_->Pixel(x, y) != kBackground) s.push_back({x, y});
        return s;
    }

    // Declared before canvas_, so it is destroyed after it and the canvas never outlives the image
    // it points to.
    QImage raster_;
    std::unique_ptr<TCanvas> canvas_;
    // Counts calls of the change callback, one per notification and not per pixel. Make() sets it
    // back to zero.
    int changes_ = 0;
};

// Both corners belong to the box, while TRect leaves out its right and bottom, so expectations
// subtract one: Rect(10, 20, 30, 35) matches Box(10, 20, 29, 34), 20 by 15 pixels. A last corner
// before the first gives an empty set.
PointSet Box(int x0, int y0, int x1, int y1) {  // inclusive
    PointSet s;
    for (int x = x0; x <= x1; ++x)
        for (int y = y0; y <= y1; ++y) s.push_back({x, y});
    return s;
}

// --- FillRect -----------------------------------------------------------------------------

using FillRectTest = CanvasFixture;

// Each case checks three separate things: which pixels changed, that they took the brush colour,
// and that one change was reported, even when the rectangle covers nothing.
TEST_F(FillRectTest, FillsRightAndBottomExcludedClippedToTheRaster) {
    struct Case {
        const char* name;
        TRect rect;
        PointSet expected;
    };
    // For the top-left overhang, Rect(-5, -7, 3, 2) keeps columns 0 to 2 and rows 0 and 1. In the
    // huge case Right - Left does not fit in an int, so the rectangle has to be clipped before its
    // size is computed in that type.
    const Case cases[] = {
        {"inside", Rect(10, 20, 30, 35), Box(10, 20, 29, 34)},
        {"one pixel", Rect(5, 6, 6, 7), Box(5, 6, 5, 6)},
        {"top-left overhang", Rect(-5, -7, 3, 2), Box(0, 0, 2, 1)},
        {"bottom-right overhang", Rect(55, 38, 90, 90), Box(55, 38, 59, 39)},
        {"zero width", Rect(10, 10, 10, 20), {}},
        {"negative size", Rect(30, 30, 10, 10), {}},
        {"wholly outside", Rect(60, 0, 80, 40), {}},
        {"huge", Rect(INT_MIN, INT_MIN, INT_MAX, INT_MAX), Box(0, 0, 59, 39)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Make(60, 40);
        canvas_->Brush.Color = clYellow;
        canvas_->FillRect(c.rect);
        EXPECT_EQ(Touched(), c.expected);
        // Touched() only shows that a pixel is no longer background; this shows that it has the
        // right colour.
        for (const Point& p : c.expected) ASSERT_EQ(canvas_->Pixel(p.first, p.second), clYellow);
        EXPECT_EQ(changes_, 1);
    }
}

// ClipRect() follows the same excluded right and bottom as FillRect(), so passing one to the other
// must reach column 944 and row 444 and leave no unpainted edge.
TEST_F(FillRectTest, ClipRectOfASceneRasterCoversExactlyTheRaster) {
    Make(945, 445);
    EXPECT_EQ(canvas_->ClipRect(), Rect(0, 0, 945, 445));
    canvas_->Brush.Color = RGB(120, 120, 120);
    canvas_->FillRect(canvas_->ClipRect());
    EXPECT_EQ(Touched(), Box(0, 0, 944, 444));
}

// --- LineTo with a thin pen ---------------------------------------------------------------

using ThinLineTest = CanvasFixture;

// A thin line is half open: the start pixel is set and the end pixel is left to the next LineTo.
// Joined segments thus set their common point once, and a line of zero length sets nothing.
TEST_F(ThinLineTest, AxisLinesSetTheStartAndStopBeforeTheEnd) {
    struct Case {
        const char* name;
        int penWidth;
        Point from, to;
        PointSet expected;
    };
    // Direction decides which end is missing: from 20 to 3 the set is columns 4 to 20, from 3 to
    // 20 it is 3 to 19. On this raster of 100 by 120 the line down from row 100 to 200 stops at
    // row 119. The huge case has more steps than an int can count.
    const Case cases[] = {
        {"vertical down", 1, {80, 0}, {80, 96}, Box(80, 0, 80, 95)},
        {"one step", 1, {80, 0}, {80, 1}, {{80, 0}}},
        {"zero length", 1, {10, 5}, {10, 5}, {}},
        {"zero length, width 0", 0, {10, 5}, {10, 5}, {}},
        {"horizontal right", 1, {3, 7}, {20, 7}, Box(3, 7, 19, 7)},
        {"horizontal left", 1, {20, 7}, {3, 7}, Box(4, 7, 20, 7)},
        {"vertical up", 0, {9, 90}, {9, 40}, Box(9, 41, 9, 90)},
        {"diagonal", 1, {0, 0}, {6, 6}, {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}}},
        {"starts outside", 1, {-10, 3}, {10, 3}, Box(0, 3, 9, 3)},
        {"ends outside", 1, {90, 100}, {90, 200}, Box(90, 100, 90, 119)},
        {"wholly outside", 1, {-5, -1}, {50, -1}, {}},
        {"huge", 1, {INT_MIN, 11}, {INT_MAX, 11}, Box(0, 11, 99, 11)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Make(100, 120);
        canvas_->Pen.Color = clRed;
        // Widths 0 and 1 are both expected to follow the thin rule.
        canvas_->Pen.SetWidth(c.penWidth);
        canvas_->MoveTo(c.from.first, c.from.second);
        canvas_->LineTo(c.to.first, c.to.second);
        EXPECT_EQ(Touched(), c.expected);
        for (const Point& p : c.expected) ASSERT_EQ(canvas_->Pixel(p.first, p.second), clRed);
        // The pen moves to the requested end as given, not to the last visible pixel, so a
        // following LineTo starts in the right place even when this one was clipped or had no
        // length.
        EXPECT_EQ(canvas_->PenPos(), QPoint(c.to.first, c.to.second));
        EXPECT_EQ(changes_, 1);
    }
}

// Slanted lines in every octant: one pixel per step of the longer axis, P0 set, P1 not, each
// pixel nearest to the ideal line (at most half a pixel across it).
TEST_F(ThinLineTest, SlantedLinesStayWithinHalfAPixelOfTheIdealLine) {
    // One delta for each of the eight octants, then an exact diagonal, where both axes are equally
    // long, and an almost flat line, whose single minor step must fall in the middle.
    const Point ends[] = {{17, 5},   {5, 17},  {-5, 17}, {-17, 5}, {-17, -5},
                          {-5, -17}, {5, -17}, {17, -5}, {13, 13}, {30, -1}};
    for (const Point& d : ends) {
        SCOPED_TRACE(::testing::Message() << "delta " << d.first << "," << d.second);
        Make(80, 80);
        const int x0 = 40, y0 = 40, x1 = x0 + d.first, y1 = y0 + d.second;
        canvas_->MoveTo(x0, y0);
        canvas_->LineTo(x1, y1);
        const PointSet set = Touched();
        // The number of steps is the longer of the two extents, and with the end left out it is
        // also the number of pixels: delta (17, 5) gives 17.
        const int n = std::max(std::abs(d.first), std::abs(d.second));
        // On a tie the x axis counts as the longer one; ThinRule() makes the same choice.
        const bool xMajor = std::abs(d.first) >= std::abs(d.second);
        EXPECT_EQ(int(set.size()), n);
        EXPECT_TRUE(Has(set, {x0, y0}));
        EXPECT_FALSE(Has(set, {x1, y1}));
        std::set<int> majors;
        for (const auto& [x, y] : set) {
            // How far along the line the pixel lies, measured on the longer axis, which is never
            // zero for these deltas. With delta (17, 5) and x = 50, t is 10/17 and the ideal y is
            // about 42.94, so row 43 is within the half pixel allowed.
            const double t = xMajor ? double(x - x0) / d.first : double(y - y0) / d.second;
            const double ideal = xMajor ? y0 + t * d.second : x0 + t * d.first;
            EXPECT_LE(std::abs((xMajor ? y : x) - ideal), 0.5) << x << "," << y;
            EXPECT_GE(t, 0.0);
            EXPECT_LT(t, 1.0);
            majors.insert(xMajor ? x : y);
        }
        // There are n pixels and n different positions on the longer axis, so each step has
        // exactly one pixel: no gaps and no doubled steps.
        EXPECT_EQ(int(majors.size()), n);
    }
}

// A line that leaves the raster sets the same pixels as the same line drawn wholly inside a
// larger raster, seen through a window: the clipping computes the visible steps.
TEST_F(ThinLineTest, ClippedSlantedLinesMatchTheUnclippedLine) {
    struct Case {
        Point from, to;
    };
    const Case cases[] = {
        {{-30, -7}, {50, 33}}, {{45, -12}, {-8, 30}},   {{-3, 50}, {20, -40}},
        {{70, 1}, {-70, 18}},  {{10, -100}, {13, 100}}, {{-1, -1}, {40, 20}},
    };
    // The window measures kW by kH, and kOffset is the margin round it in the larger raster. With
    // 200 on every side, ends from -200 to 239 in x and to 219 in y lie wholly inside, which all
    // the cases keep to. A longer case would need a larger margin, or the reference itself would
    // be clipped.
    constexpr int kW = 40, kH = 20, kOffset = 200;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.from.first << "," << c.from.second << " -> "
                                          << c.to.first << "," << c.to.second);
        Make(kW + 2 * kOffset, kH + 2 * kOffset);
        canvas_->MoveTo(c.from.first + kOffset, c.from.second + kOffset);
        canvas_->LineTo(c.to.first + kOffset, c.to.second + kOffset);
        PointSet reference;
        // Keeps the pixels inside the window and moves them back by the margin. Subtracting the
        // same offset from all of them keeps their order, so the result can be compared with
        // Touched() directly.
        for (const auto& [x, y] : Touched())
            if (x >= kOffset && x < kOffset + kW && y >= kOffset && y < kOffset + kH)
                reference.push_back({x - kOffset, y - kOffset});

        Make(kW, kH);
        canvas_->MoveTo(c.from.first, c.from.second);
        canvas_->LineTo(c.to.first, c.to.second);
        EXPECT_EQ(Touched(), reference);
    }
}

// The thin rule written out directly for every column (row) of the raster: step i of the n
// along the longer axis sets the pixel floor((2 i |d_minor| + n) / (2 n)) across it, i < n.
PointSet ThinRule(int x0, int y0, int x1, int y1, int w, int h) {
    // Widened before subtracting: INT_MAX - INT_MIN is 4294967295, which overflows int.
    const long long dx = (long long)x1 - x0, dy = (long long)y1 - y0;
    const long long n = std::max(std::llabs(dx), std::llabs(dy));
    const bool xMajor = std::llabs(dx) >= std::llabs(dy);
    const long long majorStart = xMajor ? x0 : y0, minorStart = xMajor ? y0 : x0;
    const long long majorStep = (xMajor ? dx : dy) < 0 ? -1 : 1;
    const long long minorDelta = xMajor ? dy : dx;
    PointSet set;
    for (long long major = 0; major < (xMajor ? w : h); ++major) {
        // The step that falls on this column or row, counted from the start in the line's own
        // direction, so it is negative before the start.
        const long long i = (major - majorStart) * majorStep;
        // Step n is the end pixel, which the rule leaves out. With n = 0 no step passes, so the
        // division below is never reached with a zero divisor.
        if (i < 0 || i >= n) continue;
        // Rounds i * |minorDelta| / n to the nearest whole number, halves upwards. From (0, 0) to
        // (59, 39), column 30 gives (2 * 30 * 39 + 59) / 118 = 2399 / 118, so row 20. For the
        // longest lines the product comes close to 2 to the power 65, which is more than 64 bits
        // hold.
        const __int128 offset = (2 * (__int128)i * std::llabs(minorDelta) + n) / (2 * (__int128)n);
        // The sign is applied after rounding the absolute value, so a half always goes away from
        // the start's row or column, and lines going up mirror those going down. For delta (2,
        // -1), step 1 gives offset 1 and row -1.
        const long long minor = minorStart + (minorDelta < 0 ? -1 : 1) * (long long)offset;
        if (minor < 0 || minor >= (xMajor ? h : w)) continue;
        set.push_back(xMajor ? Point{int(major), int(minor)} : Point{int(minor), int(major)});
    }
    // A line that is longer in y was collected row by row, which is not the x, then y order of
    // Touched().
    std::sort(set.begin(), set.end());
    return set;
}

// Random segments in every direction, most of them leaving the raster, and some as long as int
// allows: each sets exactly the pixels of the rule.
TEST_F(ThinLineTest, EverySegmentSetsExactlyThePixelsOfTheRule) {
    std::vector<std::pair<Point, Point>> segments = {
        {{INT_MIN, -3}, {INT_MAX, 45}},
        {{INT_MAX, INT_MIN}, {INT_MIN, INT_MAX}},
        {{-1000000007, 19}, {999999937, 20}},
        {{30, INT_MIN}, {31, INT_MAX}},
        {{INT_MIN + 10, INT_MIN + 5}, {INT_MAX - 30, INT_MAX - 25}},
        {{0, 0}, {59, 39}},
        {{59, 0}, {0, 39}},
    };
    // A fixed seed, so that a failing segment turns up again on the next run.
    std::mt19937 rng(12345);
    auto next = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    // The ranges reach 70 pixels past the left and right edges and 50 past the top and bottom, so
    // there are segments with both ends inside, one inside, and none inside that still cross.
    // Equal ends are possible too; ThinRule() then returns an empty set, as LineTo must.
    for (int k = 0; k < 300; ++k)
        segments.push_back({{next(-70, 130), next(-50, 90)}, {next(-70, 130), next(-50, 90)}});
    for (const auto& [from, to] : segments) {
        SCOPED_TRACE(::testing::Message()
                     << from.first << "," << from.second << " -> " << to.first << "," << to.second);
        Make(60, 40);
        canvas_->MoveTo(from.first, from.second);
        canvas_->LineTo(to.first, to.second);
        ASSERT_EQ(Touched(), ThinRule(from.first, from.second, to.first, to.second, 60, 40));
    }
}

// --- LineTo with a wide pen ---------------------------------------------------------------

using WideLineTest = CanvasFixture;

// Unlike a thin line, a wide one includes its end pixel, so the checks here run over both ends.
TEST_F(WideLineTest, AxisBandsAreAsWideAsThePenAndCoverBothEnds) {
    for (int width : {2, 3, 4, 5}) {
        for (bool horizontal : {true, false}) {
            SCOPED_TRACE(::testing::Message()
                         << "width " << width << (horizontal ? " horizontal" : " vertical"));
            Make(80, 80);
            canvas_->Pen.Color = clRed;
            canvas_->Pen.SetWidth(width);
            const Point a = horizontal ? Point{20, 40} : Point{40, 20};
            const Point b = horizontal ? Point{50, 40} : Point{40, 50};
            canvas_->MoveTo(a.first, a.second);
            canvas_->LineTo(b.first, b.second);
            const PointSet set = Touched();
            std::set<int> across;  // rows of a horizontal band, columns of a vertical one
            for (const auto& [x, y] : set) across.insert(horizontal ? y : x);
            EXPECT_EQ(int(across.size()), width);
            // Together with the count above this shows that the rows are adjacent: width different
            // rows spanning exactly width rows leave no gap.
            EXPECT_EQ(*across.rbegin() - *across.begin() + 1, width);
            EXPECT_TRUE(Has(set, a));
            EXPECT_TRUE(Has(set, b));
            // The band spans the whole length on every one of its rows (columns).
            for (int t = 20; t <= 50; ++t)
                for (int k : across)
                    ASSERT_TRUE(Has(set, horizontal ? Point{t, k} : Point{k, t})) << t << "," << k;
            EXPECT_EQ(canvas_->PenPos(), QPoint(b.first, b.second));
        }
    }
}

// A width of 3 reaches 1.5 pixels to each side of row 30, so the centres of rows 29 to 31 are
// inside and rows 28 and 32, two pixels away, are not.
TEST_F(WideLineTest, ThreePixelHorizontalBandCoversRowsAroundTheLine) {
    Make(100, 60);
    canvas_->Pen.SetWidth(3);
    canvas_->MoveTo(10, 30);
    canvas_->LineTo(80, 30);
    const PointSet set = Touched();
    for (int x = 10; x <= 80; ++x)
        for (int y : {29, 30, 31}) ASSERT_TRUE(Has(set, {x, y})) << x << "," << y;
    for (const auto& [x, y] : set) {
        EXPECT_GE(y, 29);
        EXPECT_LE(y, 31);
        // The shape of the ends is left some room here.
        // AxisBandsCoverExactlyThePixelsNearerThanHalfTheWidth pins it down to the pixel.
        EXPECT_GE(x, 8);  // about one pixel beyond each end
        EXPECT_LE(x, 82);
    }
}

// A slanted wide band covers both ends (an odd one also the thin rule's pixels) and nothing
// farther than half the width (plus the half pixel of a pixel centre) from the segment.
TEST_F(WideLineTest, SlantedBandContainsTheThinLineAndStaysNearTheSegment) {
    const Point ends[] = {{30, 11}, {-7, 25}, {-30, -30}, {4, -29}};
    for (int width : {2, 3, 5, 6}) {
        for (const Point& d : ends) {
            SCOPED_TRACE(::testing::Message()
                         << "width " << width << " delta " << d.first << "," << d.second);
            const int x0 = 40, y0 = 40, x1 = x0 + d.first, y1 = y0 + d.second;
            Make(80, 80);
            canvas_->MoveTo(x0, y0);
            canvas_->LineTo(x1, y1);
            // The same segment drawn with the default thin pen is the reference for the band drawn
            // next on a fresh raster.
            const PointSet thin = Touched();

            Make(80, 80);
            canvas_->Pen.SetWidth(width);
            canvas_->MoveTo(x0, y0);
            canvas_->LineTo(x1, y1);
            const PointSet wide = Touched();
            // An odd band is centred on the pixel centres of the thin rule; an even one lies
            // half a pixel up and left of them, so only the odd ones must hold every thin pixel.
            if (width % 2 == 1) {
                for (const Point& p : thin) {
                    EXPECT_TRUE(Has(wide, p)) << p.first << "," << p.second;
                }
            }
            // Both ends are required for even widths too: the half-pixel shift moves a pixel by
            // about 0.71, still less than the half width of 1 that a pen of 2 has.
            EXPECT_TRUE(Has(wide, {x0, y0}));
            EXPECT_TRUE(Has(wide, {x1, y1}));
            const double len = std::hypot(d.first, d.second);
            for (const auto& [x, y] : wide) {
                // Projects the pixel onto the segment and clamps to the ends, so that beyond an
                // end the distance is taken from the end point and not from the endless line.
                const double t = std::clamp(
                    ((x - x0) * double(d.first) + (y - y0) * double(d.second)) / (len * len), 0.0,
                    1.0);
                const double dist = std::hypot(x - (x0 + t * d.first), y - (y0 + t * d.second));
                // The 0.75 leaves room for the shift of even widths, half a pixel in both x and y,
                // which is about 0.71 along the diagonal.
                EXPECT_LE(dist, width / 2.0 + 0.75) << x << "," << y;
            }
        }
    }
}

// A canvas draws a band it drew before exactly as a fresh canvas draws it, also once its raster
// has another size, and after a thousand other bands.
TEST_F(WideLineTest, BandsDrawnAgainCoverTheSamePixels) {
    struct Band {
        Point from, to;
        int width;
    };
    // The first bands are near relatives on purpose: the first two differ in width alone, and the
    // third starts where they end and has the mirrored slope. Mistaking one for another would draw
    // the wrong pixels.
    std::vector<Band> bands = {{{40, 10}, {50, 14}, 3},
                               {{40, 10}, {50, 14}, 5},
                               {{50, 14}, {40, 18}, 3},
                               {{-9, 3}, {70, 45}, 4},
                               {{55, -5}, {3, 44}, 2}};
    std::mt19937 rng(99);
    auto next = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    auto random = [&] {
        return Band{{next(-20, 80), next(-20, 60)}, {next(-20, 80), next(-20, 60)}, next(2, 7)};
    };
    for (int k = 0; k < 60; ++k) bands.push_back(random());
    // The reference: a local image and a canvas used for one band. No change callback is needed
    // here.
    auto fresh = [](const Band& b, int w, int h) {
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(PixelFromColor(kBackground));
        TCanvas canvas(&image);
        canvas.Pen.SetWidth(b.width);
        canvas.MoveTo(b.from.first, b.from.second);
        canvas.LineTo(b.to.first, b.to.second);
        return image;
    };
    Make(60, 40);
    // The second pass repeats the first at the same size, the third is narrower and taller, the
    // fourth returns to the old size with the extra bands added, and the fifth draws all of those
    // again.
    const QSize sizes[] = {{60, 40}, {60, 40}, {47, 52}, {60, 40}, {60, 40}};
    for (size_t pass = 0; pass < std::size(sizes); ++pass) {
        const QSize size = sizes[pass];
        raster_ = QImage(size, QImage::Format_RGB32);  // the canvas keeps drawing on raster_
        if (pass == 3) {
            // Added once and kept for the last two passes, which therefore draw 1065 bands each.
            // The early bands thus come round again after more than a thousand others.
            for (int k = 0; k < 1000; ++k) bands.push_back(random());
        }
        for (const Band& b : bands) {
            SCOPED_TRACE(::testing::Message()
                         << "pass " << pass << ": " << b.from.first << "," << b.from.second
                         << " -> " << b.to.first << "," << b.to.second << " width " << b.width);
            // Cleared directly in the image, so the canvas gets no call that could disturb what it
            // remembers between bands.
            raster_.fill(PixelFromColor(kBackground));
            // The width stays on the canvas from one band to the next, unlike in fresh(), so it
            // has to be set for each.
            canvas_->Pen.SetWidth(b.width);
            canvas_->MoveTo(b.from.first, b.from.second);
            canvas_->LineTo(b.to.first, b.to.second);
            ASSERT_EQ(raster_, fresh(b, size.width(), size.height()));
        }
    }
}

TEST_F(WideLineTest, HugeWideLineIsClipped) {
    Make(50, 30);
    canvas_->Pen.SetWidth(3);
    canvas_->MoveTo(INT_MIN + 5, 10);
    canvas_->LineTo(INT_MAX - 5, 10);
    EXPECT_EQ(Touched(), Box(0, 9, 49, 11));
}

// Horizontal and vertical bands, whole or cut by the raster's edges, cover exactly the pixels
// of the definition: centre (x + c, y + c) closer than width / 2 to the segment, c = 1/2 for an
// even width and 0 for an odd one. Counted in half pixels so that the test is exact.
TEST_F(WideLineTest, AxisBandsCoverExactlyThePixelsNearerThanHalfTheWidth) {
    struct Segment {
        // The list has both directions, segments cut by an edge or lying along one, and the single
        // point (25, 17), which a wide pen draws as a dot although a thin pen would set nothing
        // there.
        int x0, y0, x1, y1;
    } segments[] = {
        {10, 20, 40, 20}, {40, 20, 10, 20}, {30, 5, 30, 33}, {30, 33, 30, 5},  {25, 17, 25, 17},
        {-6, 1, 70, 1},   {3, 38, 3, 60},   {0, 0, 0, 9},    {59, 39, 20, 39}, {12, 22, 13, 22},
    };
    for (int width : {2, 3, 4, 5, 6, 7}) {
        for (const Segment& s : segments) {
            SCOPED_TRACE(::testing::Message() << "width " << width << " from " << s.x0 << ","
                                              << s.y0 << " to " << s.x1 << "," << s.y1);
            Make(60, 40);
            canvas_->Pen.SetWidth(width);
            canvas_->MoveTo(s.x0, s.y0);
            canvas_->LineTo(s.x1, s.y1);
            PointSet expected;
            // The pixel centre x + c becomes 2x + c2 in half pixels, so the shift of even widths
            // stays a whole number.
            const int c2 = width % 2 == 0 ? 1 : 0;  // 2c
            for (int x = 0; x < 60; ++x) {
                for (int y = 0; y < 40; ++y) {
                    // Distance in half pixels along each axis to the nearest point of the segment.
                    auto along = [](int p2, int a, int b) {
                        // Zero between the ends, otherwise the distance to the nearer one. For a
                        // segment from 10 to 40 and an odd width, column 9 gives 2 * 10 - 18 = 2
                        // half pixels and column 25 gives 0.
                        return std::max({0, 2 * std::min(a, b) - p2, p2 - 2 * std::max(a, b)});
                    };
                    // The two axes can be measured apart because these segments run along an axis;
                    // for a slanted one the nearest point would tie x and y together.
                    const long dx = along(2 * x + c2, s.x0, s.x1);
                    const long dy = along(2 * y + c2, s.y0, s.y1);
                    // Half the width is width half pixels, so the squares compare in whole
                    // numbers, and the limit itself is outside. For width 3, column 9 of a segment
                    // starting at 10 has 4 < 9 and is in, while column 8 has 16 and is out. For
                    // width 2 on row 20, rows 19 and 20 are in.
                    if (dx * dx + dy * dy < long(width) * width) expected.push_back({x, y});
                }
            }
            ASSERT_EQ(Touched(), expected);
        }
    }
}

// --- Dashed pen ---------------------------------------------------------------------------

using DashTest = CanvasFixture;

// The dashed rule sets exactly the thin rule's pixels: dashes in the pen colour, gaps in the
// brush colour, and the pattern starts afresh with each LineTo.
TEST_F(DashTest, DashesTakeThePenAndGapsTheBrush) {
    const Point ends[] = {{120, 0}, {0, 90}, {-110, -37}, {60, 95}};
    for (const Point& d : ends) {
        SCOPED_TRACE(::testing::Message() << "delta " << d.first << "," << d.second);
        Make(260, 200);
        canvas_->MoveTo(130, 100);
        canvas_->LineTo(130 + d.first, 100 + d.second);
        // The position of each pixel comes from the solid line; the loop below then reads its
        // colour from the dashed one.
        const PointSet thin = Touched();

        Make(260, 200);
        canvas_->Pen.Style = psDash;
        canvas_->Pen.Color = clRed;
        canvas_->Brush.Color = clYellow;
        canvas_->MoveTo(130, 100);
        canvas_->LineTo(130 + d.first, 100 + d.second);
        EXPECT_EQ(Touched(), thin);
        int dash = 0, gap = 0;
        for (const auto& [x, y] : thin) {
            const TColor c = canvas_->Pixel(x, y);
            ASSERT_TRUE(c == clRed || c == clYellow) << x << "," << y;
            (c == clRed ? dash : gap)++;
        }
        EXPECT_GT(dash, gap);  // a dash pattern, not a dotted one
        EXPECT_GT(gap, 0);
        EXPECT_EQ(canvas_->Pixel(130, 100), clRed);  // every LineTo starts with a dash
    }
}

// Two segments of 70 pixels in a row: the first covers columns 0 to 69, as its end is left out,
// and the second starts at column 70. A pattern that ran on would start the second one at a
// different phase, unless its period divided 70.
TEST_F(DashTest, PatternRestartsWithEachLineTo) {
    Make(300, 10);
    canvas_->Pen.Style = psDash;
    canvas_->Pen.Color = clRed;
    canvas_->Brush.Color = clYellow;
    canvas_->MoveTo(0, 5);
    canvas_->LineTo(70, 5);
    canvas_->LineTo(140, 5);
    for (int i = 0; i < 70; ++i) ASSERT_EQ(canvas_->Pixel(i, 5), canvas_->Pixel(70 + i, 5)) << i;
    // Gaps exist within the first segment, so the equality above is no accident of a solid run.
    int gaps = 0;
    for (int i = 0; i < 70; ++i) gaps += canvas_->Pixel(i, 5) == clYellow;
    EXPECT_GT(gaps, 0);
}

// --- Pixel access -------------------------------------------------------------------------

using PixelTest = CanvasFixture;

TEST_F(PixelTest, ReadsOutsideYieldTheInvalidColourAndWritesOutsideChangeNothing) {
    Make(945, 445);
    // Beside far-off points, the list has the nearest misses: (945, 0) is one column past the
    // right edge, (0, 445) and (944, 445) are one row below the last, and (-1, -1) is just off the
    // corner.
    const Point outside[] = {{768, -30}, {945, 0},     {-1, 5},      {0, 445},
                             {944, 445}, {INT_MIN, 0}, {0, INT_MAX}, {-1, -1}};
    for (const Point& p : outside) {
        SCOPED_TRACE(::testing::Message() << p.first << "," << p.second);
        // A read outside does not fail but yields this value, so a caller can tell it from the
        // colour of a pixel on the raster.
        EXPECT_EQ(TColor(canvas_->Pixels(p.first, p.second)), 0xFFFFFFFFu);
        canvas_->Pixels(p.first, p.second) = clRed;
    }
    std::vector<QPoint> all;
    for (const Point& p : outside) all.push_back({p.first, p.second});
    canvas_->SetPixels(all, clRed);
    EXPECT_TRUE(Touched().empty());
    // Neither the single writes nor the call with many points may report a change when no pixel
    // was written. FillRect differs: it reports one even for an empty rectangle.
    EXPECT_EQ(changes_, 0);
}

// Many pixels in one call: each point on the raster takes the colour, repeated ones too, the
// others are passed over.
TEST_F(PixelTest, SetPixelsWritesEachPointOnTheRaster) {
    Make(30, 20);
    // (30, 19), (5, -1) and (-3, 4) lie outside, and (7, 11) is given twice, so eight points leave
    // four pixels. The expected list is in the order of Touched(), not in the order of this one.
    const std::vector<QPoint> points = {{0, 0},  {29, 19}, {30, 19}, {5, -1},
                                        {7, 11}, {7, 11},  {-3, 4},  {12, 19}};
    canvas_->SetPixels(points, RGB(120, 120, 120));
    EXPECT_EQ(Touched(), (PointSet{{0, 0}, {7, 11}, {12, 19}, {29, 19}}));
    for (const auto& [x, y] : Touched()) EXPECT_EQ(canvas_->Pixel(x, y), RGB(120, 120, 120));
    // One notification for the whole call, however many points were written.
    EXPECT_EQ(changes_, 1);
}

TEST_F(PixelTest, ColoursWrittenReadBackExactly) {
    Make(8, 8);
    // The greys would survive a swap of red and blue; colours with three different parts, such as
    // RGB(1, 2, 3), show it.
    const TColor colours[] = {RGB(120, 120, 120),
                              RGB(180, 180, 180),
                              RGB(200, 200, 200),
                              RGB(1, 2, 3),
                              RGB(254, 0, 255),
                              clBlack,
                              clWhite,
                              RGB(7, 129, 64)};
    for (const TColor c : colours) {
        SCOPED_TRACE(::testing::Message() << std::hex << c);
        canvas_->Pixels(3, 4) = c;
        EXPECT_EQ(TColor(canvas_->Pixels(3, 4)), c);
        // The raster holds it as 0xFFRRGGBB, the layout the widgets paint from.
        EXPECT_EQ(raster_.pixel(3, 4), QColor(GetRValue(c), GetGValue(c), GetBValue(c)).rgb());
    }
    EXPECT_EQ(Touched(), (PointSet{{3, 4}}));
}

// --- Change notification ------------------------------------------------------------------

TEST_F(CanvasFixture, EveryDrawingOperationReportsOneChange) {
    auto bitmap = TGraphic::NewBitmap(4, 3);
    struct Case {
        const char* name;
        std::function<void(TCanvas&)> op;
        int changes;
    };
    // The edge cases differ by operation. FillRect with an empty rectangle and DrawParts with no
    // parts still report, but SetPixels with no point on the raster does not.
    const Case cases[] = {
        {"FillRect", [](TCanvas& c) { c.FillRect(Rect(1, 1, 5, 5)); }, 1},
        {"FillRect empty", [](TCanvas& c) { c.FillRect(Rect(5, 5, 1, 1)); }, 1},
        {"LineTo", [](TCanvas& c) { c.LineTo(30, 20); }, 1},
        {"LineTo wide",
         [](TCanvas& c) {
             c.Pen.SetWidth(3);
             c.LineTo(30, 20);
         },
         1},
        {"TextOut", [](TCanvas& c) { c.TextOut(2, 2, QStringLiteral("Ab")); }, 1},
        {"Draw", [&](TCanvas& c) { c.Draw(3, 3, *bitmap); }, 1},
        {"StretchDraw", [&](TCanvas& c) { c.StretchDraw(Rect(0, 0, 50, 30), *bitmap); }, 1},
        {"Pixels write", [](TCanvas& c) { c.Pixels(1, 1) = clRed; }, 1},
        {"SetPixels",
         [](TCanvas& c) {
             // Two of the points are on the raster and two are not; one hit is enough for a
             // report.
             const QPoint points[] = {{1, 1}, {-1, 1}, {2, 3}, {70, 3}};
             c.SetPixels(points, clRed);
         },
         1},
        {"SetPixels all outside",
         [](TCanvas& c) {
             // Column 60 and row 40 are the first ones outside this raster of 60 by 40.
             const QPoint points[] = {{-1, 1}, {60, 3}, {5, 40}};
             c.SetPixels(points, clRed);
         },
         0},
        {"DrawParts", [&](TCanvas& c) { c.DrawParts(3, 3, *bitmap, {}); }, 1},
        {"MoveTo", [](TCanvas& c) { c.MoveTo(7, 7); }, 0},
        {"Pixels read", [](TCanvas& c) { (void)TColor(c.Pixels(1, 1)); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Make(60, 40);
        c.op(*canvas_);
        EXPECT_EQ(changes_, c.changes);
    }
}

// --- TextOut ------------------------------------------------------------------------------

TEST(FontTest, PointSizeBecomesPixelHeightAt96Dpi) {
    struct Case {
        int size, pixels;
    };
    // A point is 1/72 inch, so the height is size * 96 / 72, rounded to the nearest pixel: 14
    // gives 18.67 and so 19, 10 gives 13.33 and so 13. The results are whole thirds, so a tie
    // between two pixels cannot occur.
    const Case cases[] = {{14, 19}, {8, 11}, {10, 13}, {12, 16}, {9, 12}, {24, 32}};
    for (const Case& c : cases) {
        TFont f;
        f.Size = c.size;
        EXPECT_EQ(f.PixelHeight(), c.pixels) << c.size << " pt";
    }
}

class TextOutTest : public CanvasFixture {
protected:
    // Replaces the fixture's SetUp() instead of adding to it. Font, pen and brush belong to the
    // canvas, so they are set after Make() has created a new one.
    void SetUp() override {
        Make(945, 445);
        canvas_->Font.Name = QStringLiteral("Arial");
        canvas_->Font.Size = 14;
        canvas_->Font.Color = clRed;
        canvas_->Brush.Color = clYellow;
    }
};

// The cell (x, y, x + TextWidth, y + TextHeight) holds only the brush and font colours, glyphs
// included, and nothing outside it changes; the pen moves to (x + TextWidth, y).
TEST_F(TextOutTest, CellIsFilledAndGlyphsAreUnsmoothed) {
    struct Case {
        Point at;
        QString text;
    };
    const Case cases[] = {
        {{870, 13}, QStringLiteral("3")},
        {{100, 200}, QStringLiteral("y, cm")},
        {{300, 50}, QStringLiteral("Верно !")},
        {{20, 400}, QStringLiteral("Длина волны 555 нм")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // Make() alone would bring back the default font and colours, so the whole set-up is run
        // again for a clean raster.
        SetUp();
        // Measured on the canvas that draws, so the test depends on the agreement of TextWidth(),
        // TextHeight() and TextOut() and not on the exact size of one installed font.
        const int w = canvas_->TextWidth(c.text), h = canvas_->TextHeight(c.text);
        ASSERT_GT(w, 0);
        // 19 is the pixel height of a font of 14 points, as the test of PixelHeight() has it; the
        // cell may be higher than that.
        EXPECT_GE(h, 19);
        canvas_->TextOut(c.at.first, c.at.second, c.text);
        EXPECT_EQ(canvas_->PenPos(), QPoint(c.at.first + w, c.at.second));
        int glyph = 0;
        for (const auto& [x, y] : Touched()) {
            ASSERT_TRUE(x >= c.at.first && x < c.at.first + w && y >= c.at.second &&
                        y < c.at.second + h)
                << "outside the cell: " << x << "," << y;
        }
        for (int y = c.at.second; y < c.at.second + h; ++y) {
            for (int x = c.at.first; x < c.at.first + w; ++x) {
                const TColor p = canvas_->Pixel(x, y);
                // Any blend of the two colours would mean smoothed glyph edges, and a pixel still
                // in the background colour a hole in the cell.
                ASSERT_TRUE(p == clYellow || p == clRed) << x << "," << y << " " << std::hex << p;
                glyph += p == clRed;
            }
        }
        // Without this an unbroken yellow cell, with no text drawn, would pass.
        EXPECT_GT(glyph, 10);
    }
}

TEST_F(TextOutTest, CellExtentIsTextWidthByTextHeight) {
    // A blank draws no glyph pixel, so the brush shows the whole cell.
    const QString text = QStringLiteral("   ");
    canvas_->TextOut(200, 100, text);
    const int w = canvas_->TextWidth(text), h = canvas_->TextHeight(text);
    EXPECT_EQ(Touched(), Box(200, 100, 200 + w - 1, 100 + h - 1));
}

TEST_F(TextOutTest, LineAfterTextStartsAtTheAdvancedPosition) {
    const int w = canvas_->TextWidth(QStringLiteral("3"));
    // Leaves the pen at (870 + w, 13), and the LineTo below has no MoveTo before it, so the
    // vertical line shows where the text ended. It covers rows 13 to 59 and leaves out row 60.
    canvas_->TextOut(870, 13, QStringLiteral("3"));
    canvas_->Pen.Color = clGreen;
    canvas_->LineTo(870 + w, 60);
    EXPECT_EQ(canvas_->Pixel(870 + w, 13), clGreen);
    EXPECT_EQ(canvas_->Pixel(870 + w, 59), clGreen);
    EXPECT_NE(canvas_->Pixel(870 + w, 60), clGreen);
}

TEST_F(TextOutTest, TextPartlyOutsideIsClipped) {
    // Only 15 columns and 10 rows of the raster are left from this point. The cell is higher than
    // that, so it is cut at the bottom edge as well as at the right.
    canvas_->TextOut(930, 435, QStringLiteral("Шкала"));
    for (const auto& [x, y] : Touched()) {
        EXPECT_GE(x, 930);
        EXPECT_GE(y, 435);
    }
    EXPECT_NE(canvas_->Pixel(944, 444), kBackground);  // the raster's corner lies in the cell
    // The advance is the full text width, past the right edge, not the visible part.
    EXPECT_EQ(canvas_->PenPos().x(), 930 + canvas_->TextWidth(QStringLiteral("Шкала")));
}

// --- Draw and StretchDraw -----------------------------------------------------------------

// A picture whose every pixel has its own colour, so any wrong sample shows.
std::shared_ptr<TGraphic> Gradient(int w, int h) {
    auto g = TGraphic::NewBitmap(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) g->Bitmap()->Canvas()->Pixels(x, y) = RGB(x * 7 + 1, y * 2, 99);
    return g;
}

// Nearest neighbour by the destination pixel's centre, in floating point.
TColor ReferenceSample(const TGraphic& g, TRect r, int x, int y) {
    // Converted before subtracting, because the sides of the largest rectangles do not fit in an
    // int.
    const long double w = (long double)r.Right - r.Left, h = (long double)r.Bottom - r.Top;
    const long double fx = (x - (long double)r.Left + 0.5L) * g.Width() / w;
    const long double fy = (y - (long double)r.Top + 0.5L) * g.Height() / h;
    return ColorFromPixel(g.Pixels().pixel(int(std::floor(fx)), int(std::floor(fy))));
}

using StretchDrawTest = CanvasFixture;

TEST_F(StretchDrawTest, CoversExactlyTheRectangleWithRightAndBottomExcluded) {
    struct Case {
        const char* name;
        TRect rect;
        PointSet expected;
    };
    // The picture is 17 by 114, so Rect(10, 10, 27, 124) is its natural size; the others stretch,
    // shrink or cut it. Empty, reversed and wholly outside rectangles must draw nothing.
    const Case cases[] = {
        {"cursor strip", Rect(435, 50, 465, 394), Box(435, 50, 464, 393)},
        {"natural size", Rect(10, 10, 27, 124), Box(10, 10, 26, 123)},
        {"shrunk", Rect(600, 5, 605, 25), Box(600, 5, 604, 24)},
        {"overhanging", Rect(930, 430, 1000, 500), Box(930, 430, 944, 444)},
        {"zero width", Rect(10, 10, 10, 100), {}},
        {"negative", Rect(100, 100, 50, 50), {}},
        {"outside", Rect(-100, -100, 0, 0), {}},
    };
    auto g = Gradient(17, 114);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Make(945, 445);
        canvas_->StretchDraw(c.rect, *g);
        EXPECT_EQ(Touched(), c.expected);
        // Checks the sampled colours over the visible part alone. An empty expectation skips the
        // loop, so ReferenceSample() never divides by a zero width.
        for (const auto& [x, y] : c.expected)
            ASSERT_EQ(canvas_->Pixel(x, y), ReferenceSample(*g, c.rect, x, y)) << x << "," << y;
    }
}

// Rectangles far larger than the raster and mostly outside it: the visible part shows the
// samples a direct computation gives, with no overflow even at the limits of int.
TEST_F(StretchDrawTest, HugeRectanglesShowTheRightVisiblePixels) {
    // Each rectangle overlaps the raster, so there is always something to compare. The last is 20
    // wide but about two thousand million high: columns 0 to 12 stay visible, and each row of the
    // raster falls on a tiny fraction of one source row.
    const TRect rects[] = {
        Rect(-1000, -20000, 2400, 2800),        Rect(-2440, -22367, 960, 433),
        Rect(500, -15000, 3900, 7800),          Rect(INT_MIN, INT_MIN, INT_MAX, INT_MAX),
        Rect(-7, INT_MIN / 2, 13, INT_MAX / 2),
    };
    auto g = Gradient(17, 114);
    for (const TRect& r : rects) {
        SCOPED_TRACE(::testing::Message()
                     << r.Left << "," << r.Top << "," << r.Right << "," << r.Bottom);
        Make(960, 433);
        canvas_->StretchDraw(r, *g);
        const int x0 = std::max(r.Left, 0), y0 = std::max(r.Top, 0);
        const int x1 = std::min(r.Right, 960), y1 = std::min(r.Bottom, 433);
        // The limits above are excluded ones and Box() includes its corners, hence the -1.
        EXPECT_EQ(Touched(), Box(x0, y0, x1 - 1, y1 - 1));
        // Covering every pixel is checked by the line above; the colours are sampled in steps of 5
        // and 7 to keep the test quick.
        for (int y = y0; y < y1; y += 7)
            for (int x = x0; x < x1; x += 5)
                ASSERT_EQ(canvas_->Pixel(x, y), ReferenceSample(*g, r, x, y)) << x << "," << y;
    }
}

TEST_F(StretchDrawTest, DrawCopiesAtNaturalSizeAndKeepsThePenPosition) {
    // The picture is 13 by 9. At (-17, 0) its last column falls on -5, so nothing shows; at (50,
    // 30) ten of its columns and all its rows do. At INT_MAX the right and bottom edges would
    // overflow int.
    const Point places[] = {{5, 6}, {-3, -2}, {50, 30}, {-17, 0}, {INT_MAX, INT_MAX}};
    auto g = Gradient(13, 9);
    for (const Point& at : places) {
        SCOPED_TRACE(::testing::Message() << at.first << "," << at.second);
        Make(60, 40);
        canvas_->MoveTo(4, 4);
        canvas_->Draw(at.first, at.second, *g);
        PointSet expected;
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 13; ++x) {
                // Added in 64 bits so that the expectation itself does not overflow at INT_MAX.
                const long long dx = (long long)at.first + x, dy = (long long)at.second + y;
                if (dx < 0 || dy < 0 || dx >= 60 || dy >= 40) continue;
                expected.push_back({int(dx), int(dy)});
                ASSERT_EQ(canvas_->Pixel(int(dx), int(dy)), g->Bitmap()->Canvas()->Pixel(x, y));
            }
        // Collected row by row, so it needs sorting before it can be compared with Touched().
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(Touched(), expected);
        EXPECT_EQ(canvas_->PenPos(), QPoint(4, 4));
    }
}

// --- Transparent copies of bitmaps --------------------------------------------------------

// A 6 x 3 bitmap: black bottom-left corner, black, grey and red pixels elsewhere.
class BitmapTransparencyTest : public CanvasFixture {
protected:
    void SetUp() override {
        Make(20, 10);
        picture_ = TGraphic::NewBitmap(6, 3);
        TCanvas* c = picture_->Bitmap()->Canvas();
        // Colours repeat along the diagonals, so all three appear in each row. The bottom-left
        // pixel would come out red, as (0 + 2) % 3 is 2, and is therefore set to black separately.
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 6; ++x) c->Pixels(x, y) = kColours[(x + y) % 3];
        c->Pixels(0, 2) = clBlack;
        picture_->Transparent = true;
    }
    static constexpr TColor kGrey = RGB(120, 120, 120);
    static constexpr TColor kColours[3] = {clBlack, kGrey, clRed};
    std::shared_ptr<TGraphic> picture_;
};

// The colour left out is read from the bottom-left pixel at the time of drawing. The picture is
// shared by the cases, and only its corner and its flag change between them.
TEST_F(BitmapTransparencyTest, BottomLeftColourIsLeftOutAsItIsAtEachDraw) {
    struct Case {
        const char* name;
        TColor corner;
        bool transparent;
        std::optional<TColor> leftOut;
    };
    const Case cases[] = {
        {"black corner", clBlack, true, clBlack},
        {"grey corner", kGrey, true, kGrey},
        {"red corner", clRed, true, clRed},
        {"not transparent", clBlack, false, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Make(20, 10);
        picture_->Bitmap()->Canvas()->Pixels(0, 2) = c.corner;
        picture_->Transparent = c.transparent;
        // Checked for the opaque case as well: the colour is still reported there, it is just not
        // left out.
        EXPECT_EQ(picture_->TransparentColor(), c.corner);
        canvas_->Draw(2, 3, *picture_);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 6; ++x) {
                const TColor src = picture_->Bitmap()->Canvas()->Pixel(x, y);
                const TColor expected = (c.leftOut && src == *c.leftOut) ? kBackground : src;
                ASSERT_EQ(canvas_->Pixel(2 + x, 3 + y), expected) << x << "," << y;
            }
    }
}

// The renderer's sequence: draw, recolour the corner, draw again over the same place.
TEST_F(BitmapTransparencyTest, ChangingTheCornerBetweenDrawsChangesWhatIsLeftOut) {
    // At twice the size each source pixel covers a block of 2 by 2, so the sample for (x, y) is
    // the source pixel (x / 2, y / 2).
    canvas_->StretchDraw(Rect(0, 0, 12, 6), *picture_);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 12; ++x) {
            const TColor src = picture_->Bitmap()->Canvas()->Pixel(x / 2, y / 2);
            ASSERT_EQ(canvas_->Pixel(x, y), src == clBlack ? kBackground : src);
        }
    picture_->Bitmap()->Canvas()->Pixels(0, 2) = kGrey;
    // Clears the raster, so that pixels of the first draw cannot pass for pixels of the second.
    canvas_->Brush.Color = kBackground;
    canvas_->FillRect(canvas_->ClipRect());
    canvas_->StretchDraw(Rect(0, 0, 12, 6), *picture_);
    int black = 0;
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 12; ++x) {
            const TColor src = picture_->Bitmap()->Canvas()->Pixel(x / 2, y / 2);
            ASSERT_EQ(canvas_->Pixel(x, y), src == kGrey ? kBackground : src);
            black += canvas_->Pixel(x, y) == clBlack;
        }
    // Black was the colour left out in the first draw. It has to appear now, which it would not if
    // the old corner colour had been kept.
    EXPECT_GT(black, 0);
}

// Drawing only some parts of a picture: where the rest of the picture holds nothing but its
// transparent colour, the raster ends as Draw leaves it, also with parts that overlap, reach
// beyond the picture or are cut by the raster's edges; an opaque picture shows exactly its parts.
TEST_F(CanvasFixture, DrawPartsOfAPictureLeavesWhatDrawLeaves) {
    // The first two overlap at row 2, columns 2 and 3. The next two reach beyond the picture of 14
    // by 9, and the last has no width.
    const std::vector<TRect> parts = {Rect(1, 1, 4, 3), Rect(2, 2, 6, 5), Rect(10, -3, 20, 4),
                                      Rect(-5, 6, 2, 30), Rect(8, 7, 8, 9)};
    auto inParts = [&](int x, int y) {
        return std::any_of(parts.begin(), parts.end(), [&](const TRect& r) {
            return x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom;
        });
    };
    // Black everywhere but in the parts, where every third pixel and the bottom-left corner (the
    // transparent colour) are black as well.
    auto picture = TGraphic::NewBitmap(14, 9);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 14; ++x)
            picture->Bitmap()->Canvas()->Pixels(x, y) =
                inParts(x, y) && (x + y) % 3 != 1 ? RGB(x * 17, y * 25, 200) : clBlack;
    // This corner lies inside the fourth part and (0 + 8) % 3 is 2, so the loop gave it a colour.
    // It must be black for black to be the transparent colour.
    picture->Bitmap()->Canvas()->Pixels(0, 8) = clBlack;
    ASSERT_EQ(picture->TransparentColor(), clBlack);
    const Point places[] = {{3, 2}, {-5, -4}, {52, 35}, {-13, 38}, {INT_MIN, 0}, {INT_MAX, 5}};
    for (const bool transparent : {true, false}) {
        picture->Transparent = transparent;
        for (const Point& at : places) {
            SCOPED_TRACE(::testing::Message() << (transparent ? "transparent" : "opaque") << " at "
                                              << at.first << "," << at.second);
            QImage expected;
            // Draw() itself can serve as the reference here, since everything outside the parts is
            // black and is left out. For an opaque picture Draw() would paint that black as well,
            // so the expected image is built pixel by pixel from the parts.
            if (transparent) {
                Make(60, 40);
                canvas_->Draw(at.first, at.second, *picture);
                expected = raster_.copy();
            } else {
                Make(60, 40);
                expected = raster_.copy();
                for (int y = 0; y < 9; ++y)
                    for (int x = 0; x < 14; ++x) {
                        // Widened for the places at INT_MIN and INT_MAX, where adding the offset
                        // in int could overflow.
                        const long long px = (long long)at.first + x, py = (long long)at.second + y;
                        if (inParts(x, y) && px >= 0 && py >= 0 && px < 60 && py < 40)
                            expected.setPixel(int(px), int(py), picture->Pixels().pixel(x, y));
                    }
            }
            Make(60, 40);
            canvas_->MoveTo(4, 4);
            canvas_->DrawParts(at.first, at.second, *picture, parts);
            for (int y = 0; y < 40; ++y)
                for (int x = 0; x < 60; ++x)
                    ASSERT_EQ(raster_.pixel(x, y), expected.pixel(x, y)) << x << "," << y;
            // One report for all the parts together, also at the places where nothing reaches the
            // raster.
            EXPECT_EQ(changes_, 1);
            EXPECT_EQ(canvas_->PenPos(), QPoint(4, 4));
        }
    }
}

// --- TBitmap ------------------------------------------------------------------------------

TEST(BitmapTest, NewBitmapIsWhiteAndCopiesAreIndependent) {
    // Writes to the copy and to the original after copying must not show in each other, so both
    // directions are tried. This would catch two bitmaps that share pixels, or a copied canvas
    // that still draws on the first image.
    TBitmap a(5, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x) ASSERT_EQ(a.Canvas()->Pixel(x, y), clWhite);
    a.Canvas()->Pixels(1, 1) = clRed;
    TBitmap b(a);
    EXPECT_EQ(b.Canvas()->Pixel(1, 1), clRed);
    b.Canvas()->Pixels(1, 1) = clGreen;
    a.Canvas()->Pixels(2, 2) = clBlue;
    EXPECT_EQ(a.Canvas()->Pixel(1, 1), clRed);
    EXPECT_EQ(b.Canvas()->Pixel(2, 2), clWhite);
    EXPECT_EQ(a.Image().pixel(1, 1), PixelFromColor(clRed));
}

TEST(BitmapTest, ChangesThroughTheCanvasReachTheOwner) {
    TBitmap a(5, 4);
    int calls = 0;
    // The owner hears of drawing done through the bitmap's canvas, once for each of the three
    // calls below.
    a.SetOnChange([&] { ++calls; });
    a.Canvas()->FillRect(Rect(0, 0, 2, 2));
    a.Canvas()->LineTo(4, 3);
    a.Canvas()->Pixels(0, 0) = clRed;
    EXPECT_EQ(calls, 3);
    TBitmap b(a);  // the copy's changes are its own holder's business
    b.Canvas()->Pixels(0, 0) = clBlue;
    EXPECT_EQ(calls, 3);
}

TEST(BitmapTest, ImageOfAnotherFormatIsHeldAsExactRgb32) {
    // Three bytes a pixel, a different layout from the one the canvas works on, so the constructor
    // has to convert. The single pixel with three different parts would show a change in channel
    // order or a rounding.
    QImage rgb888(3, 2, QImage::Format_RGB888);
    rgb888.fill(QColor(120, 120, 120));
    rgb888.setPixelColor(2, 1, QColor(1, 2, 3));
    TBitmap b(rgb888);
    EXPECT_EQ(b.Image().format(), QImage::Format_RGB32);
    EXPECT_EQ(b.Canvas()->Pixel(0, 0), RGB(120, 120, 120));
    EXPECT_EQ(b.Canvas()->Pixel(2, 1), RGB(1, 2, 3));
}

// --- Damage and CopyRects ------------------------------------------------------------------

// Every write lands inside the damage collected for it, so copying the damaged rectangles back
// from the untouched raster undoes the drawing exactly, also where it was clipped.
TEST_F(CanvasFixture, DamageCoversEveryWriteAndCopyingItBackUndoesIt) {
    struct Case {
        const char* what;
        std::function<void(TCanvas&)> draw;
    } cases[] = {
        {"fill, partly outside", [](TCanvas& c) { c.FillRect(Rect(-5, 30, 20, 90)); }},
        {"thin slanted lines, clipped",
         [](TCanvas& c) {
             // Both lines enter and leave through the edges, so the damage has to follow the
             // visible steps and not the given ends.
             c.MoveTo(-30, 3);
             c.LineTo(90, 37);
             c.LineTo(7, -20);
         }},
        {"dashed line",
         [](TCanvas& c) {
             c.Pen.Style = psDash;
             // Gaps are painted in the brush colour, so they are writes too and must be covered
             // like the dashes.
             c.Brush.Color = RGB(0, 200, 0);
             c.MoveTo(0, 39);
             c.LineTo(59, 0);
         }},
        {"wide bands, even and odd, axis and slanted",
         [](TCanvas& c) {
             for (int w : {2, 3, 6, 7}) {
                 c.Pen.SetWidth(w);
                 c.MoveTo(5 * w, 2);
                 c.LineTo(5 * w, 30);
                 c.LineTo(59 - w, 38);
                 c.LineTo(0, 20 - w);
             }
         }},
        {"pixels, one outside",
         [](TCanvas& c) {
             c.Pixels(0, 0) = clRed;
             c.Pixels(59, 39) = clRed;
             c.Pixels(60, 5) = clRed;
         }},
        {"pixels in one call, some outside",
         [](TCanvas& c) {
             std::vector<QPoint> points;
             // A curve that moves right as it goes down: at y = 34 it is in column 59, at y = 35
             // in column 60, so it leaves through the right edge before the raster's last row. The
             // first three points lie above the top.
             for (int y = -3; y < 45; ++y) points.push_back({40 + y * y / 60, y});
             points.push_back({60, 5});
             c.SetPixels(points, clRed);
         }},
        {"parts of a picture",
         [](TCanvas& c) {
             auto g = TGraphic::NewBitmap(9, 50);
             g->Bitmap()->Canvas()->Brush.Color = clRed;
             g->Bitmap()->Canvas()->FillRect(Rect(0, 0, 9, 50));
             // At (54, -3) the first part is cut by the top edge and the second by the right one.
             // The third begins at raster row 42, below the last row 39, and must add no damage.
             const TRect parts[] = {Rect(0, 0, 2, 7), Rect(3, 20, 9, 22), Rect(-4, 45, 3, 60)};
             c.DrawParts(54, -3, *g, parts);
         }},
        {"italic text with overhang",
         [](TCanvas& c) {
             c.Font.Name = QStringLiteral("Liberation Serif");
             c.Font.Size = 16;
             c.Font.Italic = true;
             c.Font.Color = clRed;
             // Italic letters such as f and j can lean past their advance width, and the text
             // starts left of the raster, so the damage has to fit the drawn pixels in both
             // respects.
             c.TextOut(-3, 8, QStringLiteral("fjy, см"));
         }},
        {"transparent and stretched pictures",
         [](TCanvas& c) {
             auto g = TGraphic::NewBitmap(9, 5);
             g->Bitmap()->Canvas()->Brush.Color = clBlack;
             // A new bitmap is white, so rows 3 and 4 stay white, and white is the corner colour
             // that is left out. Drawn at (55, -2), only source row 2 is both black and on the
             // raster, which leaves five pixels in the top row.
             g->Bitmap()->Canvas()->FillRect(Rect(0, 0, 9, 3));
             g->Transparent = true;
             c.Draw(55, -2, *g);
             c.StretchDraw(Rect(10, 10, 40, 20), *g);
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Make(60, 40);
        // A deep copy taken before drawing; the damaged rectangles are restored from it at the
        // end.
        const QImage before = raster_.copy();
        TDamage damage;
        canvas_->SetDamage(&damage);
        k.draw(*canvas_);
        // Detached before the list is handed to CopyRects(), so that it cannot change while it is
        // being read, and before damage goes out of scope.
        canvas_->SetDamage(nullptr);
        const PointSet touched = Touched();
        // A case that draws nothing would pass all the checks below without testing anything.
        ASSERT_FALSE(touched.empty());
        for (const auto& [x, y] : touched) {
            const bool covered =
                std::any_of(damage.Rects().begin(), damage.Rects().end(), [&](const TRect& r) {
                    return x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom;
                });
            EXPECT_TRUE(covered) << "pixel " << x << "," << y << " written outside the damage";
        }
        for (const TRect& r : damage.Rects()) {
            EXPECT_TRUE(r.Left >= 0 && r.Top >= 0 && r.Right <= 60 && r.Bottom <= 40 &&
                        r.Left < r.Right && r.Top < r.Bottom)
                << "rectangle " << r.Left << "," << r.Top << "-" << r.Right << "," << r.Bottom;
        }
        const int changesBefore = changes_;
        canvas_->CopyRects(before, damage.Rects());
        // The whole list of rectangles counts as one change.
        EXPECT_EQ(changes_, changesBefore + 1);
        EXPECT_TRUE(Touched().empty());
    }
}

// A long slanted rule is damaged along its course, not over its whole bounding box, and a run
// of pixels down a slowly drifting column makes a few rectangles close around it.
TEST_F(CanvasFixture, DamageStaysCloseToWhatWasDrawn) {
    Make(800, 400);
    TDamage damage;
    canvas_->SetDamage(&damage);
    canvas_->MoveTo(0, 0);
    canvas_->LineTo(799, 399);
    long long area = 0;
    for (const TRect& r : damage.Rects()) area += (long long)r.Width() * r.Height();
    // The line sets 799 pixels, while its bounding box is nearly the whole 320000. The limit of
    // 16000 leaves room for rectangles that follow the line in pieces, but not for one box round
    // it.
    EXPECT_LT(area, 800LL * 400 / 20);

    damage.Clear();
    // Column 100 + y / 50 moves one to the right every 50 rows, up to 105. These are 300 separate
    // writes, so without merging the list would hold 300 rectangles; one for each column makes
    // six.
    for (int y = 0; y < 300; ++y) canvas_->Pixels(100 + (y / 50), y) = clRed;
    area = 0;
    for (const TRect& r : damage.Rects()) area += (long long)r.Width() * r.Height();
    EXPECT_LE(damage.Rects().size(), 6u);
    // Twice the number of pixels written, so merging may take in a few neighbours but not grow
    // into one box of six columns by 300 rows.
    EXPECT_LE(area, 2 * 300);
}

}  // namespace
