// The exact raster: every operation writes Format_RGB32 pixels directly, so a colour written is
// read back unchanged, and every operation clips by computing the visible part first.
#include "shell/raster/canvas.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "shell/base/convert.h"
#include "shell/raster/picture.h"

namespace {

using i64 = std::int64_t;
using i128 = __int128;

// Dash pattern of a 1-pixel dashed pen, counted in pixels of the thin rule from the start of
// each LineTo: 18 pen-coloured pixels, then 6 brush-coloured ones.
constexpr i64 kDashOn = 18;
constexpr i64 kDashPeriod = 24;

// Floor division for a positive divisor.
i128 FloorDiv(i128 a, i128 b) {
    i128 q = a / b;
    if ((a % b != 0) && (a < 0)) --q;
    return q;
}

// The rows of a Format_RGB32 image, addressed from its first pixel. Taken once per operation,
// they detach a shared raster once rather than at every row or pixel as scanLine() would.
template <typename Pixel>
struct Rows {
    Pixel* base;
    i64 stride;  // in pixels
    Pixel* operator[](i64 y) const { return base + y * stride; }
};
Rows<QRgb> WritableRows(QImage& img) {
    return {reinterpret_cast<QRgb*>(img.bits()), i64(img.bytesPerLine()) / i64(sizeof(QRgb))};
}
Rows<const QRgb> ReadableRows(const QImage& img) {
    return {reinterpret_cast<const QRgb*>(img.constBits()),
            i64(img.bytesPerLine()) / i64(sizeof(QRgb))};
}

// floor(x) and ceil(x) of a finite x with |x| < 2^52. std::floor of a long double and its
// conversion to an integer each switch the x87 rounding mode there and back, which costs more
// than the rest of a band's row. The double nearest x is never past an integer that x has not
// reached, so its truncation is floor(x) or ceil(x), and one exact comparison tells which.
i64 FloorToInt(long double x) {
    const i64 i = i64(double(x));
    return static_cast<long double>(i) > x ? i - 1 : i;
}
i64 CeilToInt(long double x) {
    const i64 i = i64(double(x));
    return static_cast<long double>(i) < x ? i + 1 : i;
}

// Fills the rectangle [left, right) x [top, bottom), clipped to the image.
void FillClipped(QImage& img, i64 left, i64 top, i64 right, i64 bottom, QRgb pixel) {
    const i64 x0 = std::max<i64>(left, 0), x1 = std::min<i64>(right, img.width());
    const i64 y0 = std::max<i64>(top, 0), y1 = std::min<i64>(bottom, img.height());
    if (x0 >= x1 || y0 >= y1) return;
    const Rows<QRgb> rows = WritableRows(img);
    for (i64 y = y0; y < y1; ++y) std::fill(rows[y] + x0, rows[y] + x1, pixel);
}

// Destination-to-source index maps of a nearest-neighbour scaling of `srcLen` pixels onto
// `dstLen` pixels starting at `dstStart`, for the visible destination indices [from, to) only.
// The sample of destination pixel i is the source pixel under its centre:
// floor((2i + 1) * srcLen / (2 * dstLen)).
std::vector<int> SampleMap(i64 dstStart, i64 dstLen, i64 srcLen, i64 from, i64 to) {
    std::vector<int> map;
    map.reserve(size_t(std::max<i64>(to - from, 0)));
    // 64-bit arithmetic whenever the products fit; 128-bit only for huge rectangles.
    const i64 span = std::max(std::abs(from - dstStart), std::abs(to - dstStart)) + 1;
    if (span < (i64(1) << 30) && srcLen < (i64(1) << 30) && dstLen < (i64(1) << 30)) {
        for (i64 d = from; d < to; ++d) {
            const i64 i = d - dstStart;
            map.push_back(int((2 * i + 1) * srcLen / (2 * dstLen)));
        }
        return map;
    }
    for (i64 d = from; d < to; ++d) {
        const i128 i = d - dstStart;
        map.push_back(int((2 * i + 1) * srcLen / (2 * i128(dstLen))));
    }
    return map;
}

QImage AsRgb32(const QImage& image) {
    return image.format() == QImage::Format_RGB32 ? image
                                                  : image.convertToFormat(QImage::Format_RGB32);
}

// The colour a graphic leaves out when drawn, if any.
std::optional<TColor> KeyOf(const TGraphic& graphic) {
    return graphic.Transparent ? graphic.TransparentColor() : std::nullopt;
}

// Destination pixel (x, y) of the block [x0, x1) x [y0, y1) takes source pixel (x - left,
// y - top); the block lies inside both images. With a key, source pixels of that colour leave
// the destination as it was.
void CopyBlock(Rows<QRgb> dst, Rows<const QRgb> src, i64 left, i64 top, i64 x0, i64 y0, i64 x1,
               i64 y1, std::optional<TColor> key) {
    const QRgb keyPixel = key ? PixelFromColor(*key) : 0;
    for (i64 y = y0; y < y1; ++y) {
        const QRgb* s = src[y - top] + (x0 - left);
        QRgb* d = dst[y] + x0;
        const i64 n = x1 - x0;
        // Written as selects rather than branches so that the compiler can vectorise them.
        if (key) {
            for (i64 c = 0; c < n; ++c) {
                const QRgb p = s[c] | 0xFF000000u;
                d[c] = p != keyPixel ? p : d[c];
            }
        } else {
            for (i64 c = 0; c < n; ++c) d[c] = s[c] | 0xFF000000u;
        }
    }
}

// Copies `src` scaled into [left, right) x [top, bottom) of `dst`, touching only the visible
// destination pixels. With a key, source pixels of that colour leave the destination as it was.
void StretchCopy(QImage& dst, i64 left, i64 top, i64 right, i64 bottom, const QImage& src,
                 std::optional<TColor> key) {
    const i64 w = right - left, h = bottom - top;
    if (w <= 0 || h <= 0 || src.width() <= 0 || src.height() <= 0) return;
    const i64 x0 = std::max<i64>(left, 0), x1 = std::min<i64>(right, dst.width());
    const i64 y0 = std::max<i64>(top, 0), y1 = std::min<i64>(bottom, dst.height());
    if (x0 >= x1 || y0 >= y1) return;

    const QRgb keyPixel = key ? PixelFromColor(*key) : 0;
    const Rows<QRgb> dstRows = WritableRows(dst);
    const Rows<const QRgb> srcRows = ReadableRows(src);
    if (w == src.width() && h == src.height()) {
        CopyBlock(dstRows, srcRows, left, top, x0, y0, x1, y1, key);
        return;
    }
    const std::vector<int> cols = SampleMap(left, w, src.width(), x0, x1);
    const std::vector<int> rows = SampleMap(top, h, src.height(), y0, y1);
    for (i64 y = y0; y < y1; ++y) {
        const QRgb* s = srcRows[rows[size_t(y - y0)]];
        QRgb* d = dstRows[y] + x0;
        if (key) {
            for (size_t c = 0; c < cols.size(); ++c) {
                const QRgb p = s[cols[c]] | 0xFF000000u;
                if (p != keyPixel) d[c] = p;
            }
        } else {
            for (size_t c = 0; c < cols.size(); ++c) d[c] = s[cols[c]] | 0xFF000000u;
        }
    }
}

QFont QtFont(const TFont& f) {
    QFont font(f.Name);
    font.setPixelSize(std::max(1, f.PixelHeight()));
    font.setBold(f.Bold);
    font.setItalic(f.Italic);
    // Unsmoothed glyphs: the scene carries only the brush and font colours.
    font.setStyleStrategy(QFont::NoAntialias);
    // Vertical-only hinting, named here rather than left to the platform's default (slight on
    // Linux, full on Windows, none at a high-DPI scale): the glyph advances stay the font's
    // design widths, so a text's cell and glyphs cover the same pixels on every platform.
    font.setHintingPreference(QFont::PreferVerticalHinting);
    return font;
}

}  // namespace

void TDamage::Add(const TRect& r) {
    if (r.Left >= r.Right || r.Top >= r.Bottom) return;
    if (!rects_.empty()) {
        TRect& last = rects_.back();
        const TRect u = Rect(std::min(last.Left, r.Left), std::min(last.Top, r.Top),
                             std::max(last.Right, r.Right), std::max(last.Bottom, r.Bottom));
        auto area = [](const TRect& a) { return i64(a.Width()) * a.Height(); };
        if (area(u) <= area(last) + area(r) + kSlack) {
            last = u;
            return;
        }
    }
    rects_.push_back(r);
}

int TFont::PixelHeight() const {
    return int(Round(Size * 96.0L / 72.0L));
}

TPixelRef::operator TColor() const {
    return canvas_->Pixel(x_, y_);
}

TPixelRef& TPixelRef::operator=(TColor c) {
    canvas_->SetPixel(x_, y_, c);
    return *this;
}

// A slanted wide band's row spans cost a square root and divisions in long double per row, and
// a redraw draws the same bands (the arrow heads) again and again: the spans of the last bands
// drawn are kept, keyed by everything they depend on.
struct TCanvas::BandRows {
    struct Key {
        int x0, y0, x1, y1, width, rasterWidth, rasterHeight;
        bool operator==(const Key&) const = default;
    };
    struct Hash {
        size_t operator()(const Key& k) const {
            size_t h = 0;
            for (const int v : {k.x0, k.y0, k.x1, k.y1, k.width, k.rasterWidth, k.rasterHeight})
                h = h * 1000003u ^ std::hash<int>()(v);
            return h;
        }
    };
    struct Span {
        i64 row, first, last;  // pixels first..last of the row
    };
    // Enough for every band of a scene; a scene drawing more starts the collection afresh.
    static constexpr size_t kCapacity = 256;
    std::unordered_map<Key, std::vector<Span>, Hash> spans;
};

TCanvas::TCanvas(QImage* raster, std::function<void()> changed)
    : raster_(raster), changed_(std::move(changed)), bandRows_(std::make_unique<BandRows>()) {
    // The pixel code below addresses 32-bit pixels; any other layout is converted once here.
    if (!raster_->isNull() && raster_->format() != QImage::Format_RGB32)
        *raster_ = raster_->convertToFormat(QImage::Format_RGB32);
}

TCanvas::~TCanvas() = default;

void TCanvas::Damage(i64 left, i64 top, i64 right, i64 bottom) {
    if (!damage_) return;
    left = std::max<i64>(left, 0);
    top = std::max<i64>(top, 0);
    right = std::min<i64>(right, Width());
    bottom = std::min<i64>(bottom, Height());
    if (left < right && top < bottom)
        damage_->Add(Rect(int(left), int(top), int(right), int(bottom)));
}

TRect TCanvas::ClipRect() const {
    return Rect(0, 0, Width(), Height());
}

void TCanvas::FillRect(const TRect& r) {
    FillClipped(*raster_, r.Left, r.Top, r.Right, r.Bottom, PixelFromColor(Brush.Color));
    Damage(r.Left, r.Top, r.Right, r.Bottom);
    Changed();
}

void TCanvas::MoveTo(int x, int y) {
    pos_ = QPoint(x, y);
}

void TCanvas::LineTo(int x, int y) {
    const QPoint p0 = pos_;
    // A wide dashed pen draws solid: the dash pattern belongs to the thin rule only.
    if (Pen.Width() >= 2)
        PlotWide(p0.x(), p0.y(), x, y, Pen.Width());
    else
        PlotThin(p0.x(), p0.y(), x, y, Pen.Style == psDash);
    pos_ = QPoint(x, y);
    Changed();
}

// The thin rule: n = max(|dx|, |dy|) steps along the longer axis, step i (0 <= i < n) sets the
// pixel at major + i along that axis and, across it, the nearest pixel to the ideal line:
// minor offset floor((2 i |d_minor| + n) / (2 n)) (a tie goes away from the start). The end point
// (step n) is never set. Only the steps whose pixel lies in the raster are visited: the major
// axis gives a range of steps directly, and as the minor offset never decreases with i, the
// range where it stays inside is found by bisection.
void TCanvas::PlotThin(int x0, int y0, int x1, int y1, bool dashed) {
    const i64 dx = i64(x1) - x0, dy = i64(y1) - y0;
    const i64 n = std::max(std::abs(dx), std::abs(dy));
    if (n == 0) return;
    const bool xMajor = std::abs(dx) >= std::abs(dy);
    const i64 majorStart = xMajor ? x0 : y0, minorStart = xMajor ? y0 : x0;
    const i64 majorStep = (xMajor ? dx : dy) < 0 ? -1 : 1;
    const i64 minorDelta = xMajor ? dy : dx;
    const i64 minorStep = minorDelta < 0 ? -1 : 1;
    const i64 minorAbs = std::abs(minorDelta);
    const i64 majorLimit = xMajor ? Width() : Height(), minorLimit = xMajor ? Height() : Width();

    // The numerator 2 i |d_minor| + n is never negative for the steps visited (0 <= i <= n);
    // plain 64-bit division serves whenever it cannot overflow.
    const bool small = n < (i64(1) << 30);
    auto minorAt = [&](i64 i) -> i64 {
        if (small && i >= 0) return minorStart + minorStep * ((2 * i * minorAbs + n) / (2 * n));
        return minorStart + minorStep * i64(FloorDiv(2 * i128(i) * minorAbs + n, 2 * i128(n)));
    };

    // Steps whose major coordinate is inside [0, majorLimit).
    i64 lo, hi;  // [lo, hi)
    if (majorStep > 0) {
        lo = -majorStart;
        hi = majorLimit - majorStart;
    } else {
        lo = majorStart - (majorLimit - 1);
        hi = majorStart + 1;
    }
    lo = std::max<i64>(lo, 0);
    hi = std::min<i64>(hi, n);
    if (lo >= hi) return;

    // minorAt moves monotonically in minorStep's direction: find the first step at which it is
    // not yet past the far edge and the first step at which it has left through the far edge.
    auto inside = [&](i64 m) { return m >= 0 && m < minorLimit; };
    auto beforeWindow = [&](i64 m) { return minorStep > 0 ? m < 0 : m >= minorLimit; };
    auto firstWhere = [&](i64 a, i64 b, auto pred) {  // first i in [a, b) with pred, else b
        while (a < b) {
            const i64 mid = a + (b - a) / 2;
            if (pred(mid))
                b = mid;
            else
                a = mid + 1;
        }
        return a;
    };
    const i64 first = firstWhere(lo, hi, [&](i64 i) { return !beforeWindow(minorAt(i)); });
    const i64 last = firstWhere(first, hi, [&](i64 i) { return !inside(minorAt(i)); });

    // The damage of a long slanted rule is kept close to it: one box per run of steps, each
    // bounded by its first and last pixel since the minor offset is monotonic.
    if (damage_) {
        constexpr i64 kRun = 16;
        for (i64 i0 = first; i0 < last; i0 += kRun) {
            const i64 i1 = std::min(last, i0 + kRun) - 1;
            const i64 ma = majorStart + majorStep * i0, mb = majorStart + majorStep * i1;
            const i64 na = minorAt(i0), nb = minorAt(i1);
            const i64 majLo = std::min(ma, mb), majHi = std::max(ma, mb) + 1;
            const i64 minLo = std::min(na, nb), minHi = std::max(na, nb) + 1;
            if (xMajor)
                Damage(majLo, minLo, majHi, minHi);
            else
                Damage(minLo, majLo, minHi, majHi);
        }
    }

    const QRgb pen = PixelFromColor(Pen.Color), gap = PixelFromColor(Brush.Color);
    if (first >= last) return;
    const Rows<QRgb> rows = WritableRows(*raster_);
    // The minor offset step by step without a division: the numerator 2 i |d_minor| + n grows
    // by 2 |d_minor| <= 2 n per step, so its remainder modulo 2 n wraps at most once a step.
    const i64 twoN = 2 * n, twoM = 2 * minorAbs;
    i64 minor = minorAt(first);
    i64 rem = i64((2 * i128(first) * minorAbs + n) % twoN);
    i64 major = majorStart + majorStep * first;
    for (i64 i = first; i < last; ++i) {
        const i64 px = xMajor ? major : minor, py = xMajor ? minor : major;
        rows[py][px] = (!dashed || i % kDashPeriod < kDashOn) ? pen : gap;
        major += majorStep;
        rem += twoM;
        if (rem >= twoN) {
            rem -= twoN;
            minor += minorStep;
        }
    }
}

// The wide rule: the pixels whose centres lie closer than width / 2 to the segment P0-P1, a band
// with round caps. For an odd width the segment runs through the pixel centres of its end points;
// for an even width through their top-left corners, so that a horizontal band of width w covers
// exactly w rows (width 3 at y: rows y - 1..y + 1; width 2: rows y - 1 and y). Both end points
// are always covered. The capsule is convex, so each visible row is one span, computed directly.
// What the three kinds of wide band share: the pen's half width r, the offset c of a pixel's
// centre from its index, the rows a band may cover and the raster's rows to write.
struct TCanvas::WideBand {
    using ld = long double;
    ld r, c;
    std::int64_t rowFirst, rowLast, width;
    QRgb pen;
    Rows<QRgb> rows;

    // Pixel px of a row is covered when lo < px + c < hi (given lo < hi): the visible pixels
    // [first, last] of that, empty when first > last.
    std::pair<std::int64_t, std::int64_t> Span(ld lo, ld hi) const {
        return std::pair{std::max<std::int64_t>(0, FloorToInt(lo - c) + 1),
                         std::min<std::int64_t>(width - 1, CeilToInt(hi - c) - 1)};
    }
    void FillSpan(std::int64_t py, std::pair<std::int64_t, std::int64_t> s) const {
        if (s.first <= s.second) std::fill(rows[py] + s.first, rows[py] + s.second + 1, pen);
    }
    void FillRow(std::int64_t py, ld lo, ld hi) const {
        if (lo < hi) FillSpan(py, Span(lo, hi));
    }
};

void TCanvas::PlotWide(int x0, int y0, int x1, int y1, int width) {
    using ld = long double;
    const ld r = ld(width) / 2;
    const ld c = (width % 2 == 0) ? 0.5L : 0.0L;  // pixel centre offset from its index
    const ld ax = x0, ay = y0, bx = x1, by = y1;

    const i64 rowFirst = std::max<i64>(0, FloorToInt(std::min(ay, by) - r - c));
    const i64 rowLast = std::min<i64>(Height() - 1, CeilToInt(std::max(ay, by) + r - c));
    const WideBand band{
        r, c, rowFirst, rowLast, Width(), PixelFromColor(Pen.Color), WritableRows(*raster_)};
    // Every covered pixel lies within r of the segment: the box of its ends grown by r, with a
    // pixel to spare against rounding.
    if (damage_ && rowFirst <= rowLast) {
        Damage(FloorToInt(std::min(ax, bx) - r - c) - 1, rowFirst,
               CeilToInt(std::max(ax, bx) + r - c) + 2, rowLast + 1);
    }

    // Axis-parallel bands (the scale's bars, the grating's dashes, the arrows' shafts) have a
    // closed form with the same arithmetic as the general rule of slanted bands. Every
    // coordinate is a whole or half number, so r^2 - d^2 is either at most 0 or at least 1/4: a
    // row is inside the band exactly where a cap reaches it, and the caps reach at least half a
    // pixel beyond the band's ends, so the row's span is the caps' span.
    if (y0 == y1)
        PlotWideHorizontal(band, x0, x1, y0);
    else if (x0 == x1)
        PlotWideVertical(band, x0, y0, y1);
    else
        PlotWideSlanted(band, x0, y0, x1, y1, width);
}

// On every row both caps reach equally far beyond the ends.
void TCanvas::PlotWideHorizontal(const WideBand& band, int x0, int x1, int y) {
    using ld = long double;
    const ld r = band.r, c = band.c, ay = y;
    const ld xMin = std::min<ld>(x0, x1), xMax = std::max<ld>(x0, x1);
    for (i64 py = band.rowFirst; py <= band.rowLast; ++py) {
        const ld d = (ld(py) + c) - ay, s = r * r - d * d;
        if (s > 0) band.FillRow(py, xMin - std::sqrt(s), xMax + std::sqrt(s));
    }
}

// The rows whose centre lies between the ends take the full width; beyond the ends the nearer
// cap gives the span.
void TCanvas::PlotWideVertical(const WideBand& band, int x, int y0, int y1) {
    using ld = long double;
    const ld r = band.r, c = band.c, ax = x, ay = y0, by = y1;
    const ld yMin = std::min(ay, by), yMax = std::max(ay, by);
    const std::pair<i64, i64> full = band.Span(ax - r, ax + r);
    for (i64 py = band.rowFirst; py <= band.rowLast; ++py) {
        const ld yc = ld(py) + c;
        if (yc >= yMin && yc <= yMax) {
            band.FillSpan(py, full);
            continue;
        }
        ld reach = -INFINITY;
        for (const ld end : {ay, by}) {
            const ld d = yc - end, s = r * r - d * d;
            if (s > 0) reach = std::max(reach, std::sqrt(s));
        }
        if (reach > 0) band.FillRow(py, ax - reach, ax + reach);
    }
}

// The general rule: a pixel is covered when its centre lies within r of the segment (round
// caps and the band between). The rows of a band drawn lately are looked up, not recomputed.
void TCanvas::PlotWideSlanted(const WideBand& band, int x0, int y0, int x1, int y1, int width) {
    using ld = long double;
    const ld r = band.r, c = band.c;
    const ld ax = x0, ay = y0, bx = x1, by = y1;
    const BandRows::Key key{x0, y0, x1, y1, width, Width(), Height()};
    auto& known = bandRows_->spans;
    if (const auto found = known.find(key); found != known.end()) {
        for (const BandRows::Span& s : found->second) band.FillSpan(s.row, {s.first, s.last});
        return;
    }
    if (known.size() >= BandRows::kCapacity) known.clear();
    std::vector<BandRows::Span>& spans = known[key];

    // The segment's unit vector and normal do not change from row to row.
    const ld vx = bx - ax, vy = by - ay;
    const ld len = std::sqrt(vx * vx + vy * vy);
    const ld ux = len > 0 ? vx / len : 0, uy = len > 0 ? vy / len : 0, nx = -uy, ny = ux;
    for (i64 py = band.rowFirst; py <= band.rowLast; ++py) {
        const ld yc = ld(py) + c;
        ld lo = INFINITY, hi = -INFINITY;  // open interval of x covered on this row
        auto unite = [&](ld a, ld b) {
            if (a < b) {
                lo = std::min(lo, a);
                hi = std::max(hi, b);
            }
        };
        // Round caps.
        for (const auto& [px, pyc] : {std::pair{ax, ay}, std::pair{bx, by}}) {
            const ld d = yc - pyc, s = r * r - d * d;
            if (s > 0) unite(px - std::sqrt(s), px + std::sqrt(s));
        }
        // The band between: |n . (X - A)| < r and 0 <= u . (X - A) <= len, linear in x.
        ld a = -INFINITY, b = INFINITY;
        auto slab = [&](ld coef, ld off, ld min, ld max) {  // min < coef * x + off < max
            if (coef == 0) {
                if (!(off > min && off < max)) a = INFINITY;
                return;
            }
            ld p = (min - off) / coef, q = (max - off) / coef;
            if (p > q) std::swap(p, q);
            a = std::max(a, p);
            b = std::min(b, q);
        };
        slab(nx, -nx * ax + ny * (yc - ay), -r, r);
        slab(ux, -ux * ax + uy * (yc - ay), -1e-9L, len + 1e-9L);
        unite(a, b);
        if (!(lo < hi)) continue;
        const auto [first, last] = band.Span(lo, hi);
        if (first > last) continue;
        spans.push_back({py, first, last});
        band.FillSpan(py, {first, last});
    }
}

// The Qt font of the current TFont, rebuilt only when the TFont changed since the last text:
// a redraw writes a dozen labels in one or two fonts.
const QFont& TCanvas::CachedFont() const {
    const bool same = fontKey_ && fontKey_->Name == Font.Name && fontKey_->Size == Font.Size &&
                      fontKey_->Bold == Font.Bold && fontKey_->Italic == Font.Italic;
    if (!same) {
        fontKey_ = Font;
        font_ = QtFont(Font);
        fontMetrics_.emplace(font_, raster_);
    }
    return font_;
}

int TCanvas::TextWidth(const QString& text) const {
    CachedFont();
    return fontMetrics_->horizontalAdvance(text);
}

int TCanvas::TextHeight(const QString&) const {
    CachedFont();
    return fontMetrics_->ascent() + fontMetrics_->descent();
}

// The cell (sum of advances x ascent + descent) is filled with the brush first, then the glyphs
// are drawn unsmoothed in the font colour with their baseline at y + ascent.
void TCanvas::TextOut(int x, int y, const QString& text) {
    const QFont& font = CachedFont();
    const QFontMetrics& fm = *fontMetrics_;
    const int width = fm.horizontalAdvance(text);
    FillClipped(*raster_, x, y, i64(x) + width, i64(y) + fm.ascent() + fm.descent(),
                PixelFromColor(Brush.Color));
    if (damage_) {
        // The cell, and the glyphs' ink, which may reach beyond it (a pixel spare each side).
        Damage(x, y, i64(x) + width, i64(y) + fm.ascent() + fm.descent());
        const QRect ink = fm.boundingRect(text);
        Damage(i64(x) + ink.left() - 1, i64(y) + fm.ascent() + ink.top() - 1,
               i64(x) + ink.left() + ink.width() + 1,
               i64(y) + fm.ascent() + ink.top() + ink.height() + 1);
    }
    if (!text.isEmpty() && !raster_->isNull()) {
        QPainter painter(raster_);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setRenderHint(QPainter::TextAntialiasing, false);
        painter.setFont(font);
        painter.setPen(QColor::fromRgb(PixelFromColor(Font.Color)));
        painter.drawText(QPoint(x, y + fm.ascent()), text);
    }
    pos_ = QPoint(x + width, y);
    Changed();
}

void TCanvas::Draw(int x, int y, const TGraphic& graphic) {
    // A shallow copy: should the graphic be this very raster, the first write detaches the
    // raster and the copy keeps reading the unchanged source.
    const QImage src = AsRgb32(graphic.Pixels());
    StretchCopy(*raster_, x, y, i64(x) + src.width(), i64(y) + src.height(), src, KeyOf(graphic));
    Damage(x, y, i64(x) + src.width(), i64(y) + src.height());
    Changed();
}

void TCanvas::StretchDraw(const TRect& r, const TGraphic& graphic) {
    StretchCopy(*raster_, r.Left, r.Top, r.Right, r.Bottom, AsRgb32(graphic.Pixels()),
                KeyOf(graphic));
    Damage(r.Left, r.Top, r.Right, r.Bottom);
    Changed();
}

void TCanvas::DrawParts(int x, int y, const TGraphic& graphic, std::span<const TRect> parts) {
    const QImage src = AsRgb32(graphic.Pixels());
    const std::optional<TColor> key = KeyOf(graphic);
    // The raster's rows first: should the graphic be this very raster, that detaches it.
    const Rows<QRgb> dstRows = WritableRows(*raster_);
    const Rows<const QRgb> srcRows = ReadableRows(src);
    for (const TRect& r : parts) {
        // The part on the raster, clipped to the graphic and to the raster.
        const i64 x0 = std::max<i64>(i64(x) + std::max(r.Left, 0), 0);
        const i64 x1 = std::min<i64>(i64(x) + std::min(r.Right, src.width()), Width());
        const i64 y0 = std::max<i64>(i64(y) + std::max(r.Top, 0), 0);
        const i64 y1 = std::min<i64>(i64(y) + std::min(r.Bottom, src.height()), Height());
        if (x0 >= x1 || y0 >= y1) continue;
        CopyBlock(dstRows, srcRows, x, y, x0, y0, x1, y1, key);
        Damage(x0, y0, x1, y1);
    }
    Changed();
}

void TCanvas::CopyRects(const QImage& source, std::span<const TRect> rects) {
    if (rects.empty()) return;
    const QImage src = AsRgb32(source);
    const int w = std::min(Width(), src.width()), h = std::min(Height(), src.height());
    const Rows<QRgb> dstRows = WritableRows(*raster_);
    const Rows<const QRgb> srcRows = ReadableRows(src);
    for (const TRect& r : rects) {
        const int x0 = std::max(r.Left, 0), x1 = std::min(r.Right, w);
        const int y0 = std::max(r.Top, 0), y1 = std::min(r.Bottom, h);
        if (x0 >= x1 || y0 >= y1) continue;
        CopyBlock(dstRows, srcRows, 0, 0, x0, y0, x1, y1, std::nullopt);
        Damage(x0, y0, x1, y1);
    }
    Changed();
}

TColor TCanvas::Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= Width() || y >= Height()) return clInvalid;
    return ColorFromPixel(ReadableRows(*raster_)[y][x]);
}

// A write outside the raster changes nothing and so reports no change.
void TCanvas::SetPixel(int x, int y, TColor c) {
    const QPoint p(x, y);
    SetPixels({&p, 1}, c);
}

void TCanvas::SetPixels(std::span<const QPoint> points, TColor c) {
    const int w = Width(), h = Height();
    const QRgb pixel = PixelFromColor(c);
    bool any = false;
    Rows<QRgb> rows{};
    for (const QPoint& p : points) {
        if (p.x() < 0 || p.y() < 0 || p.x() >= w || p.y() >= h) continue;
        if (!any) rows = WritableRows(*raster_);
        any = true;
        rows[p.y()][p.x()] = pixel;
        Damage(p.x(), p.y(), i64(p.x()) + 1, i64(p.y()) + 1);
    }
    if (any) Changed();
}
