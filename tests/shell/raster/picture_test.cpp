// Picture decoding (GIF frames, palettes, delays, disposal, loops; BMP; JPEG), the transparent
// colour of each kind as a copy onto a canvas sees it, copies, and the embedded-picture loader.
#include <gif_lib.h>
#include <gtest/gtest.h>

#include <QBuffer>
#include <QtEndian>
#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

#include "shell/base/exception.h"
#include "shell/controls/gifanimator.h"
#include "shell/controls/imagecontrol.h"
#include "shell/raster/canvas.h"
#include "shell/raster/picture.h"

namespace {

// --- A GIF writer for the fixtures (giflib's encoder, into memory) ------------------------

struct GifFrameLayout {
    int left = 0, top = 0, width = 0, height = 0;
    std::vector<GifByteType> indices;  // width * height palette indices, row by row
    std::vector<TColor> localPalette;  // empty: the global palette
    int delay = 0, disposal = DISPOSAL_UNSPECIFIED, transparentIndex = NO_TRANSPARENT_COLOR;
    bool withControlBlock = true;
    bool interlaced = false;  // rows stored in the four passes 0/8, 4/8, 2/4, 1/2
};

struct GifLayout {
    int width = 0, height = 0;
    std::vector<TColor> globalPalette;  // a power of two entries, or empty
    int backgroundIndex = 0;
    int loopCount = -1;  // -1: no NETSCAPE2.0 block
    std::vector<GifFrameLayout> frames;
};

int WriteToBuffer(GifFileType* gif, const GifByteType* data, int length) {
    static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(data), length);
    return length;
}

struct MapDeleter {
    void operator()(ColorMapObject* m) const { GifFreeMapObject(m); }
};
using MapPtr = std::unique_ptr<ColorMapObject, MapDeleter>;

MapPtr MakeMap(const std::vector<TColor>& palette) {
    if (palette.empty()) return nullptr;
    std::vector<GifColorType> colours;
    for (TColor c : palette)
        colours.push_back(
            {GifByteType(GetRValue(c)), GifByteType(GetGValue(c)), GifByteType(GetBValue(c))});
    return MapPtr(GifMakeMapObject(int(colours.size()), colours.data()));
}

// Written record by record with the encoder's sequential API, which copies the colour tables
// it is given and frees everything it holds on close.
QByteArray EncodeGif(const GifLayout& layout) {
    QByteArray out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, WriteToBuffer, &error);
    if (!gif) throw std::runtime_error("EGifOpen failed");
    bool ok = true;
    auto check = [&ok](int result) { ok = ok && result != GIF_ERROR; };
    EGifSetGifVersion(gif, true);
    check(EGifPutScreenDesc(gif, layout.width, layout.height, 8, layout.backgroundIndex,
                            MakeMap(layout.globalPalette).get()));
    for (size_t f = 0; f < layout.frames.size(); ++f) {
        const GifFrameLayout& fl = layout.frames[f];
        if (f == 0 && layout.loopCount >= 0) {
            GifByteType loop[] = {1, GifByteType(layout.loopCount & 0xFF),
                                  GifByteType(layout.loopCount >> 8)};
            check(EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE));
            check(EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0"));
            check(EGifPutExtensionBlock(gif, 3, loop));
            check(EGifPutExtensionTrailer(gif));
        }
        if (fl.withControlBlock) {
            const GraphicsControlBlock gcb{fl.disposal, false, fl.delay, fl.transparentIndex};
            GifByteType bytes[4];
            const size_t n = EGifGCBToExtension(&gcb, bytes);
            check(EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(n), bytes));
        }
        // giflib 5.2 forgets, without freeing it, the previous frame's local table when a
        // frame has none: free it here so the sanitizer builds stay clean.
        if (fl.localPalette.empty() && gif->Image.ColorMap) {
            GifFreeMapObject(gif->Image.ColorMap);
            gif->Image.ColorMap = nullptr;
        }
        check(EGifPutImageDesc(gif, fl.left, fl.top, fl.width, fl.height, fl.interlaced,
                               MakeMap(fl.localPalette).get()));
        std::vector<int> rows;
        if (fl.interlaced) {
            for (const auto& [first, step] : {std::pair{0, 8}, {4, 8}, {2, 4}, {1, 2}})
                for (int y = first; y < fl.height; y += step) rows.push_back(y);
        } else {
            for (int y = 0; y < fl.height; ++y) rows.push_back(y);
        }
        std::vector<GifPixelType> line(size_t(fl.width));
        for (int y : rows) {
            std::copy_n(fl.indices.begin() + y * fl.width, fl.width, line.begin());
            check(EGifPutLine(gif, line.data(), fl.width));
        }
    }
    check(EGifCloseFile(gif, &error));
    if (!ok) throw std::runtime_error("GIF encoding failed");
    return out;
}

// A frame of one palette index everywhere.
GifFrameLayout Solid(int left, int top, int width, int height, GifByteType index) {
    GifFrameLayout f;
    f.left = left, f.top = top, f.width = width, f.height = height;
    f.indices.assign(size_t(width * height), index);
    return f;
}

TColor PixelAt(const QImage& img, int x, int y) {
    return ColorFromPixel(img.pixel(x, y));
}

constexpr TColor kGrey = RGB(120, 120, 120);
const std::vector<TColor> kPalette = {clWhite, clRed, clGreen, clBlue};

// --- Multi-frame decoding -----------------------------------------------------------------

// Screen 8 x 6, background index 3 (blue):
//  0: red at (1, 1) 4 x 3, keep; the rest of the screen shows the background
//  1: local palette of 8, yellow at (2, 2) 3 x 2 with one transparent pixel, restore background
//  2: green at (0, 0) 2 x 2, restore previous
//  3: white at (6, 4) 2 x 2
class AnimatedGifTest : public ::testing::Test {
protected:
    void SetUp() override {
        GifLayout layout;
        layout.width = 8, layout.height = 6;
        layout.globalPalette = kPalette;
        layout.backgroundIndex = 3;
        layout.loopCount = 0;
        GifFrameLayout f0 = Solid(1, 1, 4, 3, 1);
        f0.delay = 10, f0.disposal = DISPOSE_DO_NOT;
        GifFrameLayout f1 = Solid(2, 2, 3, 2, 5);
        f1.localPalette = {clBlack, clBlack, clBlack, clBlack, clBlack, clYellow, kGrey, clOlive};
        f1.indices[1] = 6;
        f1.transparentIndex = 6;
        f1.delay = 25, f1.disposal = DISPOSE_BACKGROUND;
        GifFrameLayout f2 = Solid(0, 0, 2, 2, 2);
        f2.delay = 7, f2.disposal = DISPOSE_PREVIOUS;
        GifFrameLayout f3 = Solid(6, 4, 2, 2, 0);
        f3.delay = 300;
        layout.frames = {f0, f1, f2, f3};
        bytes_ = EncodeGif(layout);
        gif_ = TGraphic::FromGif(bytes_);
    }
    QByteArray bytes_;
    std::shared_ptr<TGraphic> gif_;
};

TEST_F(AnimatedGifTest, FramesCarryTheirTimingDisposalAndPalettes) {
    ASSERT_EQ(gif_->kind(), TGraphic::Kind::Gif);
    const TGraphic::GifInfo* info = gif_->Gif();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(gif_->FrameCount(), 4);
    EXPECT_EQ(info->globalPaletteSize, 4);
    EXPECT_EQ(info->globalPalette, kPalette);
    EXPECT_EQ(info->loopCount, 0);
    EXPECT_EQ(gif_->Width(), 8);
    EXPECT_EQ(gif_->Height(), 6);
    struct Expected {
        int delay, disposal, transparentIndex;
        std::optional<TColor> transparentColor;
        int left, top, width, height, localPaletteSize;
    };
    const Expected expected[] = {
        {10, DISPOSE_DO_NOT, -1, std::nullopt, 1, 1, 4, 3, 0},
        {25, DISPOSE_BACKGROUND, 6, kGrey, 2, 2, 3, 2, 8},
        {7, DISPOSE_PREVIOUS, -1, std::nullopt, 0, 0, 2, 2, 0},
        {300, DISPOSAL_UNSPECIFIED, -1, std::nullopt, 6, 4, 2, 2, 0},
    };
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(::testing::Message() << "frame " << i);
        const TGraphic::GifFrame& f = info->frames[i];
        const Expected& e = expected[i];
        EXPECT_EQ(f.delay, e.delay);
        EXPECT_EQ(f.disposal, e.disposal);
        EXPECT_EQ(f.transparentIndex, e.transparentIndex);
        EXPECT_EQ(f.transparentColor, e.transparentColor);
        EXPECT_EQ((std::vector{f.left, f.top, f.width, f.height}),
                  (std::vector{e.left, e.top, e.width, e.height}));
        EXPECT_EQ(f.localPaletteSize, e.localPaletteSize);
        EXPECT_EQ(info->Image(int(i)).format(), QImage::Format_RGB32);
        EXPECT_EQ(info->Image(int(i)).size(), QSize(8, 6));
    }
}

// Each composed frame, written as the colour every pixel must have.
TEST_F(AnimatedGifTest, FramesAreComposedOnTheScreenWithDisposal) {
    auto inRect = [](int x, int y, int l, int t, int w, int h) {
        return x >= l && x < l + w && y >= t && y < t + h;
    };
    auto frame0 = [&](int x, int y) { return inRect(x, y, 1, 1, 4, 3) ? clRed : clBlue; };
    auto frame1 = [&](int x, int y) {
        // Its transparent pixel (3, 2) shows frame 0 beneath.
        return inRect(x, y, 2, 2, 3, 2) && !(x == 3 && y == 2) ? clYellow : frame0(x, y);
    };
    auto afterDispose1 = [&](int x, int y) {
        return inRect(x, y, 2, 2, 3, 2) ? clBlue : frame0(x, y);
    };
    auto frame2 = [&](int x, int y) {
        return inRect(x, y, 0, 0, 2, 2) ? clGreen : afterDispose1(x, y);
    };
    auto frame3 = [&](int x, int y) {  // frame 2 is undone before frame 3 is drawn
        return inRect(x, y, 6, 4, 2, 2) ? clWhite : afterDispose1(x, y);
    };
    const std::function<TColor(int, int)> expected[] = {frame0, frame1, frame2, frame3};
    // Frames are decoded when first asked for: asked in any order, each is the same.
    const std::vector<int> orders[] = {{0, 1, 2, 3}, {3, 0, 2, 1}, {2, 2, 1, 3, 0}};
    for (const std::vector<int>& order : orders) {
        const auto gif = TGraphic::FromGif(bytes_);
        for (int i : order) {
            SCOPED_TRACE(::testing::Message()
                         << "frame " << i << " of order starting " << order[0]);
            gif->SetCurrentFrame(i);
            EXPECT_EQ(gif->CurrentFrame(), i);
            for (int y = 0; y < 6; ++y)
                for (int x = 0; x < 8; ++x)
                    ASSERT_EQ(PixelAt(gif->Pixels(), x, y), expected[i](x, y)) << x << "," << y;
            EXPECT_EQ(gif->TransparentColor(), gif->Gif()->frames[size_t(i)].transparentColor);
        }
    }
}

TEST_F(AnimatedGifTest, FrameIndexOutsideTheFramesKeepsTheCurrentFrame) {
    gif_->SetCurrentFrame(2);
    for (int bad : {-1, 4, 100}) {
        gif_->SetCurrentFrame(bad);
        EXPECT_EQ(gif_->CurrentFrame(), 2) << bad;
    }
}

TEST_F(AnimatedGifTest, CopySharesTheFramesAndKeepsItsOwnCurrentFrame) {
    gif_->SetCurrentFrame(1);
    gif_->Transparent = true;
    TGraphic copy(*gif_);
    EXPECT_EQ(copy.CurrentFrame(), 1);
    EXPECT_TRUE(copy.Transparent);
    EXPECT_EQ(copy.Pixels(), gif_->Pixels());
    copy.SetCurrentFrame(3);
    EXPECT_EQ(gif_->CurrentFrame(), 1);
}

TEST(GifLoopTest, LoopCountComesFromTheNetscapeBlock) {
    for (int loops : {-1, 0, 1, 5, 300, 65535}) {
        SCOPED_TRACE(loops);
        GifLayout layout;
        layout.width = 2, layout.height = 2;
        layout.globalPalette = kPalette;
        layout.loopCount = loops;
        layout.frames = {Solid(0, 0, 2, 2, 1), Solid(0, 0, 2, 2, 2)};
        EXPECT_EQ(TGraphic::FromGif(EncodeGif(layout))->Gif()->loopCount, loops);
    }
}

TEST(GifPaletteTest, PaletteSizesAreReported) {
    for (int bits = 1; bits <= 8; ++bits) {
        SCOPED_TRACE(bits);
        GifLayout layout;
        layout.width = 3, layout.height = 1;
        for (int i = 0; i < (1 << bits); ++i) layout.globalPalette.push_back(RGB(i, 255 - i, 7));
        layout.frames = {Solid(0, 0, 3, 1, GifByteType((1 << bits) - 1))};
        auto g = TGraphic::FromGif(EncodeGif(layout));
        EXPECT_EQ(g->Gif()->globalPaletteSize, 1 << bits);
        EXPECT_EQ(g->Gif()->frames[0].localPaletteSize, 0);
        EXPECT_EQ(PixelAt(g->Pixels(), 2, 0), layout.globalPalette.back());
        EXPECT_EQ(g->Gif()->frames[0].delay, 0);
    }
}

// A frame without a Graphics Control Extension has no delay, disposal or transparency.
TEST(GifPaletteTest, FrameWithoutControlBlockHasNoTransparency) {
    GifLayout layout;
    layout.width = 2, layout.height = 2;
    layout.globalPalette = kPalette;
    layout.frames = {Solid(0, 0, 2, 2, 1)};
    layout.frames[0].withControlBlock = false;
    auto g = TGraphic::FromGif(EncodeGif(layout));
    const TGraphic::GifFrame& f = g->Gif()->frames[0];
    EXPECT_EQ(f.transparentIndex, -1);
    EXPECT_EQ(f.transparentColor, std::nullopt);
    EXPECT_EQ(f.delay, 0);
    EXPECT_EQ(g->TransparentColor(), std::nullopt);
}

// --- Transparent copies of GIFs and JPEGs -------------------------------------------------

constexpr TColor kScene = RGB(1, 99, 200);

class TransparentCopyTest : public ::testing::Test {
protected:
    TransparentCopyTest() : scene_(10, 8) { scene_.Canvas()->Brush.Color = kScene; }
    void Clear() { scene_.Canvas()->FillRect(scene_.Canvas()->ClipRect()); }
    // Draws at (1, 1) and returns each picture pixel's colour as it landed on the scene.
    QImage DrawnAt11(const TGraphic& g) {
        Clear();
        scene_.Canvas()->Draw(1, 1, g);
        return scene_.Image().copy(1, 1, g.Width(), g.Height());
    }
    TBitmap scene_;
};

// A 4 x 3 GIF: index 0 (grey) as background, 1 red, 2 grey again, 3 green.
GifLayout FourByThree(int transparentIndex) {
    GifLayout layout;
    layout.width = 4, layout.height = 3;
    layout.globalPalette = {kGrey, clRed, kGrey, clGreen};
    GifFrameLayout f = Solid(0, 0, 4, 3, 0);
    f.indices = {0, 1, 2, 3, 3, 2, 1, 0, 1, 1, 0, 0};
    f.transparentIndex = transparentIndex;
    layout.frames = {f};
    return layout;
}

TEST_F(TransparentCopyTest, GifLeavesOutItsTransparencyColourOnlyWhenItHasAnIndex) {
    struct Case {
        const char* name;
        int transparentIndex;
        bool transparent;
        std::optional<TColor> leftOut;
    };
    const Case cases[] = {
        // Both index 0 and 2 are grey: transparency goes by colour, not by index.
        {"index 2, transparent", 2, true, kGrey},
        {"index 1, transparent", 1, true, clRed},
        {"no index, transparent", NO_TRANSPARENT_COLOR, true, std::nullopt},
        {"index 2, opaque control", 2, false, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto g = TGraphic::FromGif(EncodeGif(FourByThree(c.transparentIndex)));
        g->Transparent = c.transparent;
        const QImage drawn = DrawnAt11(*g);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 4; ++x) {
                const TColor src = PixelAt(g->Pixels(), x, y);
                ASSERT_EQ(PixelAt(drawn, x, y), c.leftOut && src == *c.leftOut ? kScene : src)
                    << x << "," << y;
            }
    }
}

// A first frame with a transparency index leaves the screen outside it in that colour, so a
// transparent copy leaves the uncovered area out too.
TEST_F(TransparentCopyTest, UncoveredScreenOfATransparentGifIsLeftOut) {
    GifLayout layout;
    layout.width = 6, layout.height = 5;
    layout.globalPalette = kPalette;
    layout.backgroundIndex = 2;
    GifFrameLayout f = Solid(2, 1, 2, 2, 1);
    f.indices[3] = 3;
    f.transparentIndex = 3;
    layout.frames = {f};
    auto g = TGraphic::FromGif(EncodeGif(layout));
    g->Transparent = true;
    const QImage drawn = DrawnAt11(*g);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x) {
            const bool red = x >= 2 && x < 4 && y >= 1 && y < 3 && !(x == 3 && y == 2);
            ASSERT_EQ(PixelAt(drawn, x, y), red ? clRed : kScene) << x << "," << y;
        }
}

TEST_F(TransparentCopyTest, OpaqueGifShowsThePaletteBackgroundAroundItsFrame) {
    GifLayout layout;
    layout.width = 5, layout.height = 4;
    layout.globalPalette = kPalette;
    layout.backgroundIndex = 2;
    layout.frames = {Solid(1, 1, 2, 2, 1)};
    auto g = TGraphic::FromGif(EncodeGif(layout));
    g->Transparent = true;
    const QImage drawn = DrawnAt11(*g);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x) {
            const bool red = x >= 1 && x < 3 && y >= 1 && y < 3;
            ASSERT_EQ(PixelAt(drawn, x, y), red ? clRed : clGreen) << x << "," << y;
        }
}

QByteArray Encode(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

TEST_F(TransparentCopyTest, JpegIsNeverTransparent) {
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(QColor(250, 250, 250));
    auto g = TGraphic::Decode(Encode(image, "JPEG"));
    ASSERT_EQ(g->kind(), TGraphic::Kind::Jpeg);
    g->Transparent = true;
    EXPECT_EQ(g->TransparentColor(), std::nullopt);
    EXPECT_EQ(g->FrameCount(), 1);
    Clear();
    scene_.Canvas()->Draw(1, 1, *g);
    for (int y = 1; y < 7; ++y)
        for (int x = 1; x < 9; ++x) {
            const TColor c = scene_.Canvas()->Pixel(x, y);
            ASSERT_GT(GetRValue(c), 200) << x << "," << y;  // the picture, not the scene
            ASSERT_GT(GetGValue(c), 200) << x << "," << y;
        }
}

// --- Bitmaps, sniffing and errors ---------------------------------------------------------

TEST(BitmapPictureTest, DecodedBitmapKeepsExactColoursAndItsCornerIsTheTransparentColour) {
    QImage image(5, 3, QImage::Format_RGB888);
    image.fill(QColor(120, 120, 120));
    image.setPixelColor(0, 2, QColor(0, 0, 0));
    image.setPixelColor(4, 0, QColor(1, 2, 3));
    auto g = TGraphic::Decode(Encode(image, "BMP"));
    ASSERT_EQ(g->kind(), TGraphic::Kind::Bitmap);
    ASSERT_NE(g->Bitmap(), nullptr);
    EXPECT_EQ(g->Width(), 5);
    EXPECT_EQ(g->Height(), 3);
    EXPECT_EQ(g->Pixels().format(), QImage::Format_RGB32);
    EXPECT_EQ(PixelAt(g->Pixels(), 1, 1), kGrey);
    EXPECT_EQ(PixelAt(g->Pixels(), 4, 0), RGB(1, 2, 3));
    EXPECT_EQ(g->TransparentColor(), clBlack);
    // Read at the moment of asking, from the live raster.
    g->Bitmap()->Canvas()->Pixels(0, 2) = clYellow;
    EXPECT_EQ(g->TransparentColor(), clYellow);
    EXPECT_EQ(PixelAt(g->Pixels(), 0, 2), clYellow);
}

TEST(BitmapPictureTest, CopyHasItsOwnRaster) {
    auto g = TGraphic::NewBitmap(3, 2);
    EXPECT_EQ(g->TransparentColor(), clWhite);
    TGraphic copy(*g);
    copy.Bitmap()->Canvas()->Pixels(0, 1) = clRed;
    EXPECT_EQ(copy.TransparentColor(), clRed);
    EXPECT_EQ(g->TransparentColor(), clWhite);
    g->Bitmap()->Canvas()->Pixels(2, 0) = clGreen;
    EXPECT_EQ(PixelAt(copy.Pixels(), 2, 0), clWhite);
}

TEST(DecodeTest, BrokenOrUnknownDataThrows) {
    GifLayout layout;
    layout.width = 4, layout.height = 4;
    layout.globalPalette = kPalette;
    layout.frames = {Solid(0, 0, 4, 4, 1)};
    const QByteArray gif = EncodeGif(layout);
    // 1 x 1 screen and frame, neither with a colour table; LZW: clear, index 0, end.
    const char noPaletteBytes[] =
        "GIF89a\x01\x00\x01\x00\x00\x00\x00"
        "\x2C\x00\x00\x00\x00\x01\x00\x01\x00\x00"
        "\x02\x02\x44\x01\x00\x3B";
    const QByteArray noPalette(noPaletteBytes, sizeof noPaletteBytes - 1);
    struct Case {
        const char* name;
        QByteArray data;
    };
    const Case cases[] = {
        {"empty", QByteArray()},
        {"unknown signature", QByteArray("PK\x03\x04 not a picture")},
        {"GIF header only", gif.left(13)},
        {"truncated GIF", gif.left(gif.size() - 8)},
        {"GIF without any colour table", noPalette},
        {"BMP signature, no bitmap", QByteArray("BM garbage garbage garbage")},
        {"JPEG signature, no JPEG", QByteArray("\xFF\xD8\xFF garbage")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(TGraphic::Decode(c.data), Exception);
    }
    EXPECT_THROW(TGraphic::FromGif(QByteArray("GIF89a")), Exception);
    EXPECT_THROW(TGraphic::FromJpeg(gif), Exception);
    EXPECT_THROW(TGraphic::FromBitmap(QImage()), Exception);
}

TEST(DecodeTest, SignatureChoosesTheDecoder) {
    QImage image(3, 3, QImage::Format_RGB32);
    image.fill(Qt::red);
    GifLayout layout;
    layout.width = 3, layout.height = 3;
    layout.globalPalette = kPalette;
    layout.frames = {Solid(0, 0, 3, 3, 1)};
    struct Case {
        const char* name;
        QByteArray data;
        TGraphic::Kind kind;
    };
    const Case cases[] = {
        {"BMP", Encode(image, "BMP"), TGraphic::Kind::Bitmap},
        {"GIF", EncodeGif(layout), TGraphic::Kind::Gif},
        {"JPEG", Encode(image, "JPEG"), TGraphic::Kind::Jpeg},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto g = TGraphic::Decode(c.data);
        EXPECT_EQ(g->kind(), c.kind);
        EXPECT_EQ(g->Width(), 3);
        EXPECT_EQ(g->Height(), 3);
        EXPECT_EQ(g->Pixels().format(), QImage::Format_RGB32);
        EXPECT_GT(qRed(g->Pixels().pixel(1, 1)), 200);
        EXPECT_EQ(g->Bitmap() != nullptr, c.kind == TGraphic::Kind::Bitmap);
    }
}

// --- Embedded pictures --------------------------------------------------------------------

TEST(LoadPictureTest, EmbeddedPictureIsDecoded) {
    auto g = LoadPicture(QStringLiteral(":/shell/icon.bmp"));
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->kind(), TGraphic::Kind::Bitmap);
    EXPECT_FALSE(g->Empty());
}

TEST(LoadPictureDeathTest, MissingPictureStopsTheProgramNamingIt) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(LoadPicture(QStringLiteral(":/spectrolab/NoSuchPicture.gif")),
                 "NoSuchPicture\\.gif");
}

}  // namespace

// --- Frames decoded when first asked for -------------------------------------------------

// Rows of an interlaced frame arrive in four passes and are put back in picture order, in the
// first frame (decoded on loading) as in a later one (decoded when asked for).
TEST(GifInterlaceTest, InterlacedRowsArePutBackInOrder) {
    GifLayout layout;
    layout.width = 3, layout.height = 11;
    layout.globalPalette = kPalette;
    for (int f = 0; f < 2; ++f) {
        GifFrameLayout frame = Solid(0, 0, 3, 11, 0);
        for (int y = 0; y < 11; ++y)
            std::fill_n(frame.indices.begin() + y * 3, 3, GifByteType((y + f) % 4));
        frame.interlaced = true;
        layout.frames.push_back(frame);
    }
    const auto gif = TGraphic::FromGif(EncodeGif(layout));
    for (int f = 0; f < 2; ++f)
        for (int y = 0; y < 11; ++y)
            EXPECT_EQ(PixelAt(gif->Gif()->Image(f), 1, y), kPalette[size_t((y + f) % 4)])
                << "frame " << f << " row " << y;
}

// A two-frame GIF whose second frame's compressed data is garbage within intact blocks: the
// file's structure reads, so the picture loads; the broken frame fails when it is asked for.
class BrokenSecondFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        GifLayout layout;
        layout.width = 4, layout.height = 4;
        layout.globalPalette = kPalette;
        layout.frames = {Solid(0, 0, 4, 4, 1), Solid(1, 2, 3, 1, 2)};
        QByteArray bytes = EncodeGif(layout);
        // Image separator, left 1, top 2, 3 x 1, no local table: then the LZW code size and
        // the first data block, whose bytes become all ones (codes never yet defined).
        const int desc = bytes.indexOf(QByteArray("\x2C\x01\x00\x02\x00\x03\x00\x01\x00\x00", 10));
        ASSERT_GT(desc, 0);
        const int length = static_cast<unsigned char>(bytes[desc + 11]);
        ASSERT_GT(length, 0);
        for (int i = 0; i < length; ++i) bytes[desc + 12 + i] = char(0xFF);
        gif_ = TGraphic::FromGif(bytes);
    }
    std::shared_ptr<TGraphic> gif_;
};

TEST_F(BrokenSecondFrameTest, LoadsAndFailsOnlyWhenTheBrokenFrameIsAskedFor) {
    ASSERT_EQ(gif_->FrameCount(), 2);
    EXPECT_EQ(PixelAt(gif_->Gif()->Image(0), 0, 0), clRed);
    EXPECT_THROW(gif_->Gif()->Image(1), Exception);
    EXPECT_THROW(gif_->Gif()->Image(1), Exception) << "and again when asked again";
    EXPECT_EQ(PixelAt(gif_->Gif()->Image(0), 3, 3), clRed) << "the first frame stays";
}

TEST_F(BrokenSecondFrameTest, AnimatorStopsOnTheFirstFrame) {
    TGIFAnimator animator(nullptr);
    animator.resize(4, 4);
    animator.SetImage(gif_);
    animator.SetFrameIndex(1);
    animator.SetAnimate(true);
    const QImage shown = animator.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_FALSE(animator.Animate());
    EXPECT_FALSE(animator.FrameTimer().isActive());
    EXPECT_EQ(animator.FrameIndex(), 0);
    EXPECT_EQ(PixelAt(shown, 2, 2), clRed);
}

// Frames hidden under a later full, opaque frame are stepped over when a later frame is asked
// for first. Whatever the order of asking, every frame equals the frame composed in file order,
// including where the full frame does not hide what came before (a transparency index, or a
// disposal that brings the earlier screen back).
TEST(GifCoveringFrameTest, AnyOrderOfAskingGivesTheFramesOfFileOrder) {
    struct Case {
        const char* name;
        int transparentIndex;  // of the full frame
        int disposal;          // of the full frame
    };
    const Case cases[] = {
        {"opaque full frame", NO_TRANSPARENT_COLOR, DISPOSE_DO_NOT},
        {"full frame disposed to the background", NO_TRANSPARENT_COLOR, DISPOSE_BACKGROUND},
        {"full frame with a transparency index", 0, DISPOSE_DO_NOT},
        {"full frame restoring the screen before it", NO_TRANSPARENT_COLOR, DISPOSE_PREVIOUS},
    };
    const std::vector<int> orders[] = {{3, 0, 1, 2, 4}, {4, 2}, {2, 1, 0}, {1, 4, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GifLayout layout;
        layout.width = 5, layout.height = 4;
        layout.globalPalette = kPalette;
        layout.backgroundIndex = 3;
        GifFrameLayout full = Solid(0, 0, 5, 4, 2);
        full.indices[7] = 0;  // (2, 1): white, or with a transparency index of 0 showing frame 1
        full.transparentIndex = c.transparentIndex;
        full.disposal = c.disposal;
        GifFrameLayout corner = Solid(3, 2, 2, 2, 0);
        corner.disposal = DISPOSE_BACKGROUND;
        layout.frames = {Solid(0, 0, 3, 3, 1), Solid(2, 1, 1, 1, 0), full, corner,
                         Solid(0, 3, 5, 1, 1)};
        const QByteArray bytes = EncodeGif(layout);
        const auto reference = TGraphic::FromGif(bytes);
        std::vector<QImage> inFileOrder;
        for (int f = 0; f < 5; ++f) inFileOrder.push_back(reference->Gif()->Image(f));
        for (const std::vector<int>& order : orders) {
            const auto gif = TGraphic::FromGif(bytes);
            for (int f : order)
                EXPECT_EQ(gif->Gif()->Image(f), inFileOrder[size_t(f)])
                    << "frame " << f << " asked in an order starting " << order[0];
        }
    }
}

// --- Pixels decoded when first asked for --------------------------------------------------

namespace {

// Every pixel a colour of its own, so that a row or column out of place shows.
QImage Numbered(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) image.setPixel(x, y, qRgb(40 * x + 1, 60 * y + 2, 7));
    return image;
}

// The same bitmap stored top-down: rows in picture order, the header's height negative.
QByteArray TopDownBitmap(const QImage& image) {
    QByteArray bmp = Encode(image.convertToFormat(QImage::Format_RGB888), "BMP");
    const int offset = qFromLittleEndian<qint32>(bmp.constData() + 10);
    const int stride = (image.width() * 3 + 3) & ~3;
    const QByteArray rows = bmp.mid(offset, stride * image.height());
    for (int y = 0; y < image.height(); ++y)
        bmp.replace(offset + y * stride, stride,
                    rows.mid((image.height() - 1 - y) * stride, stride));
    qToLittleEndian<qint32>(-image.height(), bmp.data() + 22);
    return bmp;
}

}  // namespace

// Loading reads the size from the header; the pixels, read at the first request, are the ones
// an immediate decode gives, and a copy made before that reads the same pixels for itself.
TEST(DecodedWhenAskedTest, SizeComesFromTheHeaderAndPixelsFromTheFirstRequest) {
    const QImage numbered = Numbered(5, 3);
    QImage gifPixels(4, 3, QImage::Format_RGB32);
    const GifLayout gif = FourByThree(NO_TRANSPARENT_COLOR);
    for (int i = 0; i < 12; ++i)
        gifPixels.setPixel(i % 4, i / 4,
                           PixelFromColor(gif.globalPalette[gif.frames[0].indices[size_t(i)]]));
    struct Case {
        const char* name;
        QByteArray data;
        QImage expected;
    };
    const Case cases[] = {
        {"bitmap", Encode(numbered.convertToFormat(QImage::Format_RGB888), "BMP"), numbered},
        {"top-down bitmap", TopDownBitmap(numbered), numbered},
        {"GIF", EncodeGif(gif), gifPixels},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto g = TGraphic::Decode(c.data);
        EXPECT_FALSE(g->Decoded());
        EXPECT_EQ(QSize(g->Width(), g->Height()), c.expected.size());
        EXPECT_FALSE(g->Empty());
        EXPECT_FALSE(g->Decoded()) << "the size is the header's";
        const TGraphic copy(*g);
        EXPECT_EQ(g->Pixels(), c.expected);
        EXPECT_TRUE(g->Decoded());
        EXPECT_EQ(copy.Pixels(), c.expected);
        EXPECT_EQ(g->Pixels(), TGraphic::Decode(c.data)->Pixels()) << "as decoded at once";
    }
}

// The canvas, the transparent colour and a copy of a bitmap not yet decoded all start from the
// file's pixels, and a copy keeps its own.
TEST(DecodedWhenAskedTest, AnUndecodedBitmapDrawsOverItsOwnPixels) {
    const QImage numbered = Numbered(5, 3);
    const auto g = TGraphic::Decode(Encode(numbered.convertToFormat(QImage::Format_RGB888), "BMP"));
    TGraphic copy(*g);
    copy.Bitmap()->Canvas()->Pixels(1, 1) = clYellow;
    EXPECT_EQ(PixelAt(copy.Pixels(), 1, 1), clYellow);
    EXPECT_EQ(PixelAt(copy.Pixels(), 2, 1), ColorFromPixel(numbered.pixel(2, 1)));
    EXPECT_FALSE(g->Decoded()) << "the copy reads the file for itself";
    EXPECT_EQ(g->TransparentColor(), ColorFromPixel(numbered.pixel(0, 2)));
    EXPECT_EQ(g->Pixels(), numbered);
}

// A bitmap whose header reads but whose colour table is cut off loads with its size and fails
// where its pixels are asked for, each time.
TEST(DecodedWhenAskedTest, PixelsThatCannotBeDecodedFailWhenAskedFor) {
    QImage indexed(4, 2, QImage::Format_Indexed8);
    indexed.setColorTable(QList<QRgb>(200, qRgb(1, 2, 3)));
    indexed.fill(5);
    const QByteArray whole = Encode(indexed, "BMP");
    ASSERT_EQ(whole.at(28), 8) << "an 8-bit bitmap with a colour table";
    const auto g = TGraphic::Decode(whole.left(54));
    EXPECT_EQ(QSize(g->Width(), g->Height()), QSize(4, 2));
    EXPECT_THROW(g->Pixels(), Exception);
    EXPECT_THROW(g->Pixels(), Exception) << "and again when asked again";
    EXPECT_FALSE(g->Decoded());
}
