// Picture decoding: GIFs frame by frame with giflib, bitmaps and JPEGs with Qt's readers.
#include "picture.h"

#include <gif_lib.h>

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "exception.h"

namespace {

struct MemoryReader {
    const GifByteType* data;
    size_t size;
    size_t pos = 0;
};

int ReadFromMemory(GifFileType* gif, GifByteType* buffer, int length) {
    auto* in = static_cast<MemoryReader*>(gif->UserData);
    const size_t n = std::min(size_t(std::max(length, 0)), in->size - in->pos);
    std::memcpy(buffer, in->data + in->pos, n);
    in->pos += n;
    return int(n);
}

struct GifCloser {
    void operator()(GifFileType* gif) const { DGifCloseFile(gif, nullptr); }
};

QString GifError(int code) {
    const char* text = GifErrorString(code);
    return QStringLiteral("GIF picture cannot be read: %1")
        .arg(text ? QString::fromLatin1(text) : QString::number(code));
}

TColor PaletteColor(const ColorMapObject* map, int index) {
    const GifColorType& c = map->Colors[index];
    return RGB(c.Red, c.Green, c.Blue);
}

// The NETSCAPE2.0 application extension, followed by its sub-block 1, lo, hi: the loop count
// (0 = for ever). Searched among the blocks before any frame and at the end of the file.
int LoopCount(const GifFileType* gif) {
    auto scan = [](const ExtensionBlock* blocks, int count) {
        for (int i = 0; i + 1 < count; ++i) {
            const ExtensionBlock& app = blocks[i];
            const ExtensionBlock& sub = blocks[i + 1];
            if (app.Function == APPLICATION_EXT_FUNC_CODE && app.ByteCount == 11 &&
                std::memcmp(app.Bytes, "NETSCAPE2.0", 11) == 0 &&
                sub.Function == CONTINUE_EXT_FUNC_CODE && sub.ByteCount >= 3 && sub.Bytes[0] == 1)
                return int(sub.Bytes[1]) | (int(sub.Bytes[2]) << 8);
        }
        return -1;
    };
    int loops = scan(gif->ExtensionBlocks, gif->ExtensionBlockCount);
    for (int f = 0; loops < 0 && f < gif->ImageCount; ++f)
        loops = scan(gif->SavedImages[f].ExtensionBlocks, gif->SavedImages[f].ExtensionBlockCount);
    return loops;
}

// Qt's reader for exactly this format: data of another kind is an error, not a picture.
QImage ReadWithQt(const QByteArray& data, const char* format) {
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

}  // namespace

std::shared_ptr<TGraphic> TGraphic::FromBitmap(const QImage& image) {
    if (image.isNull()) throw Exception(QStringLiteral("Bitmap picture is empty or unreadable"));
    std::shared_ptr<TGraphic> g(new TGraphic);
    g->kind_ = Kind::Bitmap;
    g->bitmap_ = std::make_unique<TBitmap>(image);
    return g;
}

std::shared_ptr<TGraphic> TGraphic::NewBitmap(int width, int height) {
    std::shared_ptr<TGraphic> g(new TGraphic);
    g->kind_ = Kind::Bitmap;
    g->bitmap_ = std::make_unique<TBitmap>(width, height);
    return g;
}

// Every frame is composed onto the logical screen as a viewer would show it:
// - Before the first frame the screen holds the "background": the first frame's transparency
//   colour when it has a transparency index (so that what the first frame leaves uncovered or
//   transparent is left out again when the picture is drawn transparently), otherwise the global
//   palette's background entry, or black without a global palette.
// - A frame's pixels with its transparency index keep what lies beneath; indices beyond the
//   palette draw black.
// - After a frame is shown its disposal applies: 0 and 1 keep it, 2 restores its rectangle to
//   the background, 3 restores the screen as it was before the frame.
std::shared_ptr<TGraphic> TGraphic::FromGif(const QByteArray& data) {
    MemoryReader reader{reinterpret_cast<const GifByteType*>(data.constData()),
                        size_t(data.size())};
    int error = 0;
    std::unique_ptr<GifFileType, GifCloser> gif(DGifOpen(&reader, ReadFromMemory, &error));
    if (!gif) throw Exception(GifError(error));
    if (DGifSlurp(gif.get()) == GIF_ERROR) throw Exception(GifError(gif->Error));
    if (gif->ImageCount <= 0) throw Exception(QStringLiteral("GIF picture has no frame"));

    auto info = std::make_shared<GifInfo>();
    const ColorMapObject* global = gif->SColorMap;
    if (global) {
        info->globalPaletteSize = global->ColorCount;
        for (int i = 0; i < global->ColorCount; ++i)
            info->globalPalette.push_back(PaletteColor(global, i));
    }
    info->loopCount = LoopCount(gif.get());

    const int screenW = gif->SWidth, screenH = gif->SHeight;
    QImage screen(screenW, screenH, QImage::Format_RGB32);
    if (screen.isNull())
        throw Exception(
            QStringLiteral("GIF picture has an unusable size %1 x %2").arg(screenW).arg(screenH));

    std::vector<GraphicsControlBlock> controls(size_t(gif->ImageCount));
    for (int f = 0; f < gif->ImageCount; ++f) {
        GraphicsControlBlock& gcb = controls[size_t(f)];
        if (DGifSavedExtensionToGCB(gif.get(), f, &gcb) == GIF_ERROR)
            gcb = GraphicsControlBlock{DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};
    }

    auto transparentColorOf = [&](int f) -> std::optional<TColor> {
        const SavedImage& img = gif->SavedImages[f];
        const ColorMapObject* map = img.ImageDesc.ColorMap ? img.ImageDesc.ColorMap : global;
        const int index = controls[size_t(f)].TransparentColor;
        if (index < 0 || !map || index >= map->ColorCount) return std::nullopt;
        return PaletteColor(map, index);
    };

    TColor background = clBlack;
    if (const auto first = transparentColorOf(0))
        background = *first;
    else if (global && gif->SBackGroundColor < global->ColorCount)
        background = PaletteColor(global, gif->SBackGroundColor);
    const QRgb backgroundPixel = PixelFromColor(background);
    screen.fill(backgroundPixel);

    for (int f = 0; f < gif->ImageCount; ++f) {
        const SavedImage& img = gif->SavedImages[f];
        const GifImageDesc& desc = img.ImageDesc;
        const GraphicsControlBlock& gcb = controls[size_t(f)];
        const ColorMapObject* map = desc.ColorMap ? desc.ColorMap : global;
        if (!map) throw Exception(QStringLiteral("GIF frame %1 has no colour table").arg(f));

        GifFrame frame;
        frame.delay = gcb.DelayTime;
        frame.disposal = gcb.DisposalMode;
        frame.transparentIndex = gcb.TransparentColor;
        frame.transparentColor = transparentColorOf(f);
        frame.left = desc.Left;
        frame.top = desc.Top;
        frame.width = desc.Width;
        frame.height = desc.Height;
        frame.localPaletteSize = desc.ColorMap ? desc.ColorMap->ColorCount : 0;

        const QImage before = gcb.DisposalMode == DISPOSE_PREVIOUS ? screen.copy() : QImage();
        // The frame's rectangle clipped to the screen.
        const int x0 = std::max(desc.Left, 0), x1 = std::min(desc.Left + desc.Width, screenW);
        const int y0 = std::max(desc.Top, 0), y1 = std::min(desc.Top + desc.Height, screenH);
        if (img.RasterBits) {
            // The pixel of every index, looked up once per frame rather than once per pixel.
            QRgb pixelOf[256];
            for (int index = 0; index < 256; ++index)
                pixelOf[index] = index < map->ColorCount ? PixelFromColor(PaletteColor(map, index))
                                                         : PixelFromColor(clBlack);
            for (int y = y0; y < y1; ++y) {
                const GifByteType* src = img.RasterBits + size_t(y - desc.Top) * size_t(desc.Width);
                auto* dst = reinterpret_cast<QRgb*>(screen.scanLine(y));
                for (int x = x0; x < x1; ++x) {
                    const int index = src[x - desc.Left];
                    if (index == gcb.TransparentColor) continue;
                    dst[x] = pixelOf[index];
                }
            }
        }
        frame.image = screen.copy();
        info->frames.push_back(std::move(frame));

        if (gcb.DisposalMode == DISPOSE_BACKGROUND) {
            for (int y = y0; y < y1; ++y) {
                auto* dst = reinterpret_cast<QRgb*>(screen.scanLine(y));
                std::fill(dst + x0, dst + std::max(x0, x1), backgroundPixel);
            }
        } else if (gcb.DisposalMode == DISPOSE_PREVIOUS) {
            screen = before;
        }
    }

    std::shared_ptr<TGraphic> g(new TGraphic);
    g->kind_ = Kind::Gif;
    g->gif_ = std::move(info);
    return g;
}

std::shared_ptr<TGraphic> TGraphic::FromJpeg(const QByteArray& data) {
    const QImage image = ReadWithQt(data, "JPEG");
    if (image.isNull()) throw Exception(QStringLiteral("JPEG picture cannot be read"));
    std::shared_ptr<TGraphic> g(new TGraphic);
    g->kind_ = Kind::Jpeg;
    g->jpeg_ = image.convertToFormat(QImage::Format_RGB32);
    return g;
}

std::shared_ptr<TGraphic> TGraphic::Decode(const QByteArray& data) {
    if (data.startsWith("BM")) {
        const QImage image = ReadWithQt(data, "BMP");
        if (image.isNull()) throw Exception(QStringLiteral("Bitmap picture cannot be read"));
        return FromBitmap(image);
    }
    if (data.startsWith("GIF8")) return FromGif(data);
    if (data.startsWith("\xFF\xD8")) return FromJpeg(data);
    throw Exception(QStringLiteral("Picture format not recognised (neither BMP, GIF nor JPEG)"));
}

TGraphic::TGraphic(const TGraphic& other)
    : Transparent(other.Transparent),
      kind_(other.kind_),
      bitmap_(other.bitmap_ ? std::make_unique<TBitmap>(*other.bitmap_) : nullptr),
      gif_(other.gif_),
      jpeg_(other.jpeg_),
      frame_(other.frame_) {}

int TGraphic::Width() const {
    return Pixels().width();
}
int TGraphic::Height() const {
    return Pixels().height();
}

std::optional<TColor> TGraphic::TransparentColor() const {
    switch (kind_) {
        case Kind::Bitmap: {
            const QImage& img = bitmap_->Image();
            if (img.width() <= 0 || img.height() <= 0) return std::nullopt;
            return ColorFromPixel(
                reinterpret_cast<const QRgb*>(img.constScanLine(img.height() - 1))[0]);
        }
        case Kind::Gif:
            return gif_->frames[size_t(frame_)].transparentColor;
        case Kind::Jpeg:
            break;
    }
    return std::nullopt;
}

const QImage& TGraphic::Pixels() const {
    switch (kind_) {
        case Kind::Bitmap:
            return bitmap_->Image();
        case Kind::Gif:
            return gif_->frames[size_t(frame_)].image;
        case Kind::Jpeg:
            break;
    }
    return jpeg_;
}

int TGraphic::FrameCount() const {
    return kind_ == Kind::Gif ? int(gif_->frames.size()) : 1;
}

// An index outside the frames keeps the current frame.
void TGraphic::SetCurrentFrame(int index) {
    if (index >= 0 && index < FrameCount()) frame_ = index;
}

std::shared_ptr<TGraphic> LoadPicture(const QString& resourcePath) {
    QFile file(resourcePath);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "Start-up error: the picture %s is not embedded in the program.\n",
                     qUtf8Printable(resourcePath));
        std::abort();
    }
    try {
        return TGraphic::Decode(file.readAll());
    } catch (const Exception& e) {
        std::fprintf(stderr, "Start-up error: the embedded picture %s cannot be decoded: %s\n",
                     qUtf8Printable(resourcePath), e.what());
        std::abort();
    }
}
