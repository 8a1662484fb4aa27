// The diffraction scene as the pupil sets it up: pixels of the scene raster and the envelope
// strip, the read-outs of y and k, the click targets and the angle marks.
#include <gtest/gtest.h>

#include <QTest>
#include <cstdlib>
#include <set>
#include <vector>

#include "shell/base/convert.h"
#include "stand_fixture.h"
#include "test_support.h"

namespace spectrolab {
namespace {

using SpectrolabScene = SpectrolabStandTest;

struct Bounds {
    int left, top, width, height;
};
Bounds BoundsOf(const TImage* image) {
    return {image->Left(), image->Top(), image->Width(), image->Height()};
}
bool operator==(const Bounds& a, const Bounds& b) {
    return a.left == b.left && a.top == b.top && a.width == b.width && a.height == b.height;
}
std::ostream& operator<<(std::ostream& os, const Bounds& b) {
    return os << b.left << "," << b.top << " " << b.width << "x" << b.height;
}

TEST_F(SpectrolabScene, StartShowsOrderOneAtThreeHundredEightyNanometres) {
    EXPECT_EQ(form->Ed_ym->Text(), "1,90");
    EXPECT_EQ(form->Ed_k->Text(), "1");
    const std::int32_t widths[9] = {80, 52, 8, 8, 8, 8, 8, 8, 8};
    for (int j = 0; j <= 8; ++j) EXPECT_EQ(form->max_width[j], widths[j]) << "order " << j;

    // Each bar reaches from the screen side (848) to the envelope; rows 147/299 and 71/375.
    // The light has the spectrum's colour under the cursor's needle: column 3, row 8.
    const TColor light = SpectrumAt(3);
    ASSERT_NE(light, SpectrumAt(2));
    ASSERT_NE(light, SpectrumAt(4));
    struct Bar {
        int row, width;
    } bars[] = {{223, 80}, {147, 52}, {299, 52}, {71, 8}, {375, 8}};
    for (const auto& b : bars) {
        SCOPED_TRACE(testing::Message() << "bar on row " << b.row);
        EXPECT_EQ(ScenePixel(848 - b.width, b.row), light);
        EXPECT_EQ(ScenePixel(848 - b.width / 2, b.row), light);
        EXPECT_EQ(ScenePixel(848 - b.width / 2, b.row - 1), light) << "3 pixels thick";
        EXPECT_EQ(ScenePixel(848 - b.width / 2, b.row + 1), light) << "3 pixels thick";
        EXPECT_NE(ScenePixel(848 - b.width - 3, b.row), light);
    }
    // No other bar: column 845 carries the light only in the bands of those five bars.
    const std::set<int> bandRows = {70,  71,  72,  146, 147, 148, 222, 223,
                                    224, 298, 299, 300, 374, 375, 376};
    for (int y = 0; y < 445; ++y) {
        if (bandRows.count(y)) continue;
        EXPECT_NE(ScenePixel(845, y), light) << "row " << y;
    }

    // The ray from the lens's edge on the axis to the screen side of the bar of order 1.
    EXPECT_EQ(ScenePixel(847, 147), kRayGrey);
    EXPECT_EQ(ScenePixel(486, 185), kRayGrey);
    EXPECT_TRUE(form->Img_ugu->Visible());
    EXPECT_FALSE(form->Img_ugd->Visible());
    EXPECT_EQ(form->Img_f->Top(), 185);

    struct Place {
        int k;
        Bounds bounds;
    } places[] = {
        {0, {784, 233, 80, 10}}, {1, {812, 157, 52, 10}}, {-1, {812, 309, 52, 10}},
        {2, {856, 81, 8, 10}},   {-2, {856, 385, 8, 10}}, {3, {856, 5, 8, 10}},
        {4, {856, -71, 8, 10}},  {5, {856, -147, 8, 10}}, {6, {856, -223, 8, 10}},
        {7, {856, -299, 8, 10}}, {8, {856, -375, 8, 10}}, {-3, {856, 461, 8, 10}},
        {-4, {856, 537, 8, 10}}, {-5, {856, 613, 8, 10}}, {-6, {856, 689, 8, 10}},
        {-7, {856, 765, 8, 10}}, {-8, {856, 841, 8, 10}},
    };
    for (const auto& t : places) EXPECT_EQ(BoundsOf(Target(t.k)), t.bounds) << "order " << t.k;
}

TEST_F(SpectrolabScene, FixedPartsStandWhereTheyBelong) {
    struct Pixel {
        const char* what;
        int x, y;
        TColor colour;
    } pixels[] = {
        {"axis", 400, 223, clWhite},
        {"screen top", 850, 13, clWhite},
        {"screen bottom", 850, 439, clWhite},
        {"below the screen", 850, 440, clBlack},
        {"long tick at +5 cm", 865, 23, clWhite},
        {"after the long tick", 866, 23, clBlack},
        {"short tick", 857, 43, clWhite},
        {"after the short tick", 858, 43, clBlack},
        {"long tick at -5 cm", 865, 423, clWhite},
        {"dimension line", 500, 433, clWhite},
        {"extension line", 111, 440, clWhite},
        {"below the extension line", 111, 441, clBlack},
        {"ground", 300, 300, clBlack},
    };
    for (const auto& p : pixels) {
        SCOPED_TRACE(p.what);
        EXPECT_EQ(ScenePixel(p.x, p.y), p.colour);
    }
    // The lens is copied at natural size, dark background included, except where the extension
    // line crosses its bottom row.
    const QImage& lens = form->Img_lin->Picture()->Pixels();
    ASSERT_EQ(lens.size(), QSize(27, 323));
    for (int y = 0; y < lens.height(); ++y) {
        for (int x = 0; x < lens.width(); ++x) {
            if (x == 13 && y == 322) continue;
            ASSERT_EQ(ScenePixel(98 + x, 59 + y), ColorFromPixel(lens.pixel(x, y)))
                << x << "," << y;
        }
    }
    // The scale's numbers are unsmoothed white glyphs on black cells.
    int white = 0;
    for (int y = 213; y < 232; ++y) {
        for (int x = 870; x < 885; ++x) {
            const TColor c = ScenePixel(x, y);
            ASSERT_TRUE(c == clWhite || c == clBlack) << x << "," << y;
            white += c == clWhite;
        }
    }
    EXPECT_GT(white, 0) << "the \"0\" beside the axis tick";
}

TEST_F(SpectrolabScene, EnvelopeStripStartsOnItsFirstRow) {
    // The first and last strip rows where the curve leaves column 80; above and below them
    // each row holds only the column-80 sample, and every row holds at least one.
    struct Case {
        int nm, firstBent, lastBent;
    } cases[] = {{380, 200, 560}, {381, 200, 561}, {383, 198, 561}, {760, 20, 740}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nm);
        SetWavelength(c.nm);
        ASSERT_EQ(form->wave_shift, c.nm - 380);
        int first = -1, last = -1;
        for (int n = 0; n < 760; ++n) {
            int grey = 0;
            for (int x = 0; x <= 80; ++x) {
                if (StripPixel(x, n) != kEnvelopeGrey) continue;
                ++grey;
                if (x < 80) {
                    if (first < 0) first = n;
                    last = n;
                }
            }
            ASSERT_GE(grey, 1) << "strip row " << n;
        }
        EXPECT_EQ(first, c.firstBent);
        EXPECT_EQ(last, c.lastBent);
        EXPECT_EQ(StripPixel(0, 759), clBlack) << "the strip's transparent colour";
    }
}

TEST_F(SpectrolabScene, EnvelopeIsCopiedOntoTheSceneWithoutItsGround) {
    // 380 nm: strip rows 190..570 carry the curve, scene rows 35..415; above it only the
    // column-80 line shows, in scene column 847, and the label "y, см" leaves no grey.
    for (int y = 0; y < 35; ++y) {
        EXPECT_EQ(ScenePixel(847, y), kEnvelopeGrey) << "row " << y;
        for (int x = 768; x < 847; ++x) ASSERT_NE(ScenePixel(x, y), kEnvelopeGrey) << x << "," << y;
    }
    // Where the curve is widest the strip's column 0 lands on scene column 767.
    bool reachesLeft = false;
    for (int y = 220; y <= 230; ++y) reachesLeft |= ScenePixel(767, y) == kEnvelopeGrey;
    EXPECT_TRUE(reachesLeft);
}

// Runs of `colour` down one column of the scene: first and last row of each.
std::vector<std::pair<int, int>> RunsDown(TCanvas* scene, int x, TColor colour) {
    std::vector<std::pair<int, int>> runs;
    for (int y = 0; y < scene->Height(); ++y) {
        if (scene->Pixel(x, y) != colour) continue;
        if (!runs.empty() && runs.back().second == y - 1)
            runs.back().second = y;
        else
            runs.push_back({y, y});
    }
    return runs;
}

TEST_F(SpectrolabScene, GratingSlitsAndIncomingArrowsFollowD) {
    struct Case {
        int upClicks;
        int dash;        // L
        int dashes;      // dashes start at rows 65, 65 + 2L, ...
        int firstArrow;  // arrow rows: firstArrow, firstArrow + 2L, ...
        int arrows;
    } cases[] = {{0, 10, 16, 80, 15}, {1, 11, 15, 81, 14}, {10, 20, 8, 95, 8}, {20, 30, 6, 110, 5}};
    int clicks = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "L = " << c.dash);
        SpinUp(c.upClicks - clicks);
        clicks = c.upClicks;

        const auto dashes = RunsDown(Scene(), 80, kGratingGrey);
        ASSERT_EQ(int(dashes.size()), c.dashes);
        for (int i = 0; i < c.dashes; ++i) {
            const int top = 65 + 2 * c.dash * i;
            EXPECT_LE(dashes[i].first, top) << "dash " << i;
            EXPECT_GE(dashes[i].second, top + c.dash) << "dash " << i;
            EXPECT_LE(dashes[i].second - dashes[i].first, c.dash + 2) << "dash " << i;
        }
        const auto arrows = RunsDown(Scene(), 60, Light());
        ASSERT_EQ(int(arrows.size()), c.arrows);
        for (int i = 0; i < c.arrows; ++i) {
            const int row = c.firstArrow + 2 * c.dash * i;
            EXPECT_EQ(arrows[i], std::make_pair(row - 1, row + 1)) << "arrow " << i;
        }
    }
}

TEST_F(SpectrolabScene, HeightTextDependsOnHowDWasReached) {
    SetWavelength(589);
    SpinUp(10);
    ClickTarget(2);
    EXPECT_EQ(form->Ed_ym->Text(), "2,94");
    SpinUp(10);
    SpinDown(10);
    EXPECT_EQ(form->Ed_d->Text(), "2");
    EXPECT_EQ(form->Ed_ym->Text(), "2,95");

    SpinDown(10);
    SetWavelength(401);
    ClickTarget(1);
    EXPECT_EQ(form->Ed_ym->Text(), "2,01");
}

TEST_F(SpectrolabScene, OrderBeyondTheScaleFallsBackToOrderOne) {
    SetWavelength(760);
    SpinUp(20);
    // Order 4's bar lies on the scene (row 20) beyond the end of the scale, in the light of
    // the spectrum's last column under the needle.
    EXPECT_EQ(ScenePixel(847, 20), SpectrumAt(383));
    EXPECT_EQ(BoundsOf(Target(4)).top, 30);
    ClickTarget(4);
    EXPECT_EQ(form->order_k, 1);
    EXPECT_EQ(form->Ed_ym->Text(), "1,27");
    EXPECT_EQ(form->Ed_k->Text(), "1");
    EXPECT_EQ(ScenePixel(847, 172), kRayGrey);
    EXPECT_NE(ScenePixel(847, 20), kRayGrey) << "no ray to the refused maximum";
    EXPECT_TRUE(form->Img_ugu->Visible());
}

TEST_F(SpectrolabScene, AtLongestWavelengthAndDOneOnlyFirstOrdersAreAccepted) {
    SetWavelength(760);
    for (int k : {2, 3, 4, 5, 6, 7, 8, -2, -3, -4, -5, -6, -7, -8}) {
        SCOPED_TRACE(k);
        ClickTarget(0);
        ASSERT_EQ(form->order_k, 0);
        ClickTarget(k);
        EXPECT_EQ(form->order_k, 1);
        EXPECT_EQ(form->Ed_ym->Text(), "3,80");
        EXPECT_EQ(form->Ed_k->Text(), "1");
    }
    ClickTarget(-1);
    EXPECT_EQ(form->order_k, -1);
    EXPECT_EQ(form->Ed_ym->Text(), "-3,80");
}

TEST_F(SpectrolabScene, ShortestWavelengthAndDThreePutAllSixteenBarsOnTheScene) {
    SpinUp(20);
    const TColor light = Light();
    const int offsets[] = {25, 50, 76, 101, 126, 151, 176, 202};
    for (int j = 1; j <= 8; ++j) {
        SCOPED_TRACE(j);
        EXPECT_EQ(ScenePixel(848, 223 - offsets[j - 1]), light);
        EXPECT_EQ(ScenePixel(848, 223 + offsets[j - 1]), light);
        EXPECT_GE(form->max_width[j], 1);
    }
    EXPECT_EQ(form->max_width[8], 1);
    EXPECT_NE(ScenePixel(844, 21), light);
    EXPECT_NE(ScenePixel(844, 425), light);

    // Order 7 is accepted; its ray ends one row above its bar (row 46 against 47).
    ClickTarget(7);
    EXPECT_EQ(form->order_k, 7);
    EXPECT_EQ(form->Ed_ym->Text(), "4,43");
    EXPECT_EQ(form->Ed_k->Text(), "7");
    EXPECT_EQ(ScenePixel(847, 46), kRayGrey);
    EXPECT_EQ(ScenePixel(848, 47), light);

    // Order 8 ("5,07") is refused.
    ClickTarget(8);
    EXPECT_EQ(form->order_k, 1);
    EXPECT_EQ(form->Ed_ym->Text(), "0,63");
    EXPECT_EQ(form->Ed_k->Text(), "1");
}

TEST_F(SpectrolabScene, OrderZeroRunsTheRayAlongTheAxis) {
    ClickTarget(0);
    EXPECT_EQ(form->Ed_ym->Text(), "0,00");
    EXPECT_EQ(form->Ed_k->Text(), "0");
    EXPECT_EQ(ScenePixel(400, 223), kRayGrey) << "grey over the white axis";
    EXPECT_EQ(ScenePixel(847, 147), Light()) << "no ray to order 1";
    EXPECT_FALSE(form->Img_ugu->Visible());
    EXPECT_FALSE(form->Img_ugd->Visible());
    EXPECT_EQ(form->Img_f->Top(), 2000);
}

TEST_F(SpectrolabScene, NegativeOrderPutsTheMarksBelowTheAxis) {
    SetWavelength(480);
    SpinUp(5);
    ClickTarget(-2);
    EXPECT_EQ(form->Ed_ym->Text(), "-3,20");
    EXPECT_EQ(form->Ed_k->Text(), "2");
    EXPECT_EQ(ScenePixel(847, 351), kRayGrey);
    EXPECT_FALSE(form->Img_ugu->Visible());
    EXPECT_TRUE(form->Img_ugd->Visible());
    EXPECT_EQ(form->Img_f->Top(), 270);
}

TEST_F(SpectrolabScene, UnreadableWavelengthLeavesAPartialSceneUntilRepaired) {
    ErrorBoxRecorder boxes;
    const QString ym = form->Ed_ym->Text(), k = form->Ed_k->Text();
    std::vector<Bounds> targets;
    for (int j = -8; j <= 8; ++j) targets.push_back(BoundsOf(Target(j)));
    std::vector<std::int32_t> widths(form->max_width, form->max_width + 9);

    Retype(form->Ed_mkm, "abc");
    ClickTarget(2);
    ASSERT_EQ(boxes.texts, QStringList{"'abc' is not a valid integer value."});
    EXPECT_EQ(form->order_k, 2) << "set before the redraw";
    EXPECT_EQ(form->Ed_ym->Text(), ym);
    EXPECT_EQ(form->Ed_k->Text(), k);
    for (int j = -8; j <= 8; ++j) EXPECT_EQ(BoundsOf(Target(j)), targets[j + 8]) << j;
    EXPECT_EQ(std::vector<std::int32_t>(form->max_width, form->max_width + 9), widths);
    // Drawn up to the central bar; no other bar and no ray.
    EXPECT_EQ(ScenePixel(800, 223), Light());
    EXPECT_EQ(ScenePixel(400, 223), clWhite);
    EXPECT_EQ(ScenePixel(820, 147), clBlack);
    EXPECT_EQ(ScenePixel(844, 71), clBlack);
    EXPECT_EQ(ScenePixel(486, 185), clBlack);

    // A spin click fails the same way, keeping its own change.
    SpinUp();
    EXPECT_EQ(boxes.texts.size(), 2);
    EXPECT_EQ(form->Ed_d->Text(), "1,1");
    EXPECT_EQ(form->grating_d, 1.1);

    // An integer typed there is the wavelength of the maxima; the envelope and light stay.
    Retype(form->Ed_mkm, "500");
    ClickTarget(1);
    EXPECT_EQ(boxes.texts.size(), 2);
    EXPECT_EQ(form->Ed_ym->Text(), "2,27");
    EXPECT_EQ(form->wave_shift, 0);
    Retype(form->Edit5, "500");
    QTest::mouseClick(form->Button6, Qt::LeftButton);
    EXPECT_EQ(form->Lbl_otv->Caption(), "Верно !");
}

TEST_F(SpectrolabScene, ArrowClickRepairsAnUnreadableWavelength) {
    ErrorBoxRecorder boxes;
    Retype(form->Ed_mkm, "abc");
    ClickTarget(2);
    ASSERT_EQ(boxes.texts.size(), 1);
    QTest::mouseClick(form->Img_dl_up, Qt::LeftButton, {}, QPoint(8, 12));
    EXPECT_EQ(boxes.texts.size(), 1);
    EXPECT_EQ(form->Ed_mkm->Text(), "381");
    EXPECT_EQ(form->Ed_ym->Text(), "3,81");
    EXPECT_EQ(form->Ed_k->Text(), "2");
    EXPECT_EQ(ScenePixel(820, 147), Light()) << "the bars are back";
}

TEST_F(SpectrolabScene, WavelengthTypedFarBeyondTheBarFallsBackOnlyOnce) {
    ErrorBoxRecorder boxes;
    // Order 1 itself lies beyond the scale: one fallback, then no ray and no angle mark; no
    // bar row finds the envelope, so every width is the defined one.
    for (const char* typed : {"5000", "-5000"}) {
        SCOPED_TRACE(typed);
        Retype(form->Ed_mkm, typed);
        ClickTarget(0);
        ClickTarget(3);
        EXPECT_EQ(form->order_k, 1);
        EXPECT_EQ(form->Ed_k->Text(), "1");
        EXPECT_FALSE(form->Img_ugu->Visible());
        EXPECT_FALSE(form->Img_ugd->Visible());
        EXPECT_EQ(form->Img_f->Top(), 2000);
        for (int x = 130; x < 840; x += 10) {
            for (int y = 0; y < 445; ++y)
                ASSERT_NE(ScenePixel(x, y), kRayGrey) << "no ray: " << x << "," << y;
        }
        for (int j = 1; j <= 8; ++j) EXPECT_EQ(form->max_width[j], 1) << j;
    }
    EXPECT_TRUE(boxes.texts.isEmpty());
    // Moving the cursor writes the wavelength back and the stand works on.
    SetWavelength(400);
    ClickTarget(1);
    EXPECT_EQ(form->Ed_ym->Text(), "2,00");
    EXPECT_TRUE(form->Img_ugu->Visible());
}

TEST_F(SpectrolabScene, AnyIntegerTypedAsWavelengthRedrawsToTheEnd) {
    ErrorBoxRecorder boxes;
    // Products k * lambda * 50 far outside 32 bits: each redraw completes and shows its order.
    for (const char* typed : {"2147483647", "-2147483648", "$7FFFFFFF", "42949673", "-5368710"}) {
        for (int k = -8; k <= 8; ++k) {
            SCOPED_TRACE(testing::Message() << typed << ", order " << k);
            Retype(form->Ed_mkm, typed);
            form->order_k = k;
            form->paint_st();
            EXPECT_EQ(form->Ed_k->Text(), IntToStr(std::abs(form->order_k)));
            for (int j = 1; j <= 8; ++j) {
                EXPECT_GE(form->max_width[j], 1);
                EXPECT_LE(form->max_width[j], 80);
            }
        }
    }
    EXPECT_TRUE(boxes.texts.isEmpty());
}

}  // namespace
}  // namespace spectrolab
