// The lens stand's formulas in whole pixels: image case and geometry, ray slopes, half-widths
// and the texts of the answers and of the distance read-out.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "focuslab/lensmodel.h"

namespace focuslab {
namespace {

// Ties two lookups together: LensByNumber goes by the lens number, LensHalfForFocus by the focal
// length in centimetres, and for each lens both must give the same half-size. A change to one row
// has to keep both in step.
TEST(LensTable, NumbersOneToThreeSelectTheirRowAndNothingElseDoes) {
    struct Case {
        std::int32_t number;
        std::int32_t focus_cm, focus_px, lens_half;
    };
    const Case rows[] = {{1, 3, 120, 15}, {2, 4, 160, 12}, {3, 5, 200, 9}};
    for (const Case& c : rows) {
        SCOPED_TRACE(c.number);
        const Lens* lens = LensByNumber(c.number);
        ASSERT_NE(lens, nullptr);
        EXPECT_EQ(lens->focus_cm, c.focus_cm);
        EXPECT_EQ(lens->focus_px, c.focus_px);
        // The pixel focus must stay the centimetre focus times kPxPerCm: 3 cm and 120 px make the
        // scale 40 px per cm.
        EXPECT_EQ(lens->focus_px, kPxPerCm * lens->focus_cm);
        EXPECT_EQ(lens->lens_half, c.lens_half);
        EXPECT_EQ(LensHalfForFocus(c.focus_cm), c.lens_half);
    }
    // 0 and 4 are the neighbours just outside the valid range. A lookup that indexes without
    // checking both ends would fail here, and the extremes catch arithmetic on the number that
    // overflows.
    for (std::int32_t n : {0, 4, -1, -3, 31, std::numeric_limits<std::int32_t>::max(),
                           std::numeric_limits<std::int32_t>::min()}) {
        SCOPED_TRACE(n);
        EXPECT_EQ(LensByNumber(n), nullptr);
    }
    // Before any lens was selected the focal length is 0: no lens picture to draw.
    EXPECT_EQ(LensHalfForFocus(0), 0);
}

TEST(ImageCase, FollowsTheSideOfTheFocus) {
    struct Case {
        std::int32_t obj_dist, focus_px;
        ImageCase expected;
    };
    // Each lens is tried exactly at its focus and one pixel to either side. Only equality gives
    // None, so a tolerance around the focus would break the 121 and 119 rows.
    const Case cases[] = {
        {400, 120, ImageCase::Real},    {121, 120, ImageCase::Real},
        {120, 120, ImageCase::None},    {119, 120, ImageCase::Virtual},
        {40, 120, ImageCase::Virtual},  {160, 160, ImageCase::None},
        {200, 200, ImageCase::None},    {201, 200, ImageCase::Real},
        {199, 200, ImageCase::Virtual}, {40, 200, ImageCase::Virtual},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "d " << c.obj_dist << ", F " << c.focus_px);
        EXPECT_EQ(ImageCaseOf(c.obj_dist, c.focus_px), c.expected);
    }
}

// Worked values, the near-focus extremes and every half that must go to the even neighbour.
TEST(ImageGeometry, WorkedValuesExtremesAndHalvesToEven) {
    struct Case {
        const char* what;
        std::int32_t obj_dist, focus_px;
        std::int32_t img_height, img_width, img_dist;
    };
    // The magnification is focus_px / |obj_dist - focus_px|, applied to a height of 114 and to the
    // object distance. For 280 and 120 it is 120 / 160 = 0.75, so the height is 85.5, which goes
    // to 86, and the distance is 210. Virtual images give positive distances too: 80 and 120 give
    // 3 and 240. No row has the two equal, since the divisor would then be zero.
    const Case cases[] = {
        {"start: 48.86, 7.31, 171.43", 400, 120, 49, 7, 171},
        {"lens 1 at 2F", 240, 120, 114, 17, 240},
        {"lens 2 at 2F", 320, 160, 114, 17, 320},
        {"lens 3 at 2F", 400, 200, 114, 17, 400},
        {"lens 1 at 8 cm", 320, 120, 68, 10, 192},
        {"lens 1 virtual at 2 cm", 80, 120, 342, 51, 240},
        {"lens 1 virtual at 1 cm", 40, 120, 171, 26, 60},
        {"lens 3 virtual at 1 cm", 40, 200, 142, 21, 50},
        {"lens 1 just beyond the focus", 121, 120, 13680, 2040, 14520},
        {"lens 1 just inside the focus", 119, 120, 13680, 2040, 14280},
        {"lens 3 just beyond the focus", 201, 200, 22800, 3400, 40200},
        {"lens 3 just inside the focus", 199, 200, 22800, 3400, 39800},
        {"height 85.5 -> 86", 280, 120, 86, 13, 210},
        {"height 142.5 -> 142", 216, 120, 142, 21, 270},
        {"distance 232.5 -> 232", 248, 120, 107, 16, 232},
        {"distance 112.5 -> 112", 72, 200, 178, 27, 112},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ImageGeometry g = ImageGeometryOf(c.obj_dist, c.focus_px);
        EXPECT_EQ(g.img_height, c.img_height);
        EXPECT_EQ(g.img_width, c.img_width);
        EXPECT_EQ(g.img_dist, c.img_dist);
    }
}

TEST(RayRise, QuotientFirstThenTimesThousandHalvesToEven) {
    struct Case {
        std::int32_t x, rise;
    };
    // The rise is 100 / x * 1000 in whole numbers: 100 / 120 gives 833.33, hence 833. At 64 the
    // exact 1562.5 goes down to the even 1562, where rounding half up would give 1563.
    const Case cases[] = {
        {120, 833}, {160, 625}, {200, 500},  // the three focal lengths
        {40, 2500}, {400, 250},              // the ends of the slider
        {64, 1562}, {320, 312},              // the only halves: 1562.5 and 312.5
        {80, 1250}, {119, 840}, {121, 826},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(RayRise(c.x), c.rise);
    }
}

TEST(HalfOf, OddWidthsRoundToTheEvenNeighbour) {
    struct Case {
        std::int32_t width, half;
    };
    // Halves go both ways: 7 gives 3.5 and then 4, while 9 gives 4.5 and also 4. Plain integer
    // division would fail on 7, and rounding half up would fail on 9 and 1.
    const Case cases[] = {{7, 4},  {9, 4},       {51, 26}, {21, 10}, {17, 8},
                          {10, 5}, {3400, 1700}, {1, 0},   {3, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        EXPECT_EQ(HalfOf(c.width), c.half);
    }
}

TEST(AnswerTexts, DependOnTheLensAlone) {
    struct Case {
        std::int32_t focus_cm;
        const char* focal;
        const char* power;
    };
    // The power is 100 divided by the focus in centimetres, so 3 gives 33,33. The text has a
    // decimal comma and keeps trailing zeros, as in 25,00.
    const Case cases[] = {{3, "3", "33,33"}, {4, "4", "25,00"}, {5, "5", "20,00"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.focus_cm);
        EXPECT_EQ(FocalLengthText(c.focus_cm), QString::fromUtf8(c.focal));
        EXPECT_EQ(OpticalPowerText(c.focus_cm), QString::fromUtf8(c.power));
    }
}

TEST(DistanceText, TwoDecimalsOddPixelsRoundedHalfAwayFromZero) {
    struct Case {
        std::int32_t obj_dist;
        const char* text;
    };
    // One pixel is 0.025 cm, so odd distances end in a 5 at the third decimal. 349 / 40 = 8.725
    // must read 8,73 and 41 / 40 = 1.025 must read 1,03; rounding halves to even would give 8,72
    // and 1,02. The 399 row reads 9,98 under either rule, so it can't tell them apart.
    const Case cases[] = {
        {400, "10,00"}, {320, "8,00"}, {362, "9,05"}, {300, "7,50"}, {40, "1,00"},
        {399, "9,98"},  {349, "8,73"}, {41, "1,03"},  {120, "3,00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.obj_dist);
        EXPECT_EQ(DistanceText(c.obj_dist), QString::fromUtf8(c.text));
    }
}

}  // namespace
}  // namespace focuslab
