#pragma once
// The picture generator's shared pieces: exact-palette GIF writing, 24-bit BMP and JPEG
// writing, and palette reduction. Each stand's pictures are drawn in its own file.
#include <QImage>
#include <QString>
#include <QVector>
#include <functional>
#include <vector>

class QPainter;

namespace assetgen {

struct GifFrameOut {
    QImage indices;             // Format_Indexed8 (or Grayscale8 used as raw indices), screen size
    int delay = 0;              // hundredths of a second
    int disposal = 0;           // GIF disposal method
    int transparentIndex = -1;  // -1: no Graphics Control transparency index
};

// Writes a GIF with exactly `palette` as the global colour table (its size must be a power of
// two from 2 to 256), every frame full-screen at (0, 0); loopCount >= 0 adds NETSCAPE2.0.
// Returns false (with a message on stderr) on failure.
bool WriteGif(const QString& path, int width, int height, const QVector<QRgb>& palette,
              const std::vector<GifFrameOut>& frames, int loopCount = -1);

// 24-bit uncompressed BMP, bottom-up rows, exactly the given colours.
bool WriteBmp24(const QString& path, const QImage& image);
// Baseline colour JPEG.
bool WriteJpeg(const QString& path, const QImage& image, int quality = 92);
// A Windows icon file holding each of the square images (1 to 256 pixels), in the order given.
bool WriteIco(const QString& path, const std::vector<QImage>& images);

// Reduces an RGB image to the `paletteSize` entries of a palette (median cut in RGB refined by a
// few rounds of k-means; exact when the picture has few enough colours), returning the palette
// and the index image. Pixels equal to `reserved` colours keep exact reserved palette entries at
// the given indices (e.g. a transparent black at index 127); no other pixel maps to a reserved
// index, and no other entry repeats a reserved colour. The result depends only on the picture's
// colours and their counts, so a mirrored picture gets the same palette.
struct Reserved {
    int index;
    QRgb colour;
};
struct Quantized {
    QVector<QRgb> palette;  // paletteSize entries
    QImage indices;         // Format_Indexed8 with `palette` as its colour table
};
Quantized Quantize(const QImage& rgb, int paletteSize, const std::vector<Reserved>& reserved = {});

// Drawing helpers shared by the stands' pictures.
//
// Paints `draw` (in the picture's own coordinates) at `scale` times the size onto a transparent
// canvas and averages every scale x scale block down: smooth edges and gradients. The result is
// premultiplied ARGB at width x height.
QImage Supersample(int width, int height, int scale, const std::function<void(QPainter&)>& draw);
// Coverage of what `draw` paints (any opaque colour), per colour channel: with `subpixel` each
// pixel's red, green and blue come from its left, middle and right thirds (filtered, like
// sub-pixel text smoothing, which leaves coloured fringes on stems); otherwise all three equal
// the plain coverage. 0 = untouched, 255 = fully covered.
QImage Coverage(int width, int height, const std::function<void(QPainter&)>& draw,
                bool subpixel = false, int scale = 4);
// Blends foreground over background by a per-channel coverage image from Coverage().
QImage Compose(const QImage& coverage, QRgb background, QRgb foreground);
// The normal and pressed arrow buttons (17 x 26) that both stands show beside their strips:
// `right` mirrors the left arrow exactly. RGB pictures, to be written as 128-entry GIFs.
QImage ArrowButton(bool pressed, bool right);

// The grating stand's photograph of the optical stand (Image2.jpg), 171 x 200.
QImage StandPhotograph();

// Each stand's pictures, written into outDir (assets/<stand>/); return false on any failure.
bool GenerateShell(const QString& outDir);       // assets/shell: the window icon
bool GenerateSpectrolab(const QString& outDir);  // assets/spectrolab
bool GenerateFocuslab(const QString& outDir);    // assets/focuslab

}  // namespace assetgen
