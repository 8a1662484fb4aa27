// GIF output through giflib's encoder: the palette is written exactly as given, and every frame
// carries a Graphics Control Extension only when it has a delay, a disposal method or a
// transparency index.
#include <gif_lib.h>
#include <QFile>

#include <cstdio>
#include <vector>

#include "assetgen.h"

namespace assetgen {

namespace {

// Writes an animated or still GIF in one forward pass. All frames and the palette are checked
// before the file is created, so rejected input leaves whatever was at the path untouched. After
// that the order is fixed by the format: screen descriptor with the shared colour table, optional
// loop block, then for each frame an optional control block, an image descriptor and its rows.
// Failures go to stderr and come back as false; once the file is open, they also close the encoder
// handle.
bool IsPowerOfTwoPaletteSize(int n) {
    return n >= 2 && n <= 256 && (n & (n - 1)) == 0;
}

// Finds the smallest bit count, at least 1, whose range covers n values: 2 gives 1, 16 gives 4 and
// 256 gives 8.
int BitsFor(int n) {
    int bits = 1;
    while ((1 << bits) < n) ++bits;
    return bits;
}

void Report(const QString& path, const char* what, int error) {
    std::fprintf(stderr, "assetgen: %s: %s (%s)\n", qPrintable(path), what,
                 GifErrorString(error) ? GifErrorString(error) : "unknown error");
}

}  // namespace

bool WriteGif(const QString& path, int width, int height, const QVector<QRgb>& palette,
              const std::vector<GifFrameOut>& frames, int loopCount) {
    // A GIF colour table stores its size as an exponent, so 16 entries pass (16 & 15 is 0) while
    // 48 do not (48 & 47 is 32).
    if (!IsPowerOfTwoPaletteSize(palette.size())) {
        std::fprintf(stderr, "assetgen: %s: palette of %d entries is not a power of two 2..256\n",
                     qPrintable(path), int(palette.size()));
        return false;
    }
    if (width <= 0 || height <= 0 || width > 0xFFFF || height > 0xFFFF || frames.empty()) {
        std::fprintf(stderr, "assetgen: %s: bad screen size or no frames\n", qPrintable(path));
        return false;
    }
    for (const GifFrameOut& f : frames) {
        if (f.indices.width() != width || f.indices.height() != height || f.indices.depth() != 8) {
            std::fprintf(stderr, "assetgen: %s: a frame is not an 8-bit %dx%d index image\n",
                         qPrintable(path), width, height);
            return false;
        }
        // -1 means the frame has no transparent entry; other values must name a palette entry.
        if (f.transparentIndex >= palette.size() || f.transparentIndex < -1) {
            std::fprintf(stderr, "assetgen: %s: transparency index %d outside the palette\n",
                         qPrintable(path), f.transparentIndex);
            return false;
        }
        // Checks each pixel now, since the encoder would not report an index that has no colour in
        // the table.
        for (int y = 0; y < height; ++y) {
            const uchar* line = f.indices.constScanLine(y);
            for (int x = 0; x < width; ++x) {
                if (line[x] >= palette.size()) {
                    std::fprintf(stderr, "assetgen: %s: index %d at (%d, %d) outside the palette\n",
                                 qPrintable(path), line[x], x, y);
                    return false;
                }
            }
        }
    }

    int error = 0;
    GifFileType* gif = EGifOpenFileName(qPrintable(path), false, &error);
    if (!gif) {
        Report(path, "cannot create", error);
        return false;
    }
    // Reads gif->Error before closing, because EGifCloseFile frees the handle. It returns false so
    // that callers can report, clean up and leave in one statement.
    auto fail = [&](const char* what) {
        Report(path, what, gif->Error);
        int closeError = 0;
        EGifCloseFile(gif, &closeError);
        return false;
    };

    const int bits = BitsFor(palette.size());
    std::vector<GifColorType> colours(palette.size());
    for (int i = 0; i < palette.size(); ++i) {
        colours[i].Red = GifByteType(qRed(palette[i]));
        colours[i].Green = GifByteType(qGreen(palette[i]));
        colours[i].Blue = GifByteType(qBlue(palette[i]));
    }
    ColorMapObject* map = GifMakeMapObject(palette.size(), colours.data());
    if (!map) return fail("cannot make the colour table");

    // Must come before the screen descriptor, which writes the file signature; extension blocks
    // belong to the 89a version.
    EGifSetGifVersion(gif, true);
    if (EGifPutScreenDesc(gif, width, height, bits, 0, map) == GIF_ERROR) {
        GifFreeMapObject(map);
        return fail("cannot write the screen descriptor");
    }
    // The encoder keeps its own copy of the map, so this one is released on both the success and
    // the failure path.
    GifFreeMapObject(map);

    // A negative loopCount leaves the block out, and 0 means repeat without end. The count is
    // stored low byte first: 1000 becomes 0xE8, 0x03.
    if (loopCount >= 0) {
        // A character list has no terminating zero, so sizeof gives exactly the 11 bytes an
        // application block needs.
        static const GifByteType kApp[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
        const GifByteType sub[] = {1, GifByteType(loopCount & 0xFF),
                                   GifByteType((loopCount >> 8) & 0xFF)};
        if (EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_ERROR ||
            EGifPutExtensionBlock(gif, sizeof kApp, kApp) == GIF_ERROR ||
            EGifPutExtensionBlock(gif, sizeof sub, sub) == GIF_ERROR ||
            EGifPutExtensionTrailer(gif) == GIF_ERROR)
            return fail("cannot write the loop extension");
    }

    // EGifPutLine takes a non-const buffer and may mask the pixels in place, so each row is copied
    // here rather than passed from the image.
    std::vector<GifPixelType> line(width);
    for (const GifFrameOut& f : frames) {
        if (f.delay != 0 || f.disposal != 0 || f.transparentIndex >= 0) {
            GraphicsControlBlock gcb;
            gcb.DisposalMode = f.disposal;
            gcb.UserInputFlag = false;
            gcb.DelayTime = f.delay;
            gcb.TransparentColor =
                f.transparentIndex >= 0 ? f.transparentIndex : NO_TRANSPARENT_COLOR;
            GifByteType block[4];
            const size_t len = EGifGCBToExtension(&gcb, block);
            if (f.transparentIndex < 0) block[3] = 0;  // no index: the field is unused, keep it 0
            if (EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(len), block) == GIF_ERROR)
                return fail("cannot write a graphics control extension");
        }
        // Each frame covers the full screen, has no colour table of its own and is not interlaced,
        // so rows follow from top to bottom.
        if (EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr) == GIF_ERROR)
            return fail("cannot write an image descriptor");
        for (int y = 0; y < height; ++y) {
            const uchar* src = f.indices.constScanLine(y);
            for (int x = 0; x < width; ++x) line[x] = src[x];
            if (EGifPutLine(gif, line.data(), width) == GIF_ERROR)
                return fail("cannot write image data");
        }
    }

    // Closing writes the trailer, so it can still fail. The handle is gone afterwards, which is
    // why the code comes from error and not through fail.
    if (EGifCloseFile(gif, &error) == GIF_ERROR) {
        Report(path, "cannot finish", error);
        return false;
    }
    // giflib creates the file readable by its owner only; the pictures are ordinary sources.
    QFile::setPermissions(
        path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    return true;
}

}  // namespace assetgen
