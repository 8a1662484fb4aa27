// focuslab's pictures: the title lettering and the focusing animation of the title page, the
// lens and candle pictures that the scene renderer copies, the ruler, the distance scale and
// its slider knob. The ruler, the scale and the knob carry the experiment's numbers and are set
// pixel by pixel; the others are painted with supersampling for smooth edges and gradients.
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QTransform>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <vector>

#include "assetgen.h"

namespace assetgen {
namespace {

struct Colour {
    double r, g, b;
};

Colour Mix(Colour a, Colour b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
Colour Scale(Colour c, double k) {
    return {c.r * k, c.g * k, c.b * k};
}

QRgb ToRgb(Colour c) {
    auto channel = [](double v) { return std::clamp(int(std::lround(v)), 0, 255); };
    return qRgb(channel(c.r), channel(c.g), channel(c.b));
}

double Clamp01(double v) {
    return std::clamp(v, 0.0, 1.0);
}

// A colour ramp given at rows; rows outside take the nearest end colour.
struct Stop {
    double row;
    Colour colour;
};
Colour Ramp(const std::vector<Stop>& stops, double row) {
    if (row <= stops.front().row) return stops.front().colour;
    for (size_t i = 1; i < stops.size(); ++i)
        if (row <= stops[i].row)
            return Mix(stops[i - 1].colour, stops[i].colour,
                       (row - stops[i - 1].row) / (stops[i].row - stops[i - 1].row));
    return stops.back().colour;
}

bool WriteStill(const QString& path, const Quantized& q, int transparentIndex) {
    GifFrameOut frame;
    frame.indices = q.indices;
    frame.transparentIndex = transparentIndex;
    return WriteGif(path, q.indices.width(), q.indices.height(), q.palette, {frame});
}

// ---------------------------------------------------------------------------------------------
// Title lettering (Image1): three lines of heavy sans-serif in glossy blue, a thin light rim,
// on the transparent black of index 63. Each line's ink is fitted to its rows.

constexpr Colour kGlossLight{147, 182, 244};  // top and bottom edges of every stroke
constexpr Colour kGlossDeep{8, 60, 152};      // the middle of the strokes
constexpr Colour kGlossWhite{253, 253, 254};  // the highlight on slopes facing the light
constexpr Colour kRim{222, 232, 252};
constexpr Colour kWhite{255, 255, 255};

QImage DrawTitle() {
    constexpr int kW = 518, kH = 113, kSS = 4;  // kSS: samples per pixel along each axis
    constexpr int kLeft = 3;
    constexpr double kRimWidth = 0.9;  // pixels of light rim around the letters
    struct Line {
        QString text;
        int top, bottom;  // rows of the line's ink including the rim
    };
    const Line lines[] = {{QStringLiteral("Определение оптической силы"), 3, 34},
                          {QStringLiteral("и фокусного расстояния"), 43, 74},
                          {QStringLiteral("тонкой линзы"), 82, 107}};

    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    font.setPixelSize(100);
    font.setKerning(true);
    font.setLetterSpacing(QFont::PercentageSpacing, 94);

    std::vector<QPainterPath> paths;
    double widest = 0;
    for (const Line& line : lines) {
        QPainterPath path;
        path.addText(0, 0, font, line.text);
        const QRectF box = path.boundingRect();
        const double scale =
            ((line.bottom + 1 - kRimWidth) - (line.top + kRimWidth)) / box.height();
        QTransform fit;
        fit.translate(kLeft + kRimWidth, line.top + kRimWidth);
        fit.scale(scale, scale);
        fit.translate(-box.left(), -box.top());
        paths.push_back(fit.map(path));
        widest = std::max(widest, paths.back().boundingRect().right());
    }
    // The longest line is narrowed (all lines alike) when it would not fit the picture.
    const double limit = kW - 1 - kRimWidth;
    if (widest > limit) {
        const double squeeze = (limit - (kLeft + kRimWidth)) / (widest - (kLeft + kRimWidth));
        QTransform narrow;
        narrow.translate(kLeft + kRimWidth, 0);
        narrow.scale(squeeze, 1);
        narrow.translate(-(kLeft + kRimWidth), 0);
        for (QPainterPath& path : paths) path = narrow.map(path);
    }

    const int bw = kW * kSS, bh = kH * kSS;
    QImage mask(bw, bh, QImage::Format_Grayscale8);
    mask.fill(0);
    {
        QPainter p(&mask);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(kSS, kSS);
        for (const QPainterPath& path : paths) p.fillPath(path, Qt::white);
    }
    auto cover = [&](int x, int y) { return mask.constScanLine(y)[x] / 255.0; };
    auto inside = [&](int x, int y) { return mask.constScanLine(y)[x] >= 128; };

    // Glossy colour from a softened copy of the ink taken as a height field: the strokes
    // swell from light blue at their edges to deep blue in their middle, and the slopes that
    // face the light (above and to the left) catch a white highlight.
    std::vector<double> height(size_t(bw) * bh), blurred(size_t(bw) * bh);
    for (int y = 0; y < bh; ++y)
        for (int x = 0; x < bw; ++x) height[size_t(y) * bw + x] = cover(x, y);
    {
        const double sigma = 1.0 * kSS;
        const int radius = int(std::ceil(3 * sigma));
        std::vector<double> kernel(2 * radius + 1);
        double total = 0;
        for (int i = -radius; i <= radius; ++i)
            total += kernel[i + radius] = std::exp(-i * i / (2 * sigma * sigma));
        for (double& k : kernel) k /= total;
        for (int y = 0; y < bh; ++y)
            for (int x = 0; x < bw; ++x) {
                double v = 0;
                for (int i = -radius; i <= radius; ++i)
                    v += kernel[i + radius] * height[size_t(y) * bw + std::clamp(x + i, 0, bw - 1)];
                blurred[size_t(y) * bw + x] = v;
            }
        for (int y = 0; y < bh; ++y)
            for (int x = 0; x < bw; ++x) {
                double v = 0;
                for (int i = -radius; i <= radius; ++i)
                    v +=
                        kernel[i + radius] * blurred[size_t(std::clamp(y + i, 0, bh - 1)) * bw + x];
                height[size_t(y) * bw + x] = v;
            }
    }
    const double lightLength = std::sqrt(0.6 * 0.6 + 1.0 + 1.1 * 1.1);
    const double light[3] = {-0.6 / lightLength, -1.0 / lightLength, 1.1 / lightLength};
    std::vector<Colour> ink(size_t(bw) * bh, kGlossLight);
    for (int y = 1; y < bh - 1; ++y)
        for (int x = 1; x < bw - 1; ++x) {
            const size_t at = size_t(y) * bw + x;
            if (cover(x, y) == 0) continue;
            const double depth = Clamp01((height[at] - 0.5) / 0.34);
            Colour c = Mix(kGlossLight, kGlossDeep, std::pow(depth, 1.2));
            // Surface normal of the height field (slopes exaggerated), then a Blinn highlight.
            const double steep = 2.2 * kSS;
            const double gx = (height[at + 1] - height[at - 1]) * steep;
            const double gy = (height[at + bw] - height[at - bw]) * steep;
            const double nl = std::sqrt(gx * gx + gy * gy + 1);
            double hx = light[0], hy = light[1], hz = light[2] + 1;
            const double hl = std::sqrt(hx * hx + hy * hy + hz * hz);
            hx /= hl, hy /= hl, hz /= hl;
            const double facing = std::max(0.0, (-gx * hx - gy * hy + hz) / nl);
            c = Mix(c, kGlossWhite, Clamp01(1.5 * std::pow(facing, 12)));
            ink[at] = c;
        }

    // The rim: every sample within kRimWidth pixels of the ink.
    std::vector<unsigned char> rim(size_t(bw) * bh, 0);
    const int reach = int(std::ceil(kRimWidth * kSS));
    std::vector<std::pair<int, int>> disk;
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx)
            if (dx * dx + dy * dy <= kRimWidth * kSS * kRimWidth * kSS) disk.push_back({dx, dy});
    for (int y = 0; y < bh; ++y)
        for (int x = 0; x < bw; ++x) {
            if (!inside(x, y)) continue;
            for (auto [dx, dy] : disk) {
                const int xx = x + dx, yy = y + dy;
                if (xx >= 0 && yy >= 0 && xx < bw && yy < bh) rim[size_t(yy) * bw + xx] = 1;
            }
        }

    // Down to picture size over white (the page the title stands on); pixels with little ink or
    // rim become the transparent black.
    QImage out(kW, kH, QImage::Format_RGB32);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            Colour sum{0, 0, 0};
            double covered = 0;
            for (int sy = 0; sy < kSS; ++sy)
                for (int sx = 0; sx < kSS; ++sx) {
                    const int bx = x * kSS + sx, by = y * kSS + sy;
                    const double a = cover(bx, by);
                    const bool r = rim[size_t(by) * bw + bx];
                    const Colour under = r ? kRim : kWhite;
                    const Colour c = Mix(under, ink[size_t(by) * bw + bx], a);
                    sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b};
                    covered += std::max(a, r ? 1.0 : 0.0);
                }
            const double n = kSS * kSS;
            out.setPixel(x, y, covered / n < 0.3 ? qRgb(0, 0, 0) : ToRgb(Scale(sum, 1 / n)));
        }
    return out;
}

// ---------------------------------------------------------------------------------------------
// The focusing animation (RxGIFAnimator1): plane wavefronts come down onto a biconvex lens and
// leave it as circular wavefronts that close in on the focus. Frame f is the scene at phase f/9
// of the wavefront spacing, so the frame after the last is the first again.

constexpr int kAnimW = 183, kAnimH = 356, kAnimFrames = 9;
constexpr double kLensCx = 90.0;        // the lens's axis, between columns 89 and 90
constexpr double kLensTopY = 150.6;     // middle of the outline at the top of the lens
constexpr double kLensBottomY = 207.4;  // and at its bottom
constexpr double kLensTipY = 179.0;     // the row of its two tips
constexpr double kLensHalfChord = 85.6;
constexpr double kOutlineHalf = 0.85;  // half the outline's width
// Wavefronts stop this far from the outline's middle: no pixel holds both outline and red.
constexpr double kLensClearance = kOutlineHalf + 1.5;
constexpr double kFocusX = kLensCx, kFocusY = 350.5;
// Wavefronts 12 pixels apart, moving 12/9 pixels a frame, with the topmost one centred at
// 4.15 in frame 0: its core row is row 4 in frame 0 and row 14 in frame 8, whose next step is
// frame 0 again.
constexpr double kSpacing = 12.0;
constexpr double kFirstFront = 4.15;
constexpr double kFrontHalf = 0.85;  // half the width of a wavefront line
constexpr double kFrontsTop = 3.5;   // a wavefront appears once its middle is this low
constexpr double kFrontsLeft = 3.0, kFrontsRight = 177.0;
constexpr Colour kLensFill{206, 226, 239};
constexpr Colour kLensOutline{76, 76, 76};
constexpr Colour kRed{255, 0, 0};

struct LensShape {
    double radius, topCentreY, bottomCentreY;

    LensShape() {
        const double sag = kLensTipY - kLensTopY;
        radius = (kLensHalfChord * kLensHalfChord + sag * sag) / (2 * sag);
        topCentreY = kLensTopY + radius;
        bottomCentreY = kLensBottomY - radius;
    }
    // Signed distance to the lens's outline path: negative inside.
    double Distance(double x, double y) const {
        const double dx = x - kLensCx;
        const double top = std::hypot(dx, y - topCentreY) - radius;
        const double bottom = std::hypot(dx, y - bottomCentreY) - radius;
        return std::max(top, bottom);
    }
};

QImage DrawAnimationFrame(const LensShape& lens, int frame) {
    constexpr int kSS = 8;
    const double phase = double(frame) / kAnimFrames;
    // The plane wavefront that reaches the lens tips becomes the circle through the tips around
    // the focus; every later one is a spacing smaller.
    const double tipRadius = std::hypot(kLensHalfChord, kFocusY - kLensTipY);
    const double coneSlope = kLensHalfChord / (kFocusY - kLensTipY);
    const double planeOrigin = kFirstFront + phase * kSpacing;
    const double circleOrigin = tipRadius + kLensTipY - planeOrigin;

    auto nearest = [](double v) { return std::abs(v - std::round(v)) * kSpacing; };

    QImage out(kAnimW, kAnimH, QImage::Format_RGB32);
    for (int y = 0; y < kAnimH; ++y)
        for (int x = 0; x < kAnimW; ++x) {
            Colour sum{0, 0, 0};
            for (int sy = 0; sy < kSS; ++sy)
                for (int sx = 0; sx < kSS; ++sx) {
                    const double px = x + (sx + 0.5) / kSS, py = y + (sy + 0.5) / kSS;
                    const double d = lens.Distance(px, py);
                    Colour c = kWhite;
                    if (d < -kOutlineHalf) {
                        c = kLensFill;
                    } else if (d <= kOutlineHalf) {
                        c = kLensOutline;
                    } else if (d <= kLensClearance) {
                        // White: the lens's edge pixels look the same in every frame.
                    } else if (py < kLensTipY) {
                        // A plane wavefront enters whole once its middle is at kFrontsTop.
                        const double k = std::round((py - planeOrigin) / kSpacing);
                        if (planeOrigin + k * kSpacing >= kFrontsTop && px >= kFrontsLeft &&
                            px < kFrontsRight &&
                            nearest((py - planeOrigin) / kSpacing) <= kFrontHalf)
                            c = kRed;
                    } else if (py < kFocusY + kFrontHalf) {
                        const double fx = px - kFocusX, fy = kFocusY - py;
                        const double r = std::hypot(fx, fy);
                        if (std::abs(fx) <= coneSlope * std::max(fy, 0.0) + kFrontHalf &&
                            nearest((circleOrigin - r) / kSpacing) <= kFrontHalf)
                            c = kRed;
                    }
                    sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b};
                }
            out.setPixel(x, y, ToRgb(Scale(sum, 1.0 / (kSS * kSS))));
        }
    return out;
}

bool WriteAnimation(const QString& path) {
    const LensShape lens;
    // One palette for all frames: quantise them stacked as one tall picture.
    QImage strip(kAnimW, kAnimH * kAnimFrames, QImage::Format_RGB32);
    {
        QPainter p(&strip);
        for (int f = 0; f < kAnimFrames; ++f)
            p.drawImage(0, f * kAnimH, DrawAnimationFrame(lens, f));
    }
    const Quantized q = Quantize(strip, 128);
    std::vector<GifFrameOut> frames;
    for (int f = 0; f < kAnimFrames; ++f) {
        GifFrameOut frame;
        frame.indices = q.indices.copy(0, f * kAnimH, kAnimW, kAnimH);
        frame.delay = 8;
        frame.disposal = 0;
        frames.push_back(frame);
    }
    return WriteGif(path, kAnimW, kAnimH, q.palette, frames, 10000);
}

// ---------------------------------------------------------------------------------------------
// The lens seen edge on (Img_lin): a tall pointed ellipse on black, 23 pixels wide at row 171,
// 3 at the top row and 1 at the bottom row, with the lens plane marked by two white lines.

QImage DrawEdgeLens() {
    constexpr int kW = 23, kH = 343;
    constexpr double kCx = 11.5, kMiddle = 171.5, kHalf = 11.5;
    // Half-width along the height: kHalf at the middle falling off as a parabola that leaves
    // 1.5 pixels at the top row and 0.5 at the bottom row (the tips lie just outside).
    auto halfWidth = [&](double y) {
        const double reach = y < kMiddle ? (kMiddle - 0.5) / std::sqrt(1 - 1.5 / kHalf)
                                         : (kH - 0.5 - kMiddle) / std::sqrt(1 - 0.5 / kHalf);
        const double u = (y - kMiddle) / reach;
        return std::max(0.0, kHalf * (1 - u * u));
    };
    const Colour edge{206, 218, 240}, middle{217, 226, 243};
    QImage out(kW, kH, QImage::Format_RGB32);
    for (int y = 0; y < kH; ++y) {
        const double h = halfWidth(y + 0.5);
        for (int x = 0; x < kW; ++x) {
            const double coverage =
                Clamp01(std::min(x + 1.0, kCx + h) - std::max(double(x), kCx - h));
            const double across = h > 0 ? Clamp01(std::abs(x + 0.5 - kCx) / std::max(h, 0.5)) : 1;
            Colour c = Mix(middle, edge, across * across);
            if (x == 10 || x == 12) c = kWhite;
            out.setPixel(x, y, ToRgb(Scale(c, coverage)));
        }
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
// Candles (Img_sv, Img_mn_sv; Img_obr_sv is Img_sv upside down): a teardrop flame over a
// cylindrical body, both 17 x 114.

struct CandleStyle {
    Colour background;
    Colour flameRim, flameCore;
    std::vector<Stop> body;   // colour of the body's middle by row
    int bodyLeft, bodyRight;  // columns of the body
};

constexpr int kCandleW = 17, kCandleH = 114;
constexpr int kBodyTop = 32;

// Whether a point lies in the flame: a teardrop with its tip at the top and its round bottom
// filling columns 5 to 13 down to the bottom of row 27.
bool InFlame(double x, double y) {
    constexpr double kCx = 9.5, kTip = 0.55, kBulge = 23.5, kRadius = 4.5;
    if (y < kTip) return false;
    if (y >= kBulge) return std::hypot(x - kCx, y - kBulge) <= kRadius;
    const double t = (y - kTip) / (kBulge - kTip);
    const double half = kRadius * std::pow(std::sin(t * std::numbers::pi / 2), 1.25);
    return std::abs(x - kCx) <= half;
}

QImage DrawCandle(const CandleStyle& style) {
    constexpr int kSS = 8;
    constexpr int kFlameLeft = 5, kFlameRight = 13, kFlameTop = 1, kFlameBottom = 27;
    // The flame's coverage of each pixel of its box, and a soft glow around it (the coverage
    // blurred), kept inside the box.
    std::array<std::array<double, kCandleW>, kCandleH> cover{};
    for (int y = kFlameTop; y <= kFlameBottom; ++y)
        for (int x = kFlameLeft; x <= kFlameRight; ++x) {
            int hits = 0;
            for (int sy = 0; sy < kSS; ++sy)
                for (int sx = 0; sx < kSS; ++sx)
                    hits += InFlame(x + (sx + 0.5) / kSS, y + (sy + 0.5) / kSS);
            cover[y][x] = double(hits) / (kSS * kSS);
        }
    auto glowAt = [&](int x, int y) {
        double sum = 0, weight = 0;
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx) {
                const double w = std::exp(-(dx * dx + dy * dy) / 2.0);
                const int xx = x + dx, yy = y + dy;
                if (xx >= 0 && yy >= 0 && xx < kCandleW && yy < kCandleH) sum += w * cover[yy][xx];
                weight += w;
            }
        return sum / weight;
    };

    QImage out(kCandleW, kCandleH, QImage::Format_RGB32);
    for (int y = 0; y < kCandleH; ++y)
        for (int x = 0; x < kCandleW; ++x) {
            Colour c = style.background;
            if (y >= kFlameTop && y <= kFlameBottom && x >= kFlameLeft && x <= kFlameRight) {
                // White-hot core low in the flame, fading to the rim colour outwards.
                const double dx = (x + 0.5 - 9.5) / 2.1, dy = (y + 0.5 - 20.0) / 5.5;
                const double heat = Clamp01(1.3 * std::exp(-(dx * dx + dy * dy)));
                const Colour flame = Mix(style.flameRim, style.flameCore, heat);
                const double glow = 0.45 * glowAt(x, y) * (1 - cover[y][x]);
                c = Mix(Mix(style.background, style.flameRim, glow), flame, cover[y][x]);
            } else if (y >= kBodyTop && x >= style.bodyLeft && x <= style.bodyRight) {
                c = Ramp(style.body, y);
                // The round of the body: its two outermost columns a little darker.
                if (x == style.bodyLeft || x == style.bodyRight)
                    c = Scale(c, 0.9);
                else if (x == style.bodyLeft + 1 || x == style.bodyRight - 1)
                    c = Scale(c, 0.97);
            }
            out.setPixel(x, y, ToRgb(c));
        }
    return out;
}

CandleStyle BrightCandle() {
    return {{0, 0, 0},
            {223, 223, 133},
            {255, 255, 255},
            {{32, {251, 217, 83}}, {60, {230, 166, 58}}, {80, {212, 119, 36}}, {112, {183, 47, 2}}},
            0,
            15};
}

// The virtual image: the same candle at about two thirds of its brightness on near-black.
CandleStyle DimCandle() {
    return {{2, 2, 2},
            {174, 174, 102},
            {182, 182, 162},
            {{32, {170, 146, 54}}, {60, {156, 113, 39}}, {80, {144, 81, 25}}, {113, {126, 30, 2}}},
            1,
            15};
}

// ---------------------------------------------------------------------------------------------
// The ruler (Img_linej), 421 x 69, 4 pixels per millimetre: ticks down from row 1, the
// centimetre numbers under their ticks, the unit under the first centimetre.

constexpr int kRulerW = 421, kRulerH = 69;
constexpr int kRulerZero = 9;  // column of the 0 mark

int RulerTickEnd(int i) {  // i: millimetres from the zero mark
    if (i % 10 == 0) return 12;
    if (i % 5 == 0) return 7;
    return 4;
}

QImage DrawRuler() {
    QImage out(kRulerW, kRulerH, QImage::Format_RGB32);
    out.fill(qRgb(255, 255, 255));

    // Lettering: black on white with grey smoothing, a little emboldened by an outline stroke.
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(100);
    QPainterPathStroker stroker;
    stroker.setWidth(3.2);  // in units of the 100-pixel font: about half a pixel when drawn
    stroker.setJoinStyle(Qt::RoundJoin);
    auto bold = [&](const QString& text) {
        QPainterPath path;
        path.addText(0, 0, font, text);
        path.addPath(stroker.createStroke(path));
        path.setFillRule(Qt::WindingFill);
        return path;
    };
    QPainter p(&out);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);

    // Numbers: one scale for all so that the digits' ink fills rows 18 to 29.
    const QRectF digits = bold(QStringLiteral("0123456789")).boundingRect();
    const double numberScale = 12.0 / digits.height();
    for (int k = 0; k <= 10; ++k) {
        const QPainterPath path = bold(QString::number(k));
        const QRectF box = path.boundingRect();
        QTransform place;
        place.translate(kRulerZero + 40 * k + 0.5 - box.width() * numberScale / 2, 18.0);
        place.scale(numberScale, numberScale);
        place.translate(-box.left(), -digits.top());
        p.fillPath(place.map(path), Qt::black);
    }
    // The unit, its ink filling columns 21 to 40 and rows 41 to 49.
    {
        const QPainterPath path = bold(QStringLiteral("см"));
        const QRectF box = path.boundingRect();
        QTransform place;
        place.translate(21.0, 41.0);
        place.scale(20.0 / box.width(), 9.0 / box.height());
        place.translate(-box.left(), -box.top());
        p.fillPath(place.map(path), Qt::black);
    }
    p.end();

    for (int i = 0; i <= 102; ++i)
        for (int y = 1; y <= RulerTickEnd(i); ++y)
            out.setPixel(kRulerZero + 4 * i, y, qRgb(0, 0, 0));
    return out;
}

// ---------------------------------------------------------------------------------------------
// The distance scale (Image2), 413 x 22, on the transparent magenta of index 0: centimetre
// numbers 10 down to 0 in a small pixel font over the long ticks, the ticks, a grey base line.

enum ScaleIndex : uchar { kMagenta = 0, kInk = 1, kGrey = 2 };

// Digits 7 x 10; '#' ink. Closed counters are filled with grey afterwards.
const std::array<std::array<const char*, 10>, 10> kPixelDigits = {{
    {".#####.", "##...##", "##...##", "##...##", "##...##", "##...##", "##...##", "##...##",
     "##...##", ".#####."},
    {"...##..", "..###..", ".####..", "...##..", "...##..", "...##..", "...##..", "...##..",
     "...##..", ".######"},
    {".#####.", "##...##", ".....##", ".....##", "....##.", "...##..", "..##...", ".##....",
     "##.....", "#######"},
    {".#####.", "##...##", ".....##", ".....##", "..####.", ".....##", ".....##", ".....##",
     "##...##", ".#####."},
    {"....##.", "...###.", "..####.", ".##.##.", "##..##.", "#######", "....##.", "....##.",
     "....##.", "....##."},
    {"#######", "##.....", "##.....", "######.", ".....##", ".....##", ".....##", ".....##",
     "##...##", ".#####."},
    {"..####.", ".##....", "##.....", "##.....", "######.", "##...##", "##...##", "##...##",
     "##...##", ".#####."},
    {"#######", ".....##", ".....##", "....##.", "....##.", "...##..", "...##..", "..##...",
     "..##...", "..##..."},
    {".#####.", "##...##", "##...##", "##...##", ".#####.", "##...##", "##...##", "##...##",
     "##...##", ".#####."},
    {".#####.", "##...##", "##...##", "##...##", "##...##", ".######", ".....##", ".....##",
     "....##.", ".####.."},
}};
constexpr int kDigitW = 7, kDigitH = 10, kDigitAdvance = 8;

// Draws `number` with its ink centred on column `centre`, rows 1 to 10, and fills the closed
// counters (background that cannot be reached from outside the number's box) with grey.
void DrawScaleNumber(QImage& image, int number, int centre) {
    const QString text = QString::number(number);
    const int boxW = (int(text.size()) - 1) * kDigitAdvance + kDigitW;
    std::vector<uchar> cells(size_t(boxW) * kDigitH, kMagenta);
    for (int i = 0; i < text.size(); ++i) {
        const auto& glyph = kPixelDigits[text[i].digitValue()];
        for (int y = 0; y < kDigitH; ++y)
            for (int x = 0; x < kDigitW; ++x)
                if (glyph[y][x] == '#') cells[size_t(y) * boxW + i * kDigitAdvance + x] = kInk;
    }
    int inkLeft = boxW, inkRight = -1;
    for (int y = 0; y < kDigitH; ++y)
        for (int x = 0; x < boxW; ++x)
            if (cells[size_t(y) * boxW + x] == kInk)
                inkLeft = std::min(inkLeft, x), inkRight = std::max(inkRight, x);

    // Flood the background from the box's border; what stays unreached is a counter.
    std::vector<uchar> outside(cells.size(), 0);
    std::vector<std::pair<int, int>> todo;
    for (int y = 0; y < kDigitH; ++y)
        for (int x = 0; x < boxW; ++x)
            if ((x == 0 || y == 0 || x == boxW - 1 || y == kDigitH - 1) &&
                cells[size_t(y) * boxW + x] == kMagenta)
                todo.push_back({x, y});
    while (!todo.empty()) {
        auto [x, y] = todo.back();
        todo.pop_back();
        if (x < 0 || y < 0 || x >= boxW || y >= kDigitH) continue;
        const size_t at = size_t(y) * boxW + x;
        if (outside[at] || cells[at] != kMagenta) continue;
        outside[at] = 1;
        todo.insert(todo.end(), {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}});
    }

    const int left = centre - (inkRight - inkLeft) / 2 - inkLeft;
    for (int y = 0; y < kDigitH; ++y)
        for (int x = 0; x < boxW; ++x) {
            const size_t at = size_t(y) * boxW + x;
            const uchar v = cells[at] == kMagenta && !outside[at] ? uchar(kGrey) : cells[at];
            if (v != kMagenta) image.scanLine(1 + y)[left + x] = v;
        }
}

QImage DrawDistanceScale() {
    constexpr int kW = 413, kH = 22;
    QImage out(kW, kH, QImage::Format_Indexed8);
    out.setColorTable({qRgb(255, 0, 255), qRgb(0, 0, 0), qRgb(244, 244, 244), qRgb(0, 0, 0)});
    out.fill(kMagenta);
    for (int x = 7; x <= 407; x += 4) {
        const int top = (x - 7) % 40 == 0 ? 12 : (x - 7) % 20 == 0 ? 14 : 17;
        for (int y = top; y <= 20; ++y) out.scanLine(y)[x] = kInk;
    }
    for (int x = 1; x <= 411; ++x) out.scanLine(21)[x] = kGrey;
    for (int k = 0; k <= 10; ++k) DrawScaleNumber(out, 10 - k, 7 + 40 * k);
    return out;
}

// ---------------------------------------------------------------------------------------------
// The slider knob (Img_polz), 11 x 15, pointing up; index 27 is the transparent black.

QImage DrawKnob(QVector<QRgb>& palette) {
    constexpr int kW = 11, kH = 15, kTransparent = 27;
    const Colour border{154, 174, 230}, edge{230, 238, 246}, corner{194, 206, 230};
    const Colour faceLight{214, 234, 250}, faceDark{198, 220, 244};
    // 'B' border, 'E' edge tint, 'F' face, 'C' corner, '.' transparent.
    const char* const rows[kH] = {
        ".....B.....", ".....B.....", "....EBE....", "...EBFBE...", "..EBFFFBE..",
        ".EBFFFFFBE.", "EBFFFFFFFBE", "BFFFFFFFFFB", "BFFFFFFFFFB", "BFFFFFFFFFB",
        "BFFFFFFFFFB", "BFFFFFFFFFB", "BFFFFFFFFFB", "BFFFFFFFFFB", "CBBBBBBBBBC",
    };
    palette = QVector<QRgb>(32, qRgb(255, 255, 255));
    palette[kTransparent] = qRgb(0, 0, 0);
    std::vector<int> taken;  // palette indices in use, in order of first use
    auto indexOf = [&](QRgb c) {
        for (int i : taken)
            if (palette[i] == c) return i;
        const int next =
            int(taken.size()) < kTransparent ? int(taken.size()) : int(taken.size()) + 1;
        palette[next] = c;
        taken.push_back(next);
        return next;
    };
    QImage out(kW, kH, QImage::Format_Indexed8);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            int index = kTransparent;
            switch (rows[y][x]) {
                case 'B':
                    index = indexOf(ToRgb(border));
                    break;
                case 'E':
                    index = indexOf(ToRgb(edge));
                    break;
                case 'C':
                    index = indexOf(ToRgb(corner));
                    break;
                case 'F': {
                    // The face darkens a little towards the bottom right, the last row more.
                    const double t = std::round(6 * (x - 1 + 1.2 * (y - 3)) / (8 + 1.2 * 10)) / 6;
                    Colour c = Mix(faceLight, faceDark, Clamp01(t));
                    if (y == 13) c = Scale(c, 0.96);
                    index = indexOf(ToRgb(c));
                    break;
                }
                default:
                    break;
            }
            out.scanLine(y)[x] = uchar(index);
        }
    out.setColorTable(palette);
    return out;
}

}  // namespace

bool GenerateFocuslab(const QString& outDir) {
    bool ok = true;
    const auto path = [&](const char* name) { return outDir + "/" + name; };

    ok &= WriteStill(path("Image1.gif"), Quantize(DrawTitle(), 64, {{63, qRgb(0, 0, 0)}}), 63);
    ok &= WriteAnimation(path("RxGIFAnimator1.gif"));
    // The white of the lens plane stays exact however the pale shades are merged.
    ok &= WriteStill(path("Img_lin.gif"),
                     Quantize(DrawEdgeLens(), 256, {{255, qRgb(255, 255, 255)}}), -1);

    const Quantized candle = Quantize(DrawCandle(BrightCandle()), 256);
    ok &= WriteStill(path("Img_sv.gif"), candle, -1);
    Quantized inverted = candle;  // the same palette, rows in reverse order
    inverted.indices = candle.indices.mirrored(false, true);
    ok &= WriteStill(path("Img_obr_sv.gif"), inverted, -1);
    ok &= WriteStill(path("Img_mn_sv.gif"), Quantize(DrawCandle(DimCandle()), 256), -1);

    ok &= WriteBmp24(path("Img_linej.bmp"), DrawRuler());

    QVector<QRgb> knobPalette;
    const QImage knob = DrawKnob(knobPalette);
    ok &= WriteStill(path("Img_polz.gif"), {knobPalette, knob}, 27);

    const QImage scale = DrawDistanceScale();
    ok &= WriteStill(path("Image2.gif"), {scale.colorTable(), scale}, 0);

    if (!ok) std::fprintf(stderr, "assetgen: a focuslab picture could not be written\n");
    return ok;
}

}  // namespace assetgen
