// Picture decoding: GIFs frame by frame with giflib, bitmaps and JPEGs with Qt's readers.
#include "shell/raster/picture.h"

#include <gif_lib.h>

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "shell/base/exception.h"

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

using GifHandle = std::unique_ptr<GifFileType, GifCloser>;

// A giflib reader over the bytes of `data`, which must outlive it.
GifHandle OpenGif(const QByteArray& data, MemoryReader& reader) {
    reader =
        MemoryReader{reinterpret_cast<const GifByteType*>(data.constData()), size_t(data.size())};
    int error = 0;
    GifHandle gif(DGifOpen(&reader, ReadFromMemory, &error));
    if (!gif) throw Exception(GifError(error));
    return gif;
}

void Check(GifFileType* gif, int result) {
    if (result == GIF_ERROR) throw Exception(GifError(gif->Error));
}

// One extension record, read through to its end: its function code, its first data block and
// the first sub-block after it (where NETSCAPE2.0 keeps its loop count).
struct Extension {
    int function = 0;
    QByteArray data;
    std::optional<QByteArray> firstSub;
};
Extension ReadExtension(GifFileType* gif) {
    auto bytes = [](const GifByteType* block) {
        return QByteArray(reinterpret_cast<const char*>(block + 1), block[0]);
    };
    Extension ext;
    GifByteType* block = nullptr;
    Check(gif, DGifGetExtension(gif, &ext.function, &block));
    if (block) ext.data = bytes(block);
    while (block) {
        Check(gif, DGifGetExtensionNext(gif, &block));
        if (block && !ext.firstSub) ext.firstSub = bytes(block);
    }
    return ext;
}

// Steps over the compressed image after a descriptor: its blocks are read, not decompressed.
void SkipImageData(GifFileType* gif) {
    int codeSize = 0;
    GifByteType* block = nullptr;
    Check(gif, DGifGetCode(gif, &codeSize, &block));
    while (block) Check(gif, DGifGetCodeNext(gif, &block));
}

// The loop count of a NETSCAPE2.0 application extension (sub-block 1, lo, hi; 0 = for ever).
std::optional<int> LoopCountOf(const Extension& ext) {
    if (ext.function != APPLICATION_EXT_FUNC_CODE || ext.data != QByteArray("NETSCAPE2.0") ||
        !ext.firstSub || ext.firstSub->size() < 3 || ext.firstSub->at(0) != 1)
        return std::nullopt;
    const auto* sub = reinterpret_cast<const unsigned char*>(ext.firstSub->constData());
    return int(sub[1]) | (int(sub[2]) << 8);
}

// The image descriptor just read, checked as giflib's whole-file reader checks it.
void CheckFrameSize(GifFileType* gif) {
    const GifImageDesc& desc = gif->Image;
    if (desc.Width <= 0 || desc.Height <= 0 || desc.Width > INT_MAX / desc.Height)
        throw Exception(GifError(D_GIF_ERR_IMAGE_DEFECT));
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

// A bitmap file's size from its header, which Qt's reader checks as it reads the pixels; a
// top-down bitmap gives its height as a negative number.
QSize BitmapSize(const QByteArray& data) {
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "BMP");
    reader.setAutoDetectImageFormat(false);
    const QSize size = reader.size();
    if (size.width() <= 0 || size.height() == 0)
        throw Exception(QStringLiteral("Bitmap picture cannot be read"));
    return QSize(size.width(), std::abs(size.height()));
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

// The decoder of frames not yet decoded: a second reader over the picture's bytes, at frame
// `next`, and the logical screen as the frames before it left it.
struct TGraphic::GifInfo::Decoder {
    MemoryReader reader{};
    GifHandle gif;
    QImage screen;
    int next = 0;

    // Reads up to the next image descriptor. With `decode`, returns that frame's palette
    // indices, rows in picture order (an interlaced frame's four passes put back in place);
    // otherwise steps over its compressed blocks without decompressing them.
    std::vector<GifByteType> NextFrame(bool decode) {
        for (;;) {
            GifRecordType type = UNDEFINED_RECORD_TYPE;
            Check(gif.get(), DGifGetRecordType(gif.get(), &type));
            if (type == EXTENSION_RECORD_TYPE) {
                ReadExtension(gif.get());
            } else if (type == IMAGE_DESC_RECORD_TYPE) {
                Check(gif.get(), DGifGetImageDesc(gif.get()));
                CheckFrameSize(gif.get());
                ++next;
                const GifImageDesc& desc = gif->Image;
                std::vector<GifByteType> raster;
                if (!decode) {
                    SkipImageData(gif.get());
                } else if (desc.Interlace) {
                    raster.resize(size_t(desc.Width) * size_t(desc.Height));
                    static const int kOffset[] = {0, 4, 2, 1}, kJump[] = {8, 8, 4, 2};
                    for (int pass = 0; pass < 4; ++pass)
                        for (int y = kOffset[pass]; y < desc.Height; y += kJump[pass])
                            Check(gif.get(), DGifGetLine(gif.get(), &raster[size_t(y) * desc.Width],
                                                         desc.Width));
                } else {
                    raster.resize(size_t(desc.Width) * size_t(desc.Height));
                    Check(gif.get(), DGifGetLine(gif.get(), raster.data(), int(raster.size())));
                }
                return raster;
            } else {
                throw Exception(QStringLiteral("GIF picture has fewer frames than it lists"));
            }
        }
    }
};

TGraphic::GifInfo::GifInfo() = default;
TGraphic::GifInfo::~GifInfo() = default;

// Frame `index` covers the whole screen with opaque pixels and leaves nothing of what was
// beneath it for later frames: the frames before it need not be decoded to compose it or any
// frame after it.
bool TGraphic::GifInfo::Covers(int index) const {
    const GifFrame& f = frames[size_t(index)];
    return f.left <= 0 && f.top <= 0 && f.left + f.width >= screenSize_.width() &&
           f.top + f.height >= screenSize_.height() && f.transparentIndex < 0 &&
           f.disposal != DISPOSE_PREVIOUS;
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
// Frames are decoded in file order from the last decoded one, or from the start again when an
// earlier frame is asked for; frames hidden under a later covering frame are stepped over.
const QImage& TGraphic::GifInfo::Image(int index) const {
    const QImage& wanted = images_.at(size_t(index));
    if (!wanted.isNull()) return wanted;
    // A frame that failed leaves the rest of the file unreadable: it fails again.
    if (!failure_.isEmpty()) throw Exception(failure_);
    try {
        if (!decoder_ || decoder_->next > index) {
            auto d = std::make_unique<Decoder>();
            d->gif = OpenGif(data_, d->reader);
            d->screen = QImage(screenSize_, QImage::Format_RGB32);
            d->screen.fill(backgroundPixel_);
            decoder_ = std::move(d);
        }
        Decoder& d = *decoder_;
        while (d.next <= index) {
            const int f = d.next;
            bool needed = true;
            for (int later = f + 1; later <= index && needed; ++later) needed = !Covers(later);
            const std::vector<GifByteType> raster = d.NextFrame(needed);
            if (needed) Compose(f, raster, d);
        }
    } catch (const Exception& e) {
        failure_ = QString::fromUtf8(e.what());
        decoder_.reset();
        throw;
    }
    if (std::none_of(images_.begin(), images_.end(), [](const QImage& i) { return i.isNull(); })) {
        decoder_.reset();
        data_ = QByteArray();
    }
    return wanted;
}

void TGraphic::GifInfo::Compose(int index, const std::vector<GifByteType>& raster,
                                Decoder& d) const {
    const GifFrame& frame = frames[size_t(index)];
    const ColorMapObject* map = d.gif->Image.ColorMap ? d.gif->Image.ColorMap : d.gif->SColorMap;
    if (!map) throw Exception(QStringLiteral("GIF frame %1 has no colour table").arg(index));

    QImage& screen = d.screen;
    const int screenW = screen.width(), screenH = screen.height();
    const QImage before = frame.disposal == DISPOSE_PREVIOUS ? screen.copy() : QImage();
    // The frame's rectangle clipped to the screen.
    const int x0 = std::max(frame.left, 0), x1 = std::min(frame.left + frame.width, screenW);
    const int y0 = std::max(frame.top, 0), y1 = std::min(frame.top + frame.height, screenH);
    // The pixel of every index, looked up once per frame rather than once per pixel.
    QRgb pixelOf[256];
    for (int i = 0; i < 256; ++i)
        pixelOf[i] =
            i < map->ColorCount ? PixelFromColor(PaletteColor(map, i)) : PixelFromColor(clBlack);
    for (int y = y0; y < y1; ++y) {
        const GifByteType* src = raster.data() + size_t(y - frame.top) * size_t(frame.width);
        auto* dst = reinterpret_cast<QRgb*>(screen.scanLine(y));
        for (int x = x0; x < x1; ++x) {
            const int i = src[x - frame.left];
            if (i == frame.transparentIndex) continue;
            dst[x] = pixelOf[i];
        }
    }
    if (images_[size_t(index)].isNull()) images_[size_t(index)] = screen.copy();

    if (frame.disposal == DISPOSE_BACKGROUND) {
        for (int y = y0; y < y1; ++y) {
            auto* dst = reinterpret_cast<QRgb*>(screen.scanLine(y));
            std::fill(dst + x0, dst + std::max(x0, x1), backgroundPixel_);
        }
    } else if (frame.disposal == DISPOSE_PREVIOUS) {
        screen = before;
    }
}

// Reads the whole file's structure (screen, palettes, every frame's control block and
// rectangle, the loop count) without decompressing any image.
std::shared_ptr<TGraphic> TGraphic::FromGif(const QByteArray& data) {
    MemoryReader scanReader{};
    const GifHandle scan = OpenGif(data, scanReader);
    GifFileType* gif = scan.get();

    auto info = std::make_shared<GifInfo>();
    const ColorMapObject* global = gif->SColorMap;
    if (global) {
        info->globalPaletteSize = global->ColorCount;
        for (int i = 0; i < global->ColorCount; ++i)
            info->globalPalette.push_back(PaletteColor(global, i));
    }

    // Extensions since the last frame: the next frame's control block is the first graphic
    // control extension among them. The loop count is the first NETSCAPE2.0 block after the
    // last frame, else the first before any frame.
    std::vector<Extension> pending;
    std::optional<int> loopBeforeFrames;
    auto firstLoopIn = [](const std::vector<Extension>& extensions) -> std::optional<int> {
        for (const Extension& ext : extensions)
            if (const auto loops = LoopCountOf(ext)) return loops;
        return std::nullopt;
    };
    for (bool done = false; !done;) {
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        Check(gif, DGifGetRecordType(gif, &type));
        switch (type) {
            case EXTENSION_RECORD_TYPE:
                pending.push_back(ReadExtension(gif));
                break;
            case IMAGE_DESC_RECORD_TYPE: {
                Check(gif, DGifGetImageDesc(gif));
                CheckFrameSize(gif);
                const GifImageDesc& desc = gif->Image;
                GraphicsControlBlock gcb{DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};
                for (const Extension& ext : pending) {
                    if (ext.function != GRAPHICS_EXT_FUNC_CODE) continue;
                    if (DGifExtensionToGCB(
                            size_t(ext.data.size()),
                            reinterpret_cast<const GifByteType*>(ext.data.constData()),
                            &gcb) == GIF_ERROR)
                        gcb = GraphicsControlBlock{DISPOSAL_UNSPECIFIED, false, 0,
                                                   NO_TRANSPARENT_COLOR};
                    break;
                }
                if (!loopBeforeFrames) loopBeforeFrames = firstLoopIn(pending);
                pending.clear();

                const ColorMapObject* map = desc.ColorMap ? desc.ColorMap : global;
                if (!map)
                    throw Exception(QStringLiteral("GIF frame %1 has no colour table")
                                        .arg(info->frames.size()));
                GifFrame frame;
                frame.delay = gcb.DelayTime;
                frame.disposal = gcb.DisposalMode;
                frame.transparentIndex = gcb.TransparentColor;
                if (gcb.TransparentColor >= 0 && gcb.TransparentColor < map->ColorCount)
                    frame.transparentColor = PaletteColor(map, gcb.TransparentColor);
                frame.left = desc.Left;
                frame.top = desc.Top;
                frame.width = desc.Width;
                frame.height = desc.Height;
                frame.localPaletteSize = desc.ColorMap ? desc.ColorMap->ColorCount : 0;
                info->frames.push_back(frame);

                SkipImageData(gif);
                break;
            }
            case TERMINATE_RECORD_TYPE:
                done = true;
                break;
            default:
                throw Exception(GifError(D_GIF_ERR_WRONG_RECORD));
        }
    }
    if (info->frames.empty()) throw Exception(QStringLiteral("GIF picture has no frame"));
    const std::optional<int> loopAfterFrames = firstLoopIn(pending);
    info->loopCount = loopAfterFrames.value_or(loopBeforeFrames.value_or(-1));

    const int screenW = gif->SWidth, screenH = gif->SHeight;
    if (QImage(screenW, screenH, QImage::Format_RGB32).isNull())
        throw Exception(
            QStringLiteral("GIF picture has an unusable size %1 x %2").arg(screenW).arg(screenH));
    TColor background = clBlack;
    if (const auto first = info->frames.front().transparentColor)
        background = *first;
    else if (global && gif->SBackGroundColor < global->ColorCount)
        background = PaletteColor(global, gif->SBackGroundColor);
    info->backgroundPixel_ = PixelFromColor(background);
    info->screenSize_ = QSize(screenW, screenH);
    info->data_ = data;
    info->images_.resize(info->frames.size());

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
        std::shared_ptr<TGraphic> g(new TGraphic);
        g->kind_ = Kind::Bitmap;
        g->bitmap_ = std::make_unique<TBitmap>(BitmapSize(data), [data] {
            const QImage image = ReadWithQt(data, "BMP");
            if (image.isNull()) throw Exception(QStringLiteral("Bitmap picture cannot be read"));
            return image;
        });
        return g;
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

QSize TGraphic::Size() const {
    switch (kind_) {
        case Kind::Bitmap:
            return QSize(bitmap_->Width(), bitmap_->Height());
        case Kind::Gif:
            return gif_->ScreenSize();
        case Kind::Jpeg:
            break;
    }
    return jpeg_.size();
}
int TGraphic::Width() const {
    return Size().width();
}
int TGraphic::Height() const {
    return Size().height();
}

bool TGraphic::Decoded() const {
    switch (kind_) {
        case Kind::Bitmap:
            return bitmap_->Read();
        case Kind::Gif:
            return gif_->Decoded(frame_);
        case Kind::Jpeg:
            break;
    }
    return true;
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
            return gif_->Image(frame_);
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
