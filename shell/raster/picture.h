#pragma once
// Decoded pictures: 24-bit bitmaps (Qt), GIFs with every frame, delay, palette and
// transparency index (giflib), JPEGs (Qt). All pictures come from the program's own
// resources; asking for one that is not embedded aborts start-up with a clear message.
// A bitmap's pixels and a GIF's frames are decoded when first asked for: loading reads the
// header (a GIF's whole structure), so the size and the frames are known at once, and the
// pictures of a page not yet shown cost start-up nothing more.
#include <QByteArray>
#include <QImage>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

// A picture holds its bitmap's raster (canvas); the one edge back is canvas.cpp including this
// header for TCanvas::Draw/StretchDraw, which take a picture that canvas.h only declares ahead.
#include "shell/base/color.h"
#include "shell/raster/bitmap.h"
#include "shell/raster/canvas.h"

class TGraphic {
public:
    enum class Kind { Bitmap, Gif, Jpeg };

    // A frame as the file describes it; its composed pixels come from GifInfo::Image.
    struct GifFrame {
        int delay = 0;                                 // hundredths of a second
        int disposal = 0;                              // GIF disposal method
        int transparentIndex = -1;                     // -1: no transparency index
        std::optional<TColor> transparentColor;        // palette colour of transparentIndex
        int left = 0, top = 0, width = 0, height = 0;  // the frame's own rectangle
        int localPaletteSize = 0;                      // 0: uses the global palette
    };
    // A GIF's description, read whole when it is loaded, and its frames' pixels, each decoded
    // when first asked for, in order, so that a start-up shows an animation without first
    // decoding frames not yet due, and a picture not yet drawn decodes none. Shared by the
    // copies of a picture; used from the program's one (GUI) thread.
    class GifInfo {
    public:
        GifInfo();
        ~GifInfo();
        GifInfo(const GifInfo&) = delete;
        GifInfo& operator=(const GifInfo&) = delete;

        int globalPaletteSize = 0;
        std::vector<TColor> globalPalette;
        int loopCount = -1;  // NETSCAPE2.0 loop count, -1 when absent
        std::vector<GifFrame> frames;

        // Frame `index` composed on the logical screen, Format_RGB32, screen size. Throws
        // Exception when that frame's (or an earlier frame's) image data cannot be decoded.
        const QImage& Image(int index) const;
        bool Decoded(int index) const { return !images_.at(size_t(index)).isNull(); }
        QSize ScreenSize() const { return screenSize_; }

    private:
        friend class TGraphic;
        struct Decoder;
        bool Covers(int index) const;
        void Compose(int index, const std::vector<unsigned char>& raster, Decoder& d) const;

        mutable QByteArray data_;  // the file, until every frame is decoded
        QSize screenSize_;
        QRgb backgroundPixel_ = 0;
        mutable std::unique_ptr<Decoder> decoder_;
        mutable std::vector<QImage> images_;  // every frame; null until decoded
        mutable QString failure_;             // why frames not yet decoded cannot be
    };

    static std::shared_ptr<TGraphic> FromBitmap(const QImage& image);
    static std::shared_ptr<TGraphic> NewBitmap(int width, int height);
    static std::shared_ptr<TGraphic> FromGif(const QByteArray& data);   // throws Exception
    static std::shared_ptr<TGraphic> FromJpeg(const QByteArray& data);  // throws Exception
    // Decodes by the file's own signature (BM, GIF8, JPEG SOI). A bitmap's pixels and a GIF's
    // frames are decoded when first asked for; a header or a GIF structure that cannot be read
    // throws here, pixels that cannot be decoded throw where they are asked for.
    static std::shared_ptr<TGraphic> Decode(const QByteArray& data);

    TGraphic(const TGraphic& other);  // deep copy (a bitmap gets its own raster)
    TGraphic& operator=(const TGraphic&) = delete;

    Kind kind() const { return kind_; }
    // The size is the header's: asking for it decodes nothing.
    QSize Size() const;
    int Width() const;
    int Height() const;
    bool Empty() const { return Width() <= 0 || Height() <= 0; }

    // Set by the holding image control from its own Transparent flag.
    bool Transparent = false;
    // The colour left out when drawn transparently: a bitmap's bottom-left pixel read now,
    // a GIF frame's transparency-index colour, never for JPEG.
    std::optional<TColor> TransparentColor() const;

    // Pixels of the current frame (the only frame for bitmaps and JPEGs).
    const QImage& Pixels() const;
    // The current frame's pixels have been decoded (always, for a JPEG or a new bitmap).
    bool Decoded() const;
    int FrameCount() const;
    int CurrentFrame() const { return frame_; }
    void SetCurrentFrame(int index);

    TBitmap* Bitmap() { return bitmap_.get(); }  // null unless kind() == Bitmap
    const GifInfo* Gif() const { return gif_.get(); }

private:
    TGraphic() = default;
    Kind kind_ = Kind::Bitmap;
    std::unique_ptr<TBitmap> bitmap_;
    std::shared_ptr<const GifInfo> gif_;
    QImage jpeg_;
    int frame_ = 0;
};

// The picture embedded as resource ":/<stand>/<name>.<ext>"; aborts with a message when absent.
std::shared_ptr<TGraphic> LoadPicture(const QString& resourcePath);
