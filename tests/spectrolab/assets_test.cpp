// The grating stand's embedded pictures, decoded as the stand decodes them: format, size,
// palette and transparency of every picture; the spectrum strip and the cursor, whose pixels
// the stand reads; the spin glyphs; the mirrored and the identical pairs.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "shell/base/color.h"
#include "shell/raster/picture.h"

namespace spectrolab {
namespace {

using Kind = TGraphic::Kind;

QString Resource(const char* name) {
    return QStringLiteral(":/spectrolab/") + QLatin1String(name);
}

QByteArray Bytes(const char* name) {
    QFile file(Resource(name));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

TColor At(const TGraphic& g, int x, int y) {
    return ColorFromPixel(g.Pixels().pixel(x, y));
}

int Distance(TColor a, TColor b) {
    return std::max({std::abs(GetRValue(a) - GetRValue(b)), std::abs(GetGValue(a) - GetGValue(b)),
                     std::abs(GetBValue(a) - GetBValue(b))});
}

std::string Describe(TColor c) {
    char text[32];
    std::snprintf(text, sizeof text, "RGB(%d, %d, %d)", GetRValue(c), GetGValue(c), GetBValue(c));
    return text;
}

// ---------------------------------------------------------------------------------------------
// Format, size, palette and transparency.

struct PictureRow {
    const char* name;
    Kind kind;
    int width, height;
    int paletteSize;                    // GIF only
    int transparentIndex;               // GIF only; -1: none
    std::optional<TColor> transparent;  // the colour left out when drawn transparently
};

const PictureRow kPictures[] = {
    {"Image1.gif", Kind::Gif, 518, 76, 128, 127, clBlack},
    {"Image2.jpg", Kind::Jpeg, 171, 200, 0, -1, std::nullopt},
    {"Image5.gif", Kind::Gif, 134, 25, 64, 42, clBlack},
    {"Image7.gif", Kind::Gif, 134, 25, 64, 42, clBlack},
    {"Image8.bmp", Kind::Bitmap, 29, 20, 0, -1, clWhite},
    {"Image9.bmp", Kind::Bitmap, 14, 19, 0, -1, clWhite},
    {"Image4.bmp", Kind::Bitmap, 14, 19, 0, -1, clWhite},
    {"Image10.gif", Kind::Gif, 275, 43, 256, -1, std::nullopt},
    {"Image6.gif", Kind::Gif, 291, 43, 64, -1, std::nullopt},
    {"Img_lin.gif", Kind::Gif, 27, 323, 128, -1, std::nullopt},
    {"Img_dldn.gif", Kind::Gif, 17, 26, 128, -1, std::nullopt},
    {"Img_dl_dn.gif", Kind::Gif, 17, 26, 128, -1, std::nullopt},
    {"Img_dlup.gif", Kind::Gif, 17, 26, 128, -1, std::nullopt},
    {"Img_dl_up.gif", Kind::Gif, 17, 26, 128, -1, std::nullopt},
    {"Img_ldn.gif", Kind::Gif, 17, 26, 128, -1, std::nullopt},
    {"Img_rdn.gif", Kind::Gif, 17, 26, 128, -1, std::nullopt},
    {"Img_ugu.gif", Kind::Gif, 18, 48, 32, 28, clBlack},
    {"Img_ugd.gif", Kind::Gif, 18, 48, 32, 28, clBlack},
    {"Img_f.bmp", Kind::Bitmap, 29, 20, 0, -1, clBlack},
    {"Img_spektr.bmp", Kind::Bitmap, 385, 24, 0, -1, std::nullopt},
    {"Img_vizir.bmp", Kind::Bitmap, 5, 16, 0, -1, RGB(255, 0, 255)},
    {"SpinUp.bmp", Kind::Bitmap, 9, 6, 0, -1, RGB(128, 128, 0)},
    {"SpinDown.bmp", Kind::Bitmap, 9, 6, 0, -1, RGB(128, 128, 0)},
};

TEST(SpectrolabPictures, FormatSizePaletteAndTransparency) {
    for (const PictureRow& row : kPictures) {
        SCOPED_TRACE(row.name);
        const auto g = LoadPicture(Resource(row.name));
        ASSERT_EQ(g->kind(), row.kind);
        EXPECT_EQ(g->Width(), row.width);
        EXPECT_EQ(g->Height(), row.height);
        const QByteArray bytes = Bytes(row.name);
        switch (row.kind) {
            case Kind::Gif: {
                const TGraphic::GifInfo* gif = g->Gif();
                ASSERT_NE(gif, nullptr);
                EXPECT_EQ(gif->globalPaletteSize, row.paletteSize);
                ASSERT_EQ(gif->frames.size(), 1u);
                const TGraphic::GifFrame& frame = gif->frames[0];
                EXPECT_EQ(frame.localPaletteSize, 0);
                EXPECT_EQ(frame.transparentIndex, row.transparentIndex);
                EXPECT_EQ(frame.transparentColor, row.transparent);
                if (row.transparent) {
                    // Transparency works by colour: a drawn pixel in the transparent colour
                    // would vanish, so no other entry of the table may hold that colour.
                    for (int i = 0; i < gif->globalPaletteSize; ++i) {
                        if (i == row.transparentIndex) continue;
                        EXPECT_NE(gif->globalPalette[size_t(i)], *row.transparent)
                            << "palette entry " << i;
                    }
                }
                break;
            }
            case Kind::Bitmap:
                // Uncompressed 24 bits per pixel, read from the file header itself.
                ASSERT_GE(bytes.size(), 54);
                EXPECT_EQ(quint8(bytes[28]) | (quint8(bytes[29]) << 8), 24);
                EXPECT_EQ(quint8(bytes[30]), 0);
                if (row.transparent) {
                    EXPECT_EQ(g->TransparentColor(), row.transparent);
                }
                break;
            case Kind::Jpeg: {
                // Baseline: a start-of-frame 0 marker and no progressive one.
                EXPECT_TRUE(bytes.contains(QByteArray("\xFF\xC0", 2)));
                EXPECT_FALSE(bytes.contains(QByteArray("\xFF\xC2", 2)));
                EXPECT_EQ(g->TransparentColor(), std::nullopt);
                break;
            }
        }
    }
}

TEST(SpectrolabPictures, IdenticalPicturesAreTheSameFile) {
    const std::pair<const char*, const char*> pairs[] = {{"Image5.gif", "Image7.gif"},
                                                         {"Image4.bmp", "Image9.bmp"},
                                                         {"Img_dl_dn.gif", "Img_dldn.gif"},
                                                         {"Img_dl_up.gif", "Img_dlup.gif"}};
    for (const auto& [a, b] : pairs) {
        SCOPED_TRACE(std::string(a) + " / " + b);
        const QByteArray first = Bytes(a);
        ASSERT_FALSE(first.isEmpty());
        EXPECT_EQ(first, Bytes(b));
    }
}

TEST(SpectrolabPictures, MirroredPairs) {
    struct Pair {
        const char* a;
        const char* b;
        bool leftRight;  // else top-bottom
    };
    const Pair pairs[] = {{"Img_dldn.gif", "Img_dlup.gif", true},
                          {"Img_ugu.gif", "Img_ugd.gif", false}};
    for (const Pair& p : pairs) {
        SCOPED_TRACE(std::string(p.a) + " / " + p.b);
        const auto a = LoadPicture(Resource(p.a));
        const auto b = LoadPicture(Resource(p.b));
        ASSERT_EQ(a->Pixels().size(), b->Pixels().size());
        EXPECT_NE(a->Pixels(), b->Pixels());  // neither picture is symmetric by itself
        EXPECT_EQ(a->Pixels().mirrored(p.leftRight, !p.leftRight), b->Pixels());
    }
}

// ---------------------------------------------------------------------------------------------
// Pictures with data.

// The spectrum strip as the stand reads it: its row 8, 380 nm at column 3, 1 nm per column.
constexpr int kStripReadRow = 8;
int Wavelength(int column) {
    return column + 377;
}

// The hue in degrees, 0 red, 60 yellow, 120 green, 180 cyan, 240 blue, 300 magenta.
double Hue(TColor c) {
    const int r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
    const int hi = std::max({r, g, b}), span = hi - std::min({r, g, b});
    if (span == 0) return 0;
    const double hue = hi == r   ? 60.0 * (g - b) / span
                       : hi == g ? 120 + 60.0 * (b - r) / span
                                 : 240 + 60.0 * (r - g) / span;
    return hue < 0 ? hue + 360 : hue;
}

// The CIE 1931 standard observer's colour of monochromatic light, as the hue of its sRGB colour
// with the channels out of gamut cut to 0. The matching functions are Wyman, Sloan and Shirley's
// piecewise Gaussian fit (JCGT 2(2), 2013), close to the tables from 400 to 700 nm.
double ObserverHue(double nm) {
    const auto lobe = [nm](double mean, double below, double above) {
        const double t = (nm - mean) / (nm < mean ? below : above);
        return std::exp(-0.5 * t * t);
    };
    const double x = 1.056 * lobe(599.8, 37.9, 31.0) + 0.362 * lobe(442.0, 16.0, 26.7) -
                     0.065 * lobe(501.1, 20.4, 26.2);
    const double y = 0.821 * lobe(568.8, 46.9, 40.5) + 0.286 * lobe(530.9, 16.3, 31.1);
    const double z = 1.217 * lobe(437.0, 11.8, 36.0) + 0.681 * lobe(459.0, 26.0, 13.8);
    double rgb[3] = {3.2406 * x - 1.5372 * y - 0.4986 * z, -0.9689 * x + 1.8758 * y + 0.0415 * z,
                     0.0557 * x - 0.2040 * y + 1.0570 * z};
    const double top = std::max({rgb[0], rgb[1], rgb[2]});
    int channel[3];
    for (int i = 0; i < 3; ++i) {
        const double linear = std::max(0.0, rgb[i]) / top;
        const double encoded =
            linear <= 0.0031308 ? 12.92 * linear : 1.055 * std::pow(linear, 1 / 2.4) - 0.055;
        channel[i] = int(std::lround(255 * encoded));
    }
    return Hue(RGB(channel[0], channel[1], channel[2]));
}

class SpectrumStrip : public ::testing::Test {
protected:
    void SetUp() override {
        strip = LoadPicture(Resource("Img_spektr.bmp"));
        ASSERT_TRUE(strip);
        ASSERT_EQ(strip->Width(), 385);
        ASSERT_EQ(strip->Height(), 24);
    }
    TColor Read(int column) const { return At(*strip, column, kStripReadRow); }

    std::shared_ptr<TGraphic> strip;
};

TEST_F(SpectrumStrip, ReadEndsAndRowsAsTheStandTakesThem) {
    // The colours the stand takes at 380 nm and 760 nm.
    EXPECT_EQ(Read(3), RGB(182, 0, 182));
    EXPECT_EQ(Read(383), RGB(114, 0, 0));
    for (int x = 0; x < 385; ++x) {
        SCOPED_TRACE("column " + std::to_string(x));
        for (int y = 0; y < 24; ++y) {
            const TColor c = At(*strip, x, y);
            EXPECT_LE(Distance(c, Read(x)), 2) << "row " << y;
            // No grey anywhere: the renderer looks for its grey envelope on the scene.
            EXPECT_TRUE(GetRValue(c) == 0 || GetGValue(c) == 0 || GetBValue(c) == 0)
                << "row " << y << ": " << Describe(c);
        }
    }
}

// Violet at the short end, red at the long end, and between them every hue of the rainbow in
// its order, never turning back: the hue falls with the wavelength (a fraction of a degree of
// rounding aside). Both ends are darker than the middle, as the eye sees them.
TEST_F(SpectrumStrip, HuesRunFromVioletToRedInOrder) {
    const TColor violet = Read(3), red = Read(383);
    EXPECT_EQ(GetGValue(violet), 0) << Describe(violet);
    EXPECT_GT(GetBValue(violet), 0) << Describe(violet);
    EXPECT_GE(Hue(violet), 270) << Describe(violet);
    EXPECT_EQ(Hue(red), 0) << Describe(red);
    EXPECT_TRUE(GetGValue(red) == 0 && GetBValue(red) == 0) << Describe(red);
    for (int x = 1; x < 385; ++x)
        EXPECT_LE(Hue(Read(x)), Hue(Read(x - 1)) + 0.5)
            << Wavelength(x) << " nm: " << Describe(Read(x)) << " after "
            << Describe(Read(x - 1));
    const auto brightest = [this](int from, int to) {
        int most = 0;
        for (int x = from; x <= to; ++x)
            most = std::max({most, GetRValue(Read(x)), GetGValue(Read(x)), GetBValue(Read(x))});
        return most;
    };
    EXPECT_LT(brightest(3, 3), brightest(20, 40));     // 380 nm against 400-420 nm
    EXPECT_LT(brightest(353, 383), brightest(263, 283));  // 730-760 nm against 640-660 nm
}

// Where the strip turns blue, cyan, green, yellow and red lies near where the standard observer
// sees those hues in monochromatic light. The strip is a pupil's rainbow drawn in full colours,
// not a colourimeter's: it runs up to 30 nm off the observer, a coarse match that still finds a
// strip shifted, stretched or with its colours out of place.
TEST_F(SpectrumStrip, HuesLieNearTheStandardObserversWavelengths) {
    constexpr int kTolerance = 35;  // nm
    const auto firstAt = [](double hue, int from, int to, auto hueAt) {
        for (int nm = from; nm <= to; ++nm)
            if (hueAt(nm) <= hue) return nm;
        return -1;
    };
    const auto stripHue = [this](int nm) { return Hue(Read(nm - 377)); };
    // From 431 nm on: below it the observer's clipped violet turns back towards blue.
    for (const auto& [hue, name] : {std::pair{240.0, "blue"}, {180.0, "cyan"}, {120.0, "green"},
                                   {60.0, "yellow"}, {10.0, "red"}}) {
        SCOPED_TRACE(name);
        const int observer = firstAt(hue, 431, 700, ObserverHue);
        const int drawn = firstAt(hue, 380, 760, stripHue);
        ASSERT_NE(observer, -1);
        ASSERT_NE(drawn, -1);
        EXPECT_NEAR(drawn, observer, kTolerance);
    }
}

TEST(SpectrolabPictures, CursorPixelByPixel) {
    const char* const rows[16] = {"MMKMM", "MMKMM", "MMKMM", "MMKMM", "MMKMM", "MMKMM",
                                  "MMKMM", "MKWKM", "GWWWG", "KWWWK", "KWWWK", "KWWWK",
                                  "KWWWK", "KWWWK", "KWWWK", "MKKKM"};
    const auto cursor = LoadPicture(Resource("Img_vizir.bmp"));
    ASSERT_EQ(cursor->Width(), 5);
    ASSERT_EQ(cursor->Height(), 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 5; ++x) {
            SCOPED_TRACE("pixel " + std::to_string(x) + ", " + std::to_string(y));
            TColor want = RGB(128, 128, 128);
            switch (rows[y][x]) {
                case 'M':
                    want = RGB(255, 0, 255);
                    break;
                case 'K':
                    want = RGB(0, 0, 0);
                    break;
                case 'W':
                    want = RGB(243, 243, 243);
                    break;
            }
            EXPECT_EQ(At(*cursor, x, y), want);
        }
}

TEST(SpectrolabPictures, SpinGlyphsAreCentredTriangles) {
    const struct {
        const char* name;
        int widths[6];  // black run of each row, centred on column 4
    } glyphs[] = {{"SpinUp.bmp", {0, 1, 3, 5, 7, 0}}, {"SpinDown.bmp", {0, 7, 5, 3, 1, 0}}};
    for (const auto& glyph : glyphs) {
        SCOPED_TRACE(glyph.name);
        const auto g = LoadPicture(Resource(glyph.name));
        ASSERT_EQ(g->Width(), 9);
        ASSERT_EQ(g->Height(), 6);
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 9; ++x) {
                const bool inside = std::abs(x - 4) * 2 < glyph.widths[y];
                EXPECT_EQ(At(*g, x, y), inside ? clBlack : RGB(128, 128, 0))
                    << "pixel " << x << ", " << y;
            }
    }
}

// ---------------------------------------------------------------------------------------------
// What the drawn pictures must show where the pages rely on it.

// Every pixel of the rows from..to has the colour c.
bool RowsAll(const TGraphic& g, int from, int to, TColor c) {
    for (int y = from; y <= to; ++y)
        for (int x = 0; x < g.Width(); ++x)
            if (At(g, x, y) != c) return false;
    return true;
}

TEST(SpectrolabPictures, TitleLetteringKeepsToItsTwoLines) {
    const auto title = LoadPicture(Resource("Image1.gif"));
    ASSERT_EQ(title->Height(), 76);
    // Outside the two lines only the transparent black.
    EXPECT_TRUE(RowsAll(*title, 0, 0, clBlack));
    EXPECT_TRUE(RowsAll(*title, 33, 40, clBlack));
    EXPECT_TRUE(RowsAll(*title, 71, 75, clBlack));
    EXPECT_FALSE(RowsAll(*title, 1, 32, clBlack));
    EXPECT_FALSE(RowsAll(*title, 41, 70, clBlack));
    // The lettering is blue: deep blue in the strokes, never grey.
    bool deep = false;
    for (int y = 0; y < 76; ++y)
        for (int x = 0; x < 518; ++x) {
            const TColor c = At(*title, x, y);
            if (c == clBlack) continue;
            EXPECT_GT(GetBValue(c), GetRValue(c)) << x << ", " << y << ": " << Describe(c);
            deep = deep || Distance(c, RGB(10, 62, 152)) <= 24;
        }
    EXPECT_TRUE(deep);
}

TEST(SpectrolabPictures, ConditionFormulaIsNearBlackOnGreys) {
    const auto formula = LoadPicture(Resource("Image7.gif"));
    const TGraphic::GifInfo* gif = formula->Gif();
    ASSERT_NE(gif, nullptr);
    const auto& palette = gif->globalPalette;
    // A grey table holding the text colour itself.
    EXPECT_NE(std::find(palette.begin(), palette.end(), RGB(2, 2, 2)), palette.end());
    for (TColor c : palette)
        EXPECT_TRUE(GetRValue(c) == GetGValue(c) && GetGValue(c) == GetBValue(c)) << Describe(c);
}

TEST(SpectrolabPictures, SymbolPicturesStandOnTheirBackground) {
    struct Row {
        const char* name;
        TColor ground, ink;
        bool fringes;  // coloured edges of sub-pixel smoothing
    };
    const Row rows[] = {{"Image8.bmp", clWhite, clBlack, true},
                        {"Img_f.bmp", clBlack, clWhite, true},
                        {"Image9.bmp", clWhite, clBlack, false},
                        {"Image10.gif", clWhite, clBlack, true},
                        {"Image6.gif", clWhite, clBlack, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto g = LoadPicture(Resource(row.name));
        const int w = g->Width(), h = g->Height();
        for (auto [x, y] : {std::pair{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}})
            EXPECT_EQ(At(*g, x, y), row.ground) << "corner " << x << ", " << y;
        bool ink = false, coloured = false;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const TColor c = At(*g, x, y);
                ink = ink || c == row.ink;
                coloured = coloured || GetRValue(c) != GetGValue(c) || GetGValue(c) != GetBValue(c);
            }
        EXPECT_TRUE(ink);
        EXPECT_EQ(coloured, row.fringes);
    }
}

TEST(SpectrolabPictures, LensOnNearBlack) {
    const auto lens = LoadPicture(Resource("Img_lin.gif"));
    // Copied opaquely onto the scene: the corners are the near-black ground, the middle is the
    // pale glass, darker towards its rims.
    for (auto [x, y] : {std::pair{0, 0}, {26, 0}, {0, 322}, {26, 322}, {0, 161}})
        EXPECT_EQ(At(*lens, x, y), RGB(2, 2, 2)) << x << ", " << y;
    const TColor middle = At(*lens, 13, 161);
    EXPECT_LE(Distance(middle, RGB(210, 222, 242)), 6) << Describe(middle);
    const TColor rim = At(*lens, 3, 161);
    EXPECT_LT(GetBValue(rim), GetBValue(middle));
    EXPECT_GT(GetBValue(rim), 100);
    // Pointed ends: the top and bottom rows are narrow.
    for (int y : {0, 322}) {
        int lit = 0;
        for (int x = 0; x < 27; ++x) lit += GetBValue(At(*lens, x, y)) > 100;
        EXPECT_LE(lit, 3) << "row " << y;
    }
}

TEST(SpectrolabPictures, ArrowButtons) {
    struct Row {
        const char* name;
        TColor face;
        int apexColumn;  // the arrowhead's point
    };
    const Row rows[] = {{"Img_dldn.gif", RGB(214, 234, 250), 7},
                        {"Img_dlup.gif", RGB(214, 234, 250), 9},
                        {"Img_ldn.gif", RGB(145, 170, 238), 7},
                        {"Img_rdn.gif", RGB(145, 170, 238), 9}};
    const TColor arrow = RGB(78, 98, 134);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto g = LoadPicture(Resource(row.name));
        EXPECT_LE(Distance(At(*g, 8, 3), row.face), 24) << Describe(At(*g, 8, 3));
        EXPECT_LE(Distance(At(*g, 8, 22), row.face), 24) << Describe(At(*g, 8, 22));
        EXPECT_LE(Distance(At(*g, row.apexColumn, 12), arrow), 16)
            << Describe(At(*g, row.apexColumn, 12));
        // Nothing of the arrowhead outside rows 8..16.
        for (int y : {6, 19})
            for (int x = 2; x < 15; ++x)
                EXPECT_GT(Distance(At(*g, x, y), arrow), 40) << x << ", " << y;
    }
    const auto normal = LoadPicture(Resource("Img_dldn.gif"));
    EXPECT_LE(Distance(At(*normal, 0, 12), RGB(146, 170, 226)), 12) << Describe(At(*normal, 0, 12));
}

TEST(SpectrolabPictures, AngleArcRunsFromTheCornerDownTheLastColumn) {
    const auto arc = LoadPicture(Resource("Img_ugu.gif"));
    ASSERT_EQ(arc->Width(), 18);
    ASSERT_EQ(arc->Height(), 48);
    EXPECT_NE(At(*arc, 0, 0), clBlack);
    EXPECT_EQ(At(*arc, 17, 0), clBlack);
    EXPECT_EQ(At(*arc, 0, 47), clBlack);
    for (int y = 40; y < 48; ++y) EXPECT_NE(At(*arc, 17, y), clBlack) << "row " << y;
    // A light line, never brighter than its own colour.
    int brightest = 0;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 18; ++x) {
            const TColor c = At(*arc, x, y);
            brightest = std::max(brightest, GetRValue(c));
            EXPECT_LE(GetRValue(c), 238);
            EXPECT_LE(GetBValue(c), GetRValue(c));
        }
    EXPECT_GE(brightest, 200);
}

}  // namespace
}  // namespace spectrolab
