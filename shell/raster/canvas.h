#pragma once
// An exact 24-bit raster and the canvas that draws on it: pen, brush, font and current
// position persist between calls, every colour written reads back unchanged, and all
// drawing is clipped to the raster by computation (never by iterating invisible pixels).
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPoint>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "shell/base/color.h"

struct TRect {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    bool operator==(const TRect&) const = default;
};
inline TRect Rect(int left, int top, int right, int bottom) {
    return {left, top, right, bottom};
}

enum TPenStyle { psSolid, psDash };

class TPen {
public:
    TColor Color = clBlack;
    TPenStyle Style = psSolid;
    int Width() const { return width_; }
    // A negative width is ignored: the pen keeps its width.
    void SetWidth(int w) {
        if (w >= 0) width_ = w;
    }

private:
    int width_ = 1;
};

struct TBrush {
    TColor Color = clWhite;
};

struct TFont {
    QString Name = QStringLiteral("MS Sans Serif");
    int Size = 8;  // points; the character height is Round(Size * 96 / 72) pixels
    TColor Color = clWindowText;
    bool Bold = false;
    bool Italic = false;
    int PixelHeight() const;
};

class TGraphic;
class TCanvas;

// The regions a canvas wrote to, as a short list of rectangles that together cover every pixel
// written while it was attached: whoever drew can later undo the drawing by restoring only these.
// A rectangle joins the last one when their union adds at most kSlack pixels to both areas, so
// a run of nearby writes (the samples of a curve, the dashes of a line) makes few rectangles
// while parts far apart stay separate.
class TDamage {
public:
    static constexpr std::int64_t kSlack = 64;
    void Add(const TRect& r);
    const std::vector<TRect>& Rects() const { return rects_; }
    void Clear() { rects_.clear(); }

private:
    std::vector<TRect> rects_;
};

// Proxy so that `canvas->Pixels(x, y)` reads and `canvas->Pixels(x, y) = c` writes.
class TPixelRef {
public:
    TPixelRef(TCanvas* canvas, int x, int y) : canvas_(canvas), x_(x), y_(y) {}
    operator TColor() const;
    TPixelRef& operator=(TColor c);

private:
    TCanvas* canvas_;
    int x_, y_;
};

class TCanvas {
public:
    // The canvas draws on `raster` (Format_RGB32, owned elsewhere). `changed` is called after
    // every drawing operation so the control that shows the raster can schedule a repaint.
    explicit TCanvas(QImage* raster, std::function<void()> changed = {});
    ~TCanvas();

    TPen Pen;
    TBrush Brush;
    TFont Font;

    int Width() const { return raster_->width(); }
    int Height() const { return raster_->height(); }

    // The whole raster: (0, 0, width, height).
    TRect ClipRect() const;
    // Every pixel with Left <= x < Right and Top <= y < Bottom gets the brush colour.
    void FillRect(const TRect& r);

    void MoveTo(int x, int y);
    // Width 0/1 solid: from the current position inclusive to (x, y) exclusive.
    // Width >= 2 solid: a band of that width with rounded ends, both end points covered.
    // psDash: rule 1 split into dashes (pen colour) and gaps (brush colour), pattern restarts.
    // The current position becomes (x, y).
    void LineTo(int x, int y);
    QPoint PenPos() const { return pos_; }
    void SetPenPos(QPoint p) { pos_ = p; }

    // Fills the text cell with the brush, draws unsmoothed glyphs in the font colour and
    // moves the current position to (x + text width, y).
    void TextOut(int x, int y, const QString& text);
    int TextWidth(const QString& text) const;
    int TextHeight(const QString& text) const;

    // Natural-size copy with its top-left corner at (x, y), honouring the graphic's transparency.
    void Draw(int x, int y, const TGraphic& graphic);
    // Nearest-neighbour scaling into Left <= x < Right, Top <= y < Bottom.
    void StretchDraw(const TRect& r, const TGraphic& graphic);

    // Draw restricted to the graphic's pixels inside `parts` (in the graphic's coordinates):
    // the same as Draw wherever the graphic outside them holds only its transparent colour.
    void DrawParts(int x, int y, const TGraphic& graphic, std::span<const TRect> parts);

    // Copies the pixels of `source` inside each rectangle onto the same place of the raster,
    // clipped to both; `source` is read as Format_RGB32. One change notice for all of them.
    void CopyRects(const QImage& source, std::span<const TRect> rects);

    // While set, every write of this canvas adds its region (clipped to the raster, possibly
    // a little larger than the pixels written) to `damage`; nullptr stops that.
    void SetDamage(TDamage* damage) { damage_ = damage; }

    TColor Pixel(int x, int y) const;       // clInvalid outside the raster
    void SetPixel(int x, int y, TColor c);  // outside the raster: nothing happens
    // SetPixel at each point, with one change notice for all those on the raster.
    void SetPixels(std::span<const QPoint> points, TColor c);
    TPixelRef Pixels(int x, int y) { return TPixelRef(this, x, y); }

    QImage& Raster() { return *raster_; }
    const QImage& Raster() const { return *raster_; }

private:
    void Changed() const {
        if (changed_) changed_();
    }
    void PlotThin(int x0, int y0, int x1, int y1, bool dashed);
    // A pen wider than a pixel: a band with round caps, of one of three kinds.
    struct WideBand;
    void PlotWide(int x0, int y0, int x1, int y1, int width);
    void PlotWideHorizontal(const WideBand& band, int x0, int x1, int y);
    void PlotWideVertical(const WideBand& band, int x, int y0, int y1);
    void PlotWideSlanted(const WideBand& band, int x0, int y0, int x1, int y1, int width);

    const QFont& CachedFont() const;
    // Adds [left, right) x [top, bottom), clipped to the raster, to the damage being collected.
    void Damage(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom);

    QImage* raster_;
    std::function<void()> changed_;
    QPoint pos_{0, 0};
    TDamage* damage_ = nullptr;
    mutable std::optional<TFont> fontKey_;
    mutable QFont font_;
    mutable std::optional<QFontMetrics> fontMetrics_;
    // The rows of the slanted wide bands drawn lately, reused when the same band is drawn again.
    struct BandRows;
    std::unique_ptr<BandRows> bandRows_;
};

// Conversions between TColor (0x00BBGGRR) and a Format_RGB32 pixel (0xFFRRGGBB).
constexpr unsigned PixelFromColor(TColor c) {
    return 0xFF000000u | (unsigned(GetRValue(c)) << 16) | (unsigned(GetGValue(c)) << 8) |
           unsigned(GetBValue(c));
}
constexpr TColor ColorFromPixel(unsigned p) {
    return RGB(int((p >> 16) & 0xFF), int((p >> 8) & 0xFF), int(p & 0xFF));
}
