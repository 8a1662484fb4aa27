// The embedded pictures of the lens stand, decoded as the program decodes them: format, size,
// palette and transparency of each; the ruler, the distance scale and the knob pixel by pixel
// from their numbers; the candles against each other; the title animation's frames, its lens and
// the wavefronts' motion across the loop.
#include <gtest/gtest.h>

#include <QImage>
#include <QString>
#include <algorithm>
#include <cmath>
#include <optional>
#include <ostream>
#include <vector>

#include "shell/base/color.h"
#include "shell/raster/picture.h"

namespace focuslab {
namespace {

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};
void PrintTo(const Rgb& c, std::ostream* os) {
    *os << "RGB(" << c.r << ", " << c.g << ", " << c.b << ")";
}

Rgb At(const QImage& image, int x, int y) {
    const QRgb c = image.pixel(x, y);
    return {qRed(c), qGreen(c), qBlue(c)};
}

int Distance(Rgb a, Rgb b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

std::shared_ptr<TGraphic> Load(const char* name) {
    return LoadPicture(QStringLiteral(":/focuslab/") + QString::fromLatin1(name));
}
// Copies, so that nothing refers into a picture that is gone.
QImage PixelsOf(const char* name) {
    return Load(name)->Pixels();
}
// Every frame's composed pixels.
std::vector<QImage> FramesOf(const char* name) {
    const auto picture = Load(name);
    std::vector<QImage> images;
    for (int f = 0; f < picture->FrameCount(); ++f) images.push_back(picture->Gif()->Image(f));
    return images;
}

// Pixel checks that name the pixel when they fail (macros, so the failure shows the caller's
// line).
#define EXPECT_RGB(image, x, y, expected)                                                          \
    do {                                                                                           \
        const Rgb got_ = At(image, x, y);                                                          \
        EXPECT_EQ(got_, (expected)) << "pixel (" << (x) << ", " << (y) << ") is " << got_.r << "," \
                                    << got_.g << "," << got_.b;                                    \
    } while (0)

#define EXPECT_NEAR_RGB(image, x, y, expected, tolerance)                                   \
    do {                                                                                    \
        const Rgb got_ = At(image, x, y);                                                   \
        EXPECT_LE(Distance(got_, (expected)), (tolerance))                                  \
            << "pixel (" << (x) << ", " << (y) << ") is " << got_.r << "," << got_.g << "," \
            << got_.b;                                                                      \
    } while (0)

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kMagenta{255, 0, 255};
constexpr Rgb kLightGrey{244, 244, 244};

// --- Every picture's format --------------------------------------------------------------

TEST(FocuslabPicturesTest, FormatSizePaletteAndTransparencyOfEveryPicture) {
    struct Case {
        const char* name;
        TGraphic::Kind kind;
        int width, height;
        int paletteSize;  // GIFs only
        int frames;
        int transparentIndex;
        Rgb transparentColour;
    };
    const Case cases[] = {
        {"Image1.gif", TGraphic::Kind::Gif, 518, 113, 64, 1, 63, kBlack},
        {"RxGIFAnimator1.gif", TGraphic::Kind::Gif, 183, 356, 128, 9, -1, {}},
        {"Img_lin.gif", TGraphic::Kind::Gif, 23, 343, 256, 1, -1, {}},
        {"Img_sv.gif", TGraphic::Kind::Gif, 17, 114, 256, 1, -1, {}},
        {"Img_obr_sv.gif", TGraphic::Kind::Gif, 17, 114, 256, 1, -1, {}},
        {"Img_mn_sv.gif", TGraphic::Kind::Gif, 17, 114, 256, 1, -1, {}},
        {"Img_linej.bmp", TGraphic::Kind::Bitmap, 421, 69, 0, 1, -1, {}},
        {"Img_polz.gif", TGraphic::Kind::Gif, 11, 15, 32, 1, 27, kBlack},
        {"Image2.gif", TGraphic::Kind::Gif, 413, 22, 4, 1, 0, kMagenta},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto picture = Load(c.name);
        ASSERT_EQ(picture->kind(), c.kind);
        EXPECT_EQ(picture->Width(), c.width);
        EXPECT_EQ(picture->Height(), c.height);
        EXPECT_EQ(picture->FrameCount(), c.frames);
        if (c.kind != TGraphic::Kind::Gif) continue;

        const TGraphic::GifInfo& gif = *picture->Gif();
        EXPECT_EQ(gif.globalPaletteSize, c.paletteSize);
        ASSERT_EQ(int(gif.globalPalette.size()), c.paletteSize);
        for (const TGraphic::GifFrame& frame : gif.frames) {
            EXPECT_EQ(frame.transparentIndex, c.transparentIndex);
            EXPECT_EQ(frame.left, 0);
            EXPECT_EQ(frame.top, 0);
            EXPECT_EQ(frame.width, c.width);
            EXPECT_EQ(frame.height, c.height);
            EXPECT_EQ(frame.localPaletteSize, 0);
        }
        if (c.transparentIndex < 0) {
            EXPECT_FALSE(picture->TransparentColor().has_value());
            continue;
        }
        const TColor transparent =
            RGB(c.transparentColour.r, c.transparentColour.g, c.transparentColour.b);
        EXPECT_EQ(picture->TransparentColor(), std::optional<TColor>(transparent));
        EXPECT_EQ(gif.globalPalette[size_t(c.transparentIndex)], transparent);
        // Transparency goes by colour, so no drawn entry may repeat the transparent colour.
        for (int i = 0; i < c.paletteSize; ++i) {
            if (i == c.transparentIndex) continue;
            EXPECT_NE(gif.globalPalette[size_t(i)], transparent) << "entry " << i;
        }
    }
}

// --- The ruler ----------------------------------------------------------------------------

// Columns of a tick and the row its mark ends at, or -1 for a column without a tick.
int RulerTickEnd(int x) {
    if (x < 9 || x > 417 || (x - 9) % 4 != 0) return -1;
    const int mm = (x - 9) / 4;
    return mm % 10 == 0 ? 12 : mm % 5 == 0 ? 7 : 4;
}

struct Ink {
    int left = 1 << 20, right = -1, top = 1 << 20, bottom = -1, darkest = 255;
    void Add(int x, int y, int level) {
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
        darkest = std::min(darkest, level);
    }
    bool Empty() const { return right < 0; }
};

TEST(FocuslabPicturesTest, RulerTicksStartAtRowOneWithTheirLengthsAndTheRestOfTheTopIsWhite) {
    const QImage ruler = PixelsOf("Img_linej.bmp");
    int ticks = 0;
    for (int x = 0; x < 421; ++x) {
        const int end = RulerTickEnd(x);
        ticks += end >= 0;
        for (int y = 0; y <= 17; ++y) {
            SCOPED_TRACE(testing::Message() << "column " << x << " row " << y);
            EXPECT_EQ(At(ruler, x, y), (y >= 1 && y <= end) ? kBlack : kWhite);
        }
    }
    EXPECT_EQ(ticks, 103);
}

TEST(FocuslabPicturesTest, RulerLetteringIsGreyInkInItsRowsUnderItsTicks) {
    const QImage ruler = PixelsOf("Img_linej.bmp");
    std::vector<Ink> numbers(11);
    Ink unit;
    for (int y = 18; y < 69; ++y)
        for (int x = 0; x < 421; ++x) {
            const Rgb c = At(ruler, x, y);
            EXPECT_TRUE(c.r == c.g && c.g == c.b) << "not grey at " << x << ", " << y;
            if (c == kWhite) continue;
            if (y <= 29) {
                // The nearest centimetre tick claims the ink.
                const int k = std::clamp((x - 9 + 20) / 40, 0, 10);
                numbers[size_t(k)].Add(x, y, c.r);
            } else if (y >= 41 && y <= 49) {
                unit.Add(x, y, c.r);
            } else {
                ADD_FAILURE() << "ink outside the lettering rows at " << x << ", " << y;
            }
        }
    Ink all;
    for (int k = 0; k <= 10; ++k) {
        SCOPED_TRACE(testing::Message() << "number " << k);
        const Ink& n = numbers[size_t(k)];
        ASSERT_FALSE(n.Empty());
        const double centre = (n.left + n.right) / 2.0, tick = 9 + 40 * k;
        EXPECT_NEAR(centre, tick, 1.0);
        EXPECT_LE(n.darkest, 40) << "the numbers are dark";
        all.Add(n.left, n.top, n.darkest);
        all.Add(n.right, n.bottom, n.darkest);
    }
    EXPECT_EQ(all.top, 18);
    EXPECT_EQ(all.bottom, 29);
    // "10" is two digits wide, the single digits about half that.
    EXPECT_GT(numbers[10].right - numbers[10].left, 1.6 * (numbers[0].right - numbers[0].left));

    ASSERT_FALSE(unit.Empty());
    EXPECT_EQ(unit.left, 21);
    EXPECT_EQ(unit.right, 40);
    EXPECT_EQ(unit.top, 41);
    EXPECT_EQ(unit.bottom, 49);
    EXPECT_LE(unit.darkest, 40);
}

// --- The distance scale -------------------------------------------------------------------

// The top row of a scale tick in column x, or -1 for none.
int ScaleTickTop(int x) {
    if (x < 7 || x > 407 || (x - 7) % 4 != 0) return -1;
    if ((x - 7) % 40 == 0) return 12;
    if ((x - 27) % 40 == 0) return 14;
    return 17;
}

TEST(FocuslabPicturesTest, DistanceScaleTicksBaseLineAndPaletteFollowTheNumbers) {
    const auto picture = Load("Image2.gif");
    const std::vector<TColor> palette = {RGB(255, 0, 255), RGB(0, 0, 0), RGB(244, 244, 244),
                                         RGB(0, 0, 0)};
    EXPECT_EQ(picture->Gif()->globalPalette, palette);

    const QImage& scale = picture->Pixels();
    for (int x = 0; x < 413; ++x) {
        const int top = ScaleTickTop(x);
        for (int y = 11; y <= 20; ++y) {
            SCOPED_TRACE(testing::Message() << "column " << x << " row " << y);
            EXPECT_EQ(At(scale, x, y), (top >= 0 && y >= top) ? kBlack : kMagenta);
        }
        EXPECT_EQ(At(scale, x, 0), kMagenta) << "column " << x;
        EXPECT_EQ(At(scale, x, 21), (x >= 1 && x <= 411) ? kLightGrey : kMagenta) << "column " << x;
    }
}

// Grey areas of the scale's rows 1 to 10 between two columns, counted as 4-connected regions.
int GreyRegions(const QImage& scale, int left, int right) {
    std::vector<std::vector<bool>> seen(11, std::vector<bool>(413, false));
    int regions = 0;
    for (int y = 1; y <= 10; ++y)
        for (int x = left; x <= right; ++x) {
            if (seen[size_t(y)][size_t(x)] || At(scale, x, y) != kLightGrey) continue;
            ++regions;
            std::vector<std::pair<int, int>> todo{{x, y}};
            while (!todo.empty()) {
                const auto [cx, cy] = todo.back();
                todo.pop_back();
                if (cx < left || cx > right || cy < 1 || cy > 10) continue;
                if (seen[size_t(cy)][size_t(cx)] || At(scale, cx, cy) != kLightGrey) continue;
                seen[size_t(cy)][size_t(cx)] = true;
                todo.insert(todo.end(), {{cx + 1, cy}, {cx - 1, cy}, {cx, cy + 1}, {cx, cy - 1}});
            }
        }
    return regions;
}

TEST(FocuslabPicturesTest, DistanceScaleNumbersStandOverTheirTicksWithGreyCounters) {
    const QImage scale = PixelsOf("Image2.gif");
    for (int y = 1; y <= 10; ++y)
        for (int x = 0; x < 413; ++x) {
            const Rgb c = At(scale, x, y);
            ASSERT_TRUE(c == kBlack || c == kMagenta || c == kLightGrey) << x << ", " << y;
            // A counter is closed: grey never touches the transparent background.
            if (c != kLightGrey) continue;
            for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
                EXPECT_NE(At(scale, x + dx, y + dy), kMagenta)
                    << "open counter at " << x << ", " << y;
        }

    // Left to right the labels read 10, 9, ... 0; the closed counters of their digits tell them
    // apart (0, 4, 6, 9 have one, 8 two, the others none).
    const int counters[11] = {1, 1, 2, 0, 1, 0, 1, 0, 0, 0, 1};
    Ink all;
    for (int k = 0; k <= 10; ++k) {
        SCOPED_TRACE(testing::Message() << "label over tick " << k);
        const int tick = 7 + 40 * k;
        Ink ink;
        for (int y = 1; y <= 10; ++y)
            for (int x = std::max(0, tick - 19); x <= std::min(412, tick + 19); ++x)
                if (At(scale, x, y) == kBlack) ink.Add(x, y, 0);
        ASSERT_FALSE(ink.Empty());
        EXPECT_NEAR((ink.left + ink.right) / 2.0, tick, 0.5);
        EXPECT_LE(ink.right - ink.left + 1, k == 0 ? 16 : 8);
        EXPECT_EQ(GreyRegions(scale, ink.left, ink.right), counters[k]);
        all.Add(ink.left, ink.top, 0);
        all.Add(ink.right, ink.bottom, 0);
    }
    EXPECT_EQ(all.top, 1);
    EXPECT_EQ(all.bottom, 10);
}

// --- The slider knob ----------------------------------------------------------------------

enum class KnobPart { Clear, Border, Face, Edge, Corner };

// The knob's layout from its rule: a two-pixel tip, a roof widening by one pixel a side per row
// with edge tint at its ends and border just inside, a seven-row body and a bottom border.
KnobPart KnobAt(int x, int y) {
    if (y <= 1) return x == 5 ? KnobPart::Border : KnobPart::Clear;
    if (y <= 6) {
        const int half = y - 1, offset = std::abs(x - 5);
        if (offset > half) return KnobPart::Clear;
        if (offset == half) return KnobPart::Edge;
        if (offset == half - 1) return KnobPart::Border;
        return KnobPart::Face;
    }
    if (y <= 13) return x == 0 || x == 10 ? KnobPart::Border : KnobPart::Face;
    return x == 0 || x == 10 ? KnobPart::Corner : KnobPart::Border;
}

TEST(FocuslabPicturesTest, KnobPixelsFollowItsRows) {
    const QImage knob = PixelsOf("Img_polz.gif");
    const Rgb border{154, 174, 230}, edge{230, 238, 246}, corner{194, 206, 230};
    const Rgb face{214, 234, 250};
    for (int y = 0; y < 15; ++y)
        for (int x = 0; x < 11; ++x) {
            SCOPED_TRACE(testing::Message() << "knob pixel " << x << ", " << y);
            const Rgb c = At(knob, x, y);
            switch (KnobAt(x, y)) {
                case KnobPart::Clear:
                    EXPECT_EQ(c, kBlack);
                    break;
                case KnobPart::Border:
                    EXPECT_EQ(c, border);
                    break;
                case KnobPart::Edge:
                    EXPECT_EQ(c, edge);
                    break;
                case KnobPart::Corner:
                    EXPECT_EQ(c, corner);
                    break;
                case KnobPart::Face:
                    // Pale blue, never lighter than the top-left face colour.
                    EXPECT_LE(Distance(c, face), 24);
                    EXPECT_LE(c.r, face.r);
                    EXPECT_LE(c.g, face.g);
                    EXPECT_LE(c.b, face.b);
                    EXPECT_GT(c.b, c.g);
                    EXPECT_GT(c.g, c.r);
                    break;
            }
        }
    auto sum = [&](int x, int y) {
        const Rgb c = At(knob, x, y);
        return c.r + c.g + c.b;
    };
    // The face darkens towards the bottom right, and its last row more.
    EXPECT_GT(sum(5, 3), sum(9, 12));
    EXPECT_GT(sum(1, 7), sum(9, 12));
    for (int x = 1; x <= 9; ++x) EXPECT_GT(sum(x, 12), sum(x, 13)) << "column " << x;
}

// --- Candles ------------------------------------------------------------------------------

TEST(FocuslabPicturesTest, InvertedCandleIsTheCandleUpsideDown) {
    const QImage candle = PixelsOf("Img_sv.gif");
    const QImage inverted = PixelsOf("Img_obr_sv.gif");
    for (int y = 0; y < 114; ++y)
        for (int x = 0; x < 17; ++x) {
            SCOPED_TRACE(testing::Message() << "pixel " << x << ", " << y);
            EXPECT_LE(Distance(At(inverted, x, y), At(candle, x, 113 - y)), 5);
        }
}

TEST(FocuslabPicturesTest, CandlesHaveTheirFlameGapAndBodyWhereDescribed) {
    struct Case {
        const char* name;
        Rgb background;
        int bodyLeft;
        Rgb bodyTop, bodyBottom;
        Rgb flameRim, flameCore;
    };
    const Case cases[] = {
        {"Img_sv.gif", kBlack, 0, {251, 217, 83}, {183, 47, 2}, {223, 223, 133}, kWhite},
        {"Img_mn_sv.gif",
         {2, 2, 2},
         1,
         {170, 146, 54},
         {126, 30, 2},
         {174, 174, 102},
         {182, 182, 162}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage candle = PixelsOf(c.name);
        // Background: row 0, the gap rows 28 to 31, column 16, the columns left of the body,
        // and around the flame's columns 5 to 13.
        for (int y = 0; y < 114; ++y)
            for (int x = 0; x < 17; ++x) {
                const bool flameBox = y >= 1 && y <= 27 && x >= 5 && x <= 13;
                const bool body = y >= 32 && x >= c.bodyLeft && x <= 15;
                if (!flameBox && !body) EXPECT_RGB(candle, x, y, c.background);
            }

        // Flame: lit in each of its rows, brightest towards its core around row 20, each pixel
        // between the background and the core colour.
        int corePixels = 0;
        double coreRows = 0;
        for (int y = 1; y <= 27; ++y) {
            bool lit = false;
            for (int x = 5; x <= 13; ++x) {
                const Rgb p = At(candle, x, y);
                lit = lit || Distance(p, c.background) > 20;
                EXPECT_LE(p.r, c.flameCore.r + 3);
                EXPECT_LE(p.b, c.flameCore.b + 3);
                if (Distance(p, c.flameCore) <= 6) ++corePixels, coreRows += y;
            }
            EXPECT_TRUE(lit) << "flame row " << y;
        }
        ASSERT_GT(corePixels, 3);
        EXPECT_NEAR(coreRows / corePixels, 20, 2);
        // The flame's rim near its tip is the rim colour.
        Rgb tip = c.background;
        for (int y = 4; y <= 8; ++y) {
            const Rgb p = At(candle, 9, y);
            if (p.r > tip.r) tip = p;
        }
        EXPECT_LE(Distance(tip, c.flameRim), 12);

        // Body: its middle column from the top colour to the bottom colour, darker downwards;
        // its outermost columns a little darker than its middle.
        EXPECT_NEAR_RGB(candle, 8, 32, c.bodyTop, 5);
        EXPECT_NEAR_RGB(candle, 8, 112, c.bodyBottom, 5);
        for (int y = 33; y <= 113; ++y) {
            const Rgb above = At(candle, 8, y - 1), here = At(candle, 8, y);
            EXPECT_LE(here.r + here.g + here.b, above.r + above.g + above.b + 3) << "row " << y;
            for (int x : {c.bodyLeft, 15}) {
                const Rgb side = At(candle, x, y);
                EXPECT_LT(side.r + side.g + side.b, here.r + here.g + here.b) << "row " << y;
                EXPECT_GT(side.r + side.g + side.b, (here.r + here.g + here.b) * 8 / 10);
            }
        }
    }
}

TEST(FocuslabPicturesTest, BrightCandleBodyPassesThroughItsMiddleColours) {
    const QImage candle = PixelsOf("Img_sv.gif");
    EXPECT_NEAR_RGB(candle, 8, 60, (Rgb{230, 166, 58}), 5);
    EXPECT_NEAR_RGB(candle, 8, 80, (Rgb{212, 119, 36}), 5);
}

// --- The lens seen edge on ----------------------------------------------------------------

TEST(FocuslabPicturesTest, EdgeLensIsAPointedPaleEllipseWithItsPlaneMarked) {
    const QImage lens = PixelsOf("Img_lin.gif");
    auto litColumns = [&](int y) {
        std::vector<int> lit;
        for (int x = 0; x < 23; ++x)
            if (At(lens, x, y) != kBlack) lit.push_back(x);
        return lit;
    };
    EXPECT_EQ(litColumns(171).size(), 23u);
    EXPECT_EQ(litColumns(0), (std::vector<int>{10, 11, 12}));
    EXPECT_EQ(litColumns(342), (std::vector<int>{11}));
    // Narrowing from the middle to both ends.
    for (int y = 1; y <= 171; ++y) EXPECT_LE(litColumns(y - 1).size(), litColumns(y).size());
    for (int y = 172; y < 343; ++y) EXPECT_LE(litColumns(y).size(), litColumns(y - 1).size());

    // Within the pale range, allowing 2 levels for the palette.
    const Rgb paleLow{204, 216, 238}, paleHigh{219, 228, 245};
    auto pale = [&](Rgb c) {
        return c.r >= paleLow.r && c.r <= paleHigh.r && c.g >= paleLow.g && c.g <= paleHigh.g &&
               c.b >= paleLow.b && c.b <= paleHigh.b;
    };
    for (int y = 20; y <= 320; ++y) {
        SCOPED_TRACE(testing::Message() << "row " << y);
        EXPECT_EQ(At(lens, 10, y), kWhite);
        EXPECT_EQ(At(lens, 12, y), kWhite);
        EXPECT_TRUE(pale(At(lens, 11, y)));
    }
    for (int x = 0; x < 23; ++x) {
        if (x == 10 || x == 12) continue;
        EXPECT_TRUE(pale(At(lens, x, 171))) << "column " << x;
    }
}

// --- The title lettering ------------------------------------------------------------------

TEST(FocuslabPicturesTest, TitleLinesFillTheirRowsInGlossyBlue) {
    const QImage title = PixelsOf("Image1.gif");
    struct Line {
        int top, bottom;
    };
    const Line lines[] = {{3, 34}, {43, 74}, {82, 107}};
    std::vector<bool> inLine(113, false);
    for (const Line& line : lines)
        for (int y = line.top; y <= line.bottom; ++y) inLine[size_t(y)] = true;

    std::vector<Ink> ink(3);
    const Rgb light{147, 182, 244}, deep{8, 60, 152}, highlight{253, 253, 254};
    std::vector<int> nearLight(3), nearDeep(3), nearHighlight(3);
    for (int y = 0; y < 113; ++y)
        for (int x = 0; x < 518; ++x) {
            const Rgb c = At(title, x, y);
            if (c == kBlack) continue;
            ASSERT_TRUE(inLine[size_t(y)]) << "ink between the lines at " << x << ", " << y;
            const int i = y < 40 ? 0 : y < 80 ? 1 : 2;
            ink[size_t(i)].Add(x, y, 0);
            nearLight[size_t(i)] += Distance(c, light) <= 12;
            nearDeep[size_t(i)] += Distance(c, deep) <= 12;
            nearHighlight[size_t(i)] += Distance(c, highlight) <= 6;
            EXPECT_GE(c.b, c.r) << "blue lettering at " << x << ", " << y;
        }
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(testing::Message() << "line " << i + 1);
        EXPECT_EQ(ink[size_t(i)].top, lines[i].top);
        EXPECT_EQ(ink[size_t(i)].bottom, lines[i].bottom);
        EXPECT_NEAR(ink[size_t(i)].left, ink[0].left, 2) << "left-aligned";
        EXPECT_GT(nearLight[size_t(i)], 20);
        EXPECT_GT(nearDeep[size_t(i)], 20);
        EXPECT_GT(nearHighlight[size_t(i)], 5);
    }
    // The first line is the longest and spans most of the picture.
    EXPECT_GT(ink[0].right, 480);
    EXPECT_GT(ink[0].right, ink[1].right);
    EXPECT_GT(ink[1].right, ink[2].right);
}

// --- The title animation ------------------------------------------------------------------

bool Red(Rgb c) {
    return c.r >= 200 && c.g <= 64 && c.b <= 64;
}
double Redness(Rgb c) {
    return c.r < 200 ? 0.0 : 1.0 - (c.g + c.b) / 510.0;
}

// Centres (red-weighted mean rows) of the wavefronts crossing column x between two rows.
std::vector<double> FrontCentres(const QImage& frame, int x, int top, int bottom) {
    std::vector<double> centres;
    double weight = 0, moment = 0;
    for (int y = top; y <= bottom + 1; ++y) {
        const double w = y <= bottom ? Redness(At(frame, x, y)) : 0.0;
        if (w > 0.02) {
            weight += w, moment += w * (y + 0.5);
        } else if (weight > 0) {
            centres.push_back(moment / weight);
            weight = moment = 0;
        }
    }
    return centres;
}

TEST(FocuslabPicturesTest, AnimationFramesAreNineOpaqueFullFramesLoopingTenThousandTimes) {
    const auto picture = Load("RxGIFAnimator1.gif");
    const TGraphic::GifInfo& gif = *picture->Gif();
    EXPECT_EQ(gif.loopCount, 10000);
    EXPECT_EQ(gif.globalPaletteSize, 128);
    ASSERT_EQ(gif.frames.size(), 9u);
    for (const TGraphic::GifFrame& frame : gif.frames) {
        EXPECT_EQ(frame.delay, 8);
        EXPECT_EQ(frame.disposal, 0);
        EXPECT_EQ(frame.transparentIndex, -1);
        EXPECT_FALSE(frame.transparentColor.has_value());
    }
}

TEST(FocuslabPicturesTest, AnimationLensIsTheSameInEveryFrame) {
    const std::vector<QImage> frames = FramesOf("RxGIFAnimator1.gif");
    ASSERT_EQ(frames.size(), 9u);
    const QImage& first = frames[0];
    const Rgb fill{206, 226, 239}, outline{76, 76, 76};

    // Across the middle: outline at the top and bottom, light blue between.
    for (int x : {89, 90}) {
        EXPECT_NEAR_RGB(first, x, 150, outline, 4);
        EXPECT_NEAR_RGB(first, x, 207, outline, 4);
        for (int y = 152; y <= 205; ++y) EXPECT_NEAR_RGB(first, x, y, fill, 3);
        EXPECT_EQ(At(first, x, 209), kWhite);
    }
    // From tip to tip along row 179: outline at columns 3..5 and 174..176, white outside.
    for (int x : {0, 1, 2, 177, 178, 182}) EXPECT_EQ(At(first, x, 179), kWhite) << x;
    for (int x : {3, 176}) EXPECT_LT(At(first, x, 179).r, 220) << x;
    for (int x = 8; x <= 171; ++x) EXPECT_NEAR_RGB(first, x, 179, fill, 3);

    // Every pixel of the lens and its outline (neither white nor red-tinted in frame 0) is the
    // same in every frame.
    for (size_t f = 1; f < frames.size(); ++f) {
        SCOPED_TRACE(testing::Message() << "frame " << f);
        const QImage& image = frames[f];
        int lensPixels = 0, differing = 0;
        for (int y = 140; y <= 215; ++y)
            for (int x = 0; x < 183; ++x) {
                const Rgb c = At(first, x, y);
                if (c == kWhite || c.r > c.g) continue;
                ++lensPixels;
                differing += At(image, x, y) != c;
            }
        EXPECT_GT(lensPixels, 6000);
        EXPECT_EQ(differing, 0);
    }
}

TEST(FocuslabPicturesTest, AnimationWavefrontsStepDownANinthOfTheirSpacingAndLoopSeamlessly) {
    const std::vector<QImage> frames = FramesOf("RxGIFAnimator1.gif");
    ASSERT_EQ(frames.size(), 9u);
    // The row of the topmost plane wavefront (its reddest row): row 4 in frame 0, row 14 in
    // frame 8.
    auto topmostFront = [&](const QImage& image) {
        int best = -1;
        for (int y = 0; y < 140; ++y) {
            const double redness = Redness(At(image, 40, y));
            if (redness > 0 && (best < 0 || redness > Redness(At(image, 40, best)))) best = y;
            if (best >= 0 && redness == 0) break;
        }
        return best;
    };
    EXPECT_EQ(topmostFront(frames[0]), 4);
    EXPECT_EQ(topmostFront(frames[8]), 14);

    std::vector<std::vector<double>> centres;
    for (const auto& frame : frames) centres.push_back(FrontCentres(frame, 40, 0, 140));
    const double spacing = (centres[0].back() - centres[0].front()) / (centres[0].size() - 1);
    EXPECT_GT(spacing, 11.5);
    EXPECT_LT(spacing, 13.0);
    // Evenly spaced plane wavefronts from column 3 to 176.
    for (size_t i = 1; i < centres[0].size(); ++i)
        EXPECT_NEAR(centres[0][i] - centres[0][i - 1], spacing, 0.25);
    for (int y = 0; y < 140; ++y) {
        if (!Red(At(frames[0], 40, y))) continue;
        EXPECT_EQ(At(frames[0], 2, y), kWhite) << "row " << y;
        EXPECT_TRUE(Red(At(frames[0], 3, y))) << "row " << y;
        EXPECT_TRUE(Red(At(frames[0], 60, y))) << "row " << y;
    }

    // Each frame moves the topmost wavefront down by a ninth of the spacing; after frame 8 that
    // step lands on frame 0's second wavefront's place one spacing up, that is frame 0 again.
    const double step = spacing / 9;
    for (size_t f = 1; f < frames.size(); ++f)
        EXPECT_NEAR(centres[f].front() - centres[f - 1].front(), step, 0.25) << "frame " << f;
    EXPECT_NEAR(centres[0].front() + spacing - centres[8].front(), step, 0.25) << "the seam";

    // Below the lens every frame's arcs keep the spacing along the axis and close in on the
    // focus near column 90, row 350 (the first may be cut by the lens, the last by the focus).
    for (size_t f = 0; f < frames.size(); ++f) {
        SCOPED_TRACE(testing::Message() << "frame " << f);
        const std::vector<double> arcs = FrontCentres(frames[f], 89, 210, 355);
        ASSERT_GE(arcs.size(), 10u);
        for (size_t i = 2; i + 1 < arcs.size(); ++i)
            EXPECT_NEAR(arcs[i] - arcs[i - 1], spacing, 0.3) << "arc " << i;
        EXPECT_GT(arcs.back(), 350.5 - spacing - 1);
        EXPECT_LE(arcs.back(), 352.0);
    }
}

// How far an arc of the given radius around the focus (90, 350.5) runs to each side of the
// axis: columns are followed outwards while the circle's row there is red.
struct ArcExtent {
    int left, right;
};
ArcExtent FollowArc(const QImage& frame, double radius) {
    auto onArc = [&](int x) {
        const double dx = x + 0.5 - 90.0;
        if (std::abs(dx) >= radius) return false;
        const int y = int(std::floor(350.5 - std::sqrt(radius * radius - dx * dx)));
        for (int dy = -1; dy <= 1; ++dy)
            if (y + dy >= 0 && y + dy < 356 && Redness(At(frame, x, y + dy)) >= 0.5) return true;
        return false;
    };
    ArcExtent extent{90, 89};
    while (extent.left > 0 && onArc(extent.left - 1)) --extent.left;
    while (extent.right < 182 && onArc(extent.right + 1)) ++extent.right;
    return extent;
}

TEST(FocuslabPicturesTest, AnimationArcsBelowTheLensCurveAroundTheFocusAndShrink) {
    const QImage frame = FramesOf("RxGIFAnimator1.gif")[0];
    const std::vector<double> arcs = FrontCentres(frame, 89, 210, 355);
    ASSERT_GE(arcs.size(), 6u);
    int previousWidth = 1 << 20;
    // Each arc followed as a circle around the focus reaches a good way to both sides, so it
    // is concave towards the focus; nearer the focus the arcs are shorter.
    for (size_t i = 1; i + 1 < arcs.size(); ++i) {
        const double radius = 350.5 - arcs[i];
        SCOPED_TRACE(testing::Message() << "arc of radius " << radius);
        const ArcExtent extent = FollowArc(frame, radius);
        const int width = extent.right - extent.left;
        EXPECT_GT(width, 0.6 * radius);
        EXPECT_NEAR((extent.left + extent.right) / 2.0, 89.5, 1.5);
        EXPECT_LT(width, previousWidth);
        previousWidth = width;
    }
    // Just below the lens an arc spans roughly columns 18 to 150; nothing red below the lens
    // lies outside the columns of its tips.
    const ArcExtent below = FollowArc(frame, 350.5 - arcs[1]);
    EXPECT_LT(below.left, 40);
    EXPECT_GT(below.right, 140);
    for (int y = 209; y < 356; ++y)
        for (int x = 0; x < 183; ++x)
            if (Redness(At(frame, x, y)) > 0) {
                EXPECT_GE(x, 3) << "row " << y;
                EXPECT_LE(x, 176) << "row " << y;
            }
}

}  // namespace
}  // namespace focuslab
