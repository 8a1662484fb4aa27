// The grating formulas on their own: heights and their read-out texts, offsets of the maxima,
// the fallback test, the envelope and the grating constant's two series of stored values.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "shell/base/convert.h"
#include "spectrolab/model.h"

namespace spectrolab {
namespace {

// The grating constant after `up` clicks up from 1.0 and then `down` clicks down.
double GratingAfter(int up, int down) {
    double d = 1.0;
    for (int i = 0; i < up; ++i) d = GratingStepUp(d);
    for (int i = 0; i < down; ++i) d = GratingStepDown(d);
    return d;
}

TEST(SpectrolabModel, HeightTextsAsThePupilReadsThem) {
    struct Case {
        const char* what;
        int k, lambda;
        double d;
        const char* text;
    } cases[] = {
        {"start", 1, 380, 1.0, "1,90"},
        {"extended precision lifts 2.005 to 2,01", 1, 401, 1.0, "2,01"},
        {"589 nm, d by ten up-clicks", 2, 589, GratingAfter(10, 0), "2,94"},
        {"589 nm, d by twenty up and ten down", 2, 589, GratingAfter(20, 10), "2,95"},
        {"760 nm, d 3.0, spacing", 1, 760, 3.0, "1,27"},
        {"760 nm, d 3.0, order 4 beyond the scale", 4, 760, 3.0, "5,07"},
        {"760 nm, d 3.0, order 8", 8, 760, 3.0, "10,10"},
        {"380 nm, d 3.0, spacing", 1, 380, 3.0, "0,63"},
        {"380 nm, d 3.0, order 7", 7, 380, 3.0, "4,43"},
        {"380 nm, d 3.0, order 8", 8, 380, 3.0, "5,07"},
        {"order 0", 0, 500, 2.0, "0,00"},
        {"order -2, 480 nm, d 1.5", -2, 480, 1.5, "-3,20"},
        {"highest height", 8, 760, 1.0, "30,40"},
        {"lowest height", -8, 760, 1.0, "-30,40"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(HeightText(c.k, c.lambda, c.d), QString::fromLatin1(c.text));
    }
    EXPECT_NE(GratingAfter(10, 0), GratingAfter(20, 10)) << "the two stored forms of 2.0 differ";
}

TEST(SpectrolabModel, OffsetsFollowTheRoundedSpacingNotEachOrdersText) {
    // Start: s = 1.9 gives 76 pixels per order.
    const std::int64_t start[] = {76, 152, 228, 304, 380, 456, 532, 608};
    for (int j = 1; j <= 8; ++j) {
        SCOPED_TRACE(j);
        EXPECT_EQ(MaximumOffset(j, 1.9), start[j - 1]);
    }
    // 760 nm, d 3.0: r(8) = Round(8 * 1.27 * 40) = 406, while T(8) = "10,10" would give 404.
    EXPECT_EQ(MaximumOffset(8, 1.27), 406);
    EXPECT_EQ(ChosenOffset(StrToFloat(HeightText(8, 760, 3.0))), 404);
    EXPECT_EQ(MaximumOffset(4, 1.27), 203);
    // 380 nm, d 3.0: order 8 at 202 is on the scene, order 7's ray ends one row off its bar.
    EXPECT_EQ(MaximumOffset(8, 0.63), 202);
    EXPECT_EQ(MaximumOffset(7, 0.63), 176);
    EXPECT_EQ(ChosenOffset(4.43), 177);
    EXPECT_EQ(ChosenOffset(-3.2), -128);
}

TEST(SpectrolabModel, ScaleAcceptsFiveCentimetresAndNoMore) {
    struct Case {
        const char* text;
        bool beyond;
    } cases[] = {{"5,00", false}, {"5,01", false}, {"5,02", true},  {"-5,01", false},
                 {"-5,02", true}, {"0,00", false}, {"30,40", true}, {"-30,40", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(BeyondScale(ChosenOffset(StrToFloat(QString::fromLatin1(c.text)))), c.beyond);
    }
    // Round's result for values beyond 64 bits; forming |R| of it would overflow.
    EXPECT_TRUE(BeyondScale(std::numeric_limits<std::int64_t>::min()));
    EXPECT_TRUE(BeyondScale(std::numeric_limits<std::int64_t>::max()));
}

TEST(SpectrolabModel, HeightProductIsThe32BitProductWithoutOverflow) {
    // Within the controls' ranges it is the plain product.
    for (int k = -8; k <= 8; ++k) {
        for (int lambda : {380, 589, 760}) {
            SCOPED_TRACE(testing::Message() << k << " " << lambda);
            EXPECT_EQ(HeightProduct(k, lambda), k * lambda * 50);
        }
    }
    // Any integer typed into the read-out: the low 32 bits of the exact product, read as signed.
    const std::int32_t lambdas[] = {std::numeric_limits<std::int32_t>::max(),
                                    std::numeric_limits<std::int32_t>::min(), 42949673, -5368710,
                                    1000000000};
    for (std::int32_t lambda : lambdas) {
        for (int k : {-8, -1, 1, 7, 8}) {
            SCOPED_TRACE(testing::Message() << k << " " << lambda);
            const std::int64_t exact = std::int64_t(k) * lambda * 50;
            const std::uint32_t low = static_cast<std::uint32_t>(exact & 0xFFFFFFFF);
            EXPECT_EQ(static_cast<std::uint32_t>(HeightProduct(k, lambda)), low);
            // The text it gives still reads back (large heights take the scientific form).
            const QString text = HeightText(k, lambda, 1.0);
            EXPECT_NO_THROW(StrToFloat(text)) << text.toStdString();
        }
    }
}

TEST(SpectrolabModel, EnvelopeStartsSoItsMiddleLiesOnRow380) {
    struct Case {
        int lambda, firstRow;
    } cases[] = {{380, 190}, {381, 190}, {383, 188}, {760, 0}, {570, 95}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lambda);
        EXPECT_EQ(EnvelopeFirstRow(c.lambda), c.firstRow);
        // Full width (column 80) at both ends, column 0 in the middle, within the strip.
        EXPECT_EQ(EnvelopeColumn(0, c.lambda), 80);
        EXPECT_EQ(EnvelopeColumn(c.lambda, c.lambda), 80);
        EXPECT_EQ(EnvelopeColumn(c.lambda / 2, c.lambda), 0);
        for (int i = 0; i <= c.lambda; ++i) {
            const int x = EnvelopeColumn(i, c.lambda);
            ASSERT_GE(x, 0) << i;
            ASSERT_LE(x, 80) << i;
            ASSERT_EQ(x, EnvelopeColumn(c.lambda - i, c.lambda)) << "symmetric at " << i;
        }
    }
}

TEST(SpectrolabModel, KeptEnvelopeIsTheComputedOneForEveryWavelength) {
    for (int pass = 0; pass < 2; ++pass) {
        for (int lambda = 380; lambda <= 760; ++lambda) {
            SCOPED_TRACE(lambda);
            const std::vector<std::uint8_t>& kept = EnvelopeColumns(lambda);
            ASSERT_EQ(int(kept.size()), lambda + 1);
            for (int i = 0; i <= lambda; i += 7) ASSERT_EQ(kept[i], EnvelopeColumn(i, lambda)) << i;
            ASSERT_EQ(kept[lambda], 80);
        }
    }
}

TEST(SpectrolabModel, SpinClicksKeepTwoSeriesOfStoredValues) {
    // Up from 1.0: the values of repeated addition; the twentieth lies above 3.0 and is clamped.
    struct Case {
        int up, down;
        double stored;
        const char* text;
        int dash;
    } cases[] = {
        {1, 0, 1.1, "1,1", 11},
        {2, 0, 1.2000000000000002, "1,2", 12},
        {3, 0, 1.3000000000000003, "1,3", 13},
        {10, 0, 2.000000000000001, "2", 20},
        {11, 0, 2.100000000000001, "2,1", 21},
        {19, 0, 2.9000000000000017, "2,9", 29},
        {20, 0, 3.0, "3", 30},
        {25, 0, 3.0, "3", 30},
        {20, 1, 2.9, "2,9", 29},
        {20, 2, 2.8, "2,8", 28},
        {20, 3, 2.6999999999999997, "2,7", 27},
        {20, 10, 1.9999999999999991, "2", 20},
        {20, 19, 1.0999999999999983, "1,1", 11},
        {20, 20, 1.0, "1", 10},
        {0, 1, 1.0, "1", 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.up << " up, " << c.down << " down");
        const double d = GratingAfter(c.up, c.down);
        EXPECT_EQ(d, c.stored);
        EXPECT_EQ(FloatToStr(d), QString::fromLatin1(c.text));
        EXPECT_EQ(DashLength(d), c.dash);
    }
    // After the clamp at 1.0 the values are those of addition again.
    double d = GratingAfter(20, 25);
    for (int i = 0; i < 10; ++i) d = GratingStepUp(d);
    EXPECT_EQ(d, 2.000000000000001);
}

}  // namespace
}  // namespace spectrolab
