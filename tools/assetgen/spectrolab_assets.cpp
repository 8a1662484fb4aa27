// The pictures of the diffraction-grating stand: title lettering, the formula and symbol
// pictures, the lens, the arrow buttons, the angle arcs, the spectrum strip, its cursor and the
// spin button glyphs. The photograph of the optical stand is drawn in spectrolab_photograph.cpp.
#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

#include "assetgen.h"

namespace assetgen {

namespace {

constexpr QRgb kBlack = 0xFF000000u;
constexpr QRgb kWhite = 0xFFFFFFFFu;

QRgb Mix(QRgb a, QRgb b, double t) {
    t = std::clamp(t, 0.0, 1.0);
    auto m = [t](int x, int y) { return int(std::lround(x + (y - x) * t)); };
    return qRgb(m(qRed(a), qRed(b)), m(qGreen(a), qGreen(b)), m(qBlue(a), qBlue(b)));
}

// A single-frame GIF of an RGB picture reduced to `paletteSize` entries. With a transparency
// index, the pixels equal to `transparent` keep that index and no other pixel uses it.
bool WriteStillGif(const QString& path, const QImage& rgb, int paletteSize,
                   std::vector<Reserved> reserved, int transparentIndex = -1) {
    const Quantized q = Quantize(rgb, paletteSize, reserved);
    GifFrameOut frame;
    frame.indices = q.indices;
    frame.transparentIndex = transparentIndex;
    return WriteGif(path, rgb.width(), rgb.height(), q.palette, {frame});
}

// As WriteStillGif, but the picture is the exact mirror image of an already reduced one:
// the palette stays and the index image is flipped.
bool WriteMirroredGif(const QString& path, const QImage& rgb, int paletteSize,
                      const std::vector<Reserved>& reserved, int transparentIndex,
                      bool horizontal) {
    const Quantized q = Quantize(rgb, paletteSize, reserved);
    GifFrameOut frame;
    frame.indices = q.indices.mirrored(horizontal, !horizontal);
    frame.transparentIndex = transparentIndex;
    return WriteGif(path, rgb.width(), rgb.height(), q.palette, {frame});
}

bool CopyFile(const QString& from, const QString& to) {
    QFile::remove(to);
    if (!QFile::copy(from, to)) {
        std::fprintf(stderr, "assetgen: cannot copy %s to %s\n", qPrintable(from), qPrintable(to));
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Mathematical type: formulas are built as vector paths at a large size and then fitted into
// their pictures, so the same formula can be set at any size.

QFont MathFont(double pixelSize) {
    QFont f(QStringLiteral("Liberation Serif"));
    f.setPixelSize(int(std::lround(pixelSize)));
    f.setBold(true);
    f.setItalic(true);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

class FormulaBuilder {
public:
    static constexpr double kSize = 200.0;  // em of the main type in path units

    explicit FormulaBuilder(QPainterPath* path) : path_(path) {}

    // Fraction bars: their thickness in path units, and where they were put.
    double barThickness = 0.075 * kSize;
    std::vector<QRectF>* bars = nullptr;

    // Sets `text` on the baseline at x, returning the advance.
    double Text(double x, double baseline, const QString& text, double scale = 1.0) const {
        const QFont f = MathFont(kSize * scale);
        path_->addText(QPointF(x, baseline), f, text);
        return QFontMetricsF(f).horizontalAdvance(text);
    }

    // A symbol with a subscript m: φ then a smaller m lowered below the baseline.
    double WithSubscript(double x, double baseline, const QString& base, const QString& sub) const {
        double w = Text(x, baseline, base);
        w += Text(x + w - 0.02 * kSize, baseline + 0.20 * kSize, sub, 0.62) - 0.02 * kSize;
        return w;
    }

    double Space(double ems) const { return ems * kSize; }

    // Height of the fraction bar (the middle of the equals sign) above the baseline.
    double Axis() const {
        const QRectF eq = QFontMetricsF(MathFont(kSize)).tightBoundingRect(QStringLiteral("="));
        return -eq.center().y();
    }

    QPainterPath* path() const { return path_; }

private:
    QPainterPath* path_;
};

// One side of a fraction: a piece of formula set into its own path.
using Piece = std::function<double(const FormulaBuilder&, double x, double baseline)>;

// Sets numerator over a bar over denominator, starting at x; returns the width taken.
double Fraction(const FormulaBuilder& b, double x, double baseline, const Piece& num,
                const Piece& den) {
    QPainterPath n, d;
    FormulaBuilder nb(&n), db(&d);
    num(nb, 0, 0);
    den(db, 0, 0);
    const QRectF nr = n.boundingRect(), dr = d.boundingRect();
    const double pad = 0.10 * FormulaBuilder::kSize;
    const double width = std::max(nr.width(), dr.width()) + 2 * pad;
    const double axis = baseline - b.Axis();
    const double thick = b.barThickness;
    const double gap = 0.11 * FormulaBuilder::kSize;
    QPainterPath bar;
    bar.addRect(QRectF(x, axis - thick / 2, width, thick));
    if (b.bars) b.bars->push_back(bar.boundingRect());
    b.path()->addPath(bar);
    // The italic type leans right: shift each line a little left of the plain centre.
    const double lean = 0.03 * FormulaBuilder::kSize;
    b.path()->addPath(n.translated(x + (width - nr.width()) / 2 - nr.left() - lean,
                                   axis - thick / 2 - gap - nr.bottom()));
    b.path()->addPath(d.translated(x + (width - dr.width()) / 2 - dr.left() - lean,
                                   axis + thick / 2 + gap - dr.top()));
    return width;
}

const QString kDot = QStringLiteral("\u00B7");
const QString kPhi = QStringLiteral("\u03C6");
const QString kLambda = QStringLiteral("\u03BB");

// «d·sinφm = k·λ»
QPainterPath ConditionFormula() {
    QPainterPath path;
    FormulaBuilder b(&path);
    double x = 0;
    x += b.Text(x, 0, QStringLiteral("d") + kDot + QStringLiteral("sin"));
    x += b.WithSubscript(x, 0, kPhi, QStringLiteral("m"));
    x += b.Space(0.22);
    x += b.Text(x, 0, QStringLiteral("="));
    x += b.Space(0.22);
    x += b.Text(x, 0, QStringLiteral("k") + kDot + kLambda);
    return path;
}

// λ = (d·sinφm)/k = (d·tgφm)/k = (d·y)/(F·k), optionally followed by a last «=».
// `gap` is the space on each side of every «=», in ems.
QPainterPath WavelengthFormula(bool trailingEquals, double gap, double barThickness,
                               std::vector<QRectF>* bars = nullptr) {
    QPainterPath path;
    FormulaBuilder b(&path);
    b.barThickness = barThickness;
    b.bars = bars;
    double x = 0;
    auto equals = [&]() {
        x += b.Space(gap);
        x += b.Text(x, 0, QStringLiteral("="));
        x += b.Space(gap);
    };
    x += b.Text(x, 0, kLambda);
    equals();
    auto trig = [](const QString& fn) {
        return [fn](const FormulaBuilder& f, double x0, double base) {
            double w = f.Text(x0, base, QStringLiteral("d") + kDot + fn);
            return w + f.WithSubscript(x0 + w, base, kPhi, QStringLiteral("m"));
        };
    };
    auto text = [](const QString& s) {
        return [s](const FormulaBuilder& f, double x0, double base) { return f.Text(x0, base, s); };
    };
    x += Fraction(b, x, 0, trig(QStringLiteral("sin")), text(QStringLiteral("k")));
    equals();
    x += Fraction(b, x, 0, trig(QStringLiteral("tg")), text(QStringLiteral("k")));
    equals();
    x += Fraction(b, x, 0, text(QStringLiteral("d") + kDot + QStringLiteral("y")),
                  text(QStringLiteral("F") + kDot + QStringLiteral("k")));
    if (trailingEquals) equals();
    return path;
}

// Maps a path into a picture: scaled by `scale`, its ink's left edge at `left` and the ink
// centred between `top` and `bottom` rows.
QTransform Place(const QPainterPath& path, double scale, double left, double top, double bottom) {
    const QRectF r = path.boundingRect();
    QTransform t;
    t.translate(left - r.left() * scale, (top + bottom) / 2 - r.center().y() * scale);
    t.scale(scale, scale);
    return t;
}

QImage PathCoverage(int w, int h, const QPainterPath& path, bool subpixel) {
    return Coverage(
        w, h,
        [&](QPainter& p) {
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::black);
            p.drawPath(path);
        },
        subpixel);
}

// Per-channel maximum of two coverage images.
QImage MaxCoverage(const QImage& a, const QImage& b) {
    QImage out = a.copy();
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            out.setPixel(x, y,
                         qRgb(std::max(qRed(p), qRed(q)), std::max(qGreen(p), qGreen(q)),
                              std::max(qBlue(p), qBlue(q))));
        }
    return out;
}

// ---------------------------------------------------------------------------------------------
// Title lettering.

QImage TitleLettering() {
    constexpr int kW = 518, kH = 76;
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(100);
    font.setWeight(QFont::Black);
    font.setBold(true);
    font.setHintingPreference(QFont::PreferNoHinting);
    QPainterPath line1, line2;
    line1.addText(0, 0, font, QStringLiteral("Экспериментальное измерение"));
    line2.addText(0, 0, font, QStringLiteral("длины световой волны"));
    const QFontMetricsF fm(font);
    // The strokes are thickened by kBold and ringed by a rim of kRim on each side; with those,
    // the first line keeps to rows 1..32 (capitals to descenders) within the width, the second
    // (its breve to its descenders) to rows 41..70. Both lines share the size and the left edge.
    constexpr double kBold = 0.9, kRim = 0.6;
    constexpr double kOut = kBold / 2 + kRim;
    const QRectF r1 = line1.boundingRect();
    const QRectF r2 = line2.boundingRect();
    const double scale = std::min({(32.0 - 2 * kOut) / r1.height(), (514.0 - 2 * kOut) / r1.width(),
                                   (30.0 - 2 * kOut) / r2.height()});
    const double left = 1.0 + kOut - r1.left() * scale;
    const double base1 = 1.0 + kOut - r1.top() * scale;
    const double base2 = 71.0 - kOut - r2.bottom() * scale;
    const double capTop = base1 - fm.capHeight() * scale;
    const double xTop = base2 - fm.xHeight() * scale;

    // Glossy fill: light at the top of each line's letters, deep blue through the middle,
    // light again at the baseline; descenders fade back a little.
    const QColor light(146, 182, 245), deep(10, 62, 152), rim(222, 234, 252);
    auto gloss = [&](double top, double base) {
        QLinearGradient g(0, top, 0, base + 8);
        const double span = base + 8 - top;
        g.setColorAt(0.0, light);
        g.setColorAt((base - top) * 0.18 / span, QColor(96, 140, 222));
        g.setColorAt((base - top) * 0.52 / span, deep);
        g.setColorAt((base - top) * 0.70 / span, QColor(22, 78, 172));
        g.setColorAt((base - top) / span, light);
        g.setColorAt(1.0, QColor(88, 128, 206));
        return g;
    };

    const QImage art = Supersample(kW, kH, 6, [&](QPainter& p) {
        for (int line = 0; line < 2; ++line) {
            const double base = line == 0 ? base1 : base2;
            const double top = line == 0 ? capTop : xTop;
            QTransform t;
            t.translate(left, base);
            t.scale(scale, scale);
            const QPainterPath glyphs = t.map(line == 0 ? line1 : line2);
            p.setBrush(rim);
            p.setPen(QPen(rim, kBold + 2 * kRim, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.drawPath(glyphs);
            const QLinearGradient fill = gloss(top, base);
            p.setPen(QPen(QBrush(fill), kBold, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.setBrush(fill);
            p.drawPath(glyphs);
            p.setPen(Qt::NoPen);
            // A soft sheen across the upper half of the strokes.
            QLinearGradient sheen(0, top, 0, (top + base) / 2);
            sheen.setColorAt(0.0, QColor(255, 255, 255, 70));
            sheen.setColorAt(1.0, QColor(255, 255, 255, 0));
            p.setBrush(sheen);
            p.drawPath(glyphs);
        }
    });

    // The lettering stands on the page's white: the smoothed rim blends towards white, and
    // what is hardly covered becomes the transparent black.
    QImage out(kW, kH, QImage::Format_RGB32);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const QRgb c = art.pixel(x, y);
            const int a = qAlpha(c);
            if (a < 40) {
                out.setPixel(x, y, kBlack);
                continue;
            }
            const QRgb straight = qRgb(qRed(c) * 255 / a, qGreen(c) * 255 / a, qBlue(c) * 255 / a);
            out.setPixel(x, y, Mix(kWhite, straight, a / 255.0));
        }
    return out;
}

// ---------------------------------------------------------------------------------------------
// Symbols and formulas.

// «φm» with an italic φ and a sub-pixel smoothed subscript m, as coverage (29 x 20).
QImage PhiSubMCoverage() {
    constexpr int kW = 29, kH = 20;
    QPainterPath phi, m;
    FormulaBuilder(&phi).Text(0, 0, kPhi);
    const double mx = QFontMetricsF(MathFont(FormulaBuilder::kSize)).horizontalAdvance(kPhi) -
                      0.02 * FormulaBuilder::kSize;
    FormulaBuilder(&m).Text(mx, 0.20 * FormulaBuilder::kSize, QStringLiteral("m"), 0.62);
    QPainterPath both = phi;
    both.addPath(m);
    const QRectF r = both.boundingRect();
    const double scale = std::min(17.0 / r.height(), 24.0 / r.width());
    const QTransform t = Place(both, scale, 2.0, 1.5, 18.5);
    return MaxCoverage(PathCoverage(kW, kH, t.map(phi), false),
                       PathCoverage(kW, kH, t.map(m), true));
}

QImage LambdaSymbol() {
    constexpr int kW = 14, kH = 19;
    QPainterPath path;
    FormulaBuilder(&path).Text(0, 0, kLambda);
    const QRectF r = path.boundingRect();
    const double scale = std::min(16.0 / r.height(), 11.5 / r.width());
    const QImage cov = PathCoverage(kW, kH, Place(path, scale, 1.2, 1.5, 17.5).map(path), false);
    return Compose(cov, kWhite, kBlack);
}

// The condition for a maximum: near-black type smoothed towards grey, on the transparent black.
QImage ConditionPicture() {
    constexpr int kW = 134, kH = 25;
    const QPainterPath path = ConditionFormula();
    const QRectF r = path.boundingRect();
    const double scale = std::min(23.0 / r.height(), 130.0 / r.width());
    const QImage cov = PathCoverage(kW, kH, Place(path, scale, 2.0, 1.0, 24.0).map(path), false);
    QImage out = Compose(cov, kWhite, qRgb(2, 2, 2));
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            if (qRed(cov.pixel(x, y)) < 20) out.setPixel(x, y, kBlack);
    return out;
}

// The wavelength formula, black on white with sub-pixel fringes; width 275, or 291 with the
// trailing «=». Both are set at the same size from the same left edge.
QImage WavelengthPicture(bool trailingEquals) {
    constexpr int kH = 43;
    const int w = trailingEquals ? 291 : 275;
    // The type fills the height; the spaces around the «=» signs then widen so that the longer
    // picture ends with its last «=» at its right edge, where the answer field follows.
    constexpr double kGap = 0.20, kBar = 0.075 * FormulaBuilder::kSize;
    constexpr int kGapsWithEquals = 8;
    const QPainterPath first = WavelengthFormula(true, kGap, kBar);
    double scale = 41.0 / first.boundingRect().height();
    const double extra =
        (287.0 / scale - first.boundingRect().width()) / (kGapsWithEquals * FormulaBuilder::kSize);
    const double gap = std::clamp(kGap + extra, 0.12, 0.45);
    // The fraction bars are two whole pixel rows thick and sit on the pixel grid, so they stay
    // crisp black lines.
    std::vector<QRectF> bars;
    const QPainterPath plain = WavelengthFormula(false, gap, 2.0 / scale, &bars);
    const QPainterPath withEq = WavelengthFormula(true, gap, 2.0 / scale);
    scale = std::min(
        {scale, 271.0 / plain.boundingRect().width(), 287.0 / withEq.boundingRect().width()});
    QTransform t = Place(plain, scale, 2.0, 1.0, 42.0);
    const double barTop = t.map(bars.front().topLeft()).y();
    t = t * QTransform::fromTranslate(0, std::round(barTop) - barTop);
    const QImage cov = PathCoverage(w, kH, t.map(trailingEquals ? withEq : plain), true);
    return Compose(cov, kWhite, kBlack);
}

// ---------------------------------------------------------------------------------------------
// Scene pieces.

QImage LensPicture() {
    constexpr int kW = 27, kH = 323;
    const QRgb ground = qRgb(2, 2, 2);
    // Two circular arcs meeting in points at the top and bottom: a biconvex lens edge on.
    const double cx = kW / 2.0, half = 12.2, top = 0.0, bottom = double(kH);
    const double b = (bottom - top) / 2;
    const double radius = (b * b + half * half) / (2 * half);
    QPainterPath lens;
    const int steps = 400;
    for (int i = 0; i <= steps; ++i) {
        const double y = top + (bottom - top) * i / steps;
        const double dy = y - (top + b);
        const double x = cx - (std::sqrt(radius * radius - dy * dy) - (radius - half));
        if (i == 0)
            lens.moveTo(x, y);
        else
            lens.lineTo(x, y);
    }
    for (int i = steps; i >= 0; --i) {
        const double y = top + (bottom - top) * i / steps;
        const double dy = y - (top + b);
        lens.lineTo(cx + (std::sqrt(radius * radius - dy * dy) - (radius - half)), y);
    }
    lens.closeSubpath();
    const QImage art = Supersample(kW, kH, 6, [&](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawPath(lens);
    });
    QImage out(kW, kH, QImage::Format_RGB32);
    const QRgb centre = qRgb(210, 222, 242), edge = qRgb(168, 184, 214);
    for (int y = 0; y < kH; ++y) {
        const double dy = y + 0.5 - (top + b);
        const double halfWidth = std::sqrt(radius * radius - dy * dy) - (radius - half);
        for (int x = 0; x < kW; ++x) {
            const double a = qAlpha(art.pixel(x, y)) / 255.0;
            const double across = halfWidth > 0.3 ? std::abs(x + 0.5 - cx) / halfWidth : 1.0;
            // Pale in the middle, darker towards the rims, with a faint highlight left of centre.
            QRgb glass = Mix(centre, edge, std::pow(std::clamp(across, 0.0, 1.0), 2.2));
            const double hl = std::exp(-std::pow((x + 0.5 - (cx - halfWidth * 0.35)) / 1.6, 2));
            glass = Mix(glass, qRgb(236, 242, 252), 0.35 * hl);
            out.setPixel(x, y, Mix(ground, glass, a));
        }
    }
    return out;
}

// The angle arc above the axis: part of a circle of radius 73 about a centre 73 pixels left of
// the bottom-right corner, from the top-left corner to the last column, then straight down.
QImage ArcPicture() {
    constexpr int kW = 18, kH = 48;
    const QPointF centre(kW - 0.5 - 73.0, kH - 0.5);
    const double radius = 73.0;
    const QImage art = Supersample(kW, kH, 8, [&](QPainter& p) {
        QPainterPath arc;
        bool first = true;
        for (double y = -3.0; y <= centre.y(); y += 0.05) {
            const double dy = centre.y() - y;
            if (dy > radius) continue;
            const QPointF pt(centre.x() + std::sqrt(radius * radius - dy * dy), y);
            if (first)
                arc.moveTo(pt), first = false;
            else
                arc.lineTo(pt);
        }
        arc.lineTo(centre.x() + radius, kH + 2.0);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(Qt::white, 1.0, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
        p.drawPath(arc);
    });
    const QRgb line = qRgb(238, 238, 226);
    QImage out(kW, kH, QImage::Format_RGB32);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const double a = qAlpha(art.pixel(x, y)) / 255.0;
            // Smoothing runs towards the black scene; the faintest traces are left out.
            out.setPixel(x, y, a < 0.08 ? kBlack : Mix(qRgb(34, 34, 32), line, (a - 0.08) / 0.92));
        }
    return out;
}

// ---------------------------------------------------------------------------------------------
// Pictures with data.

struct Stop {
    int x, r, g, b;
};
constexpr Stop kSpectrumStops[] = {{0, 171, 0, 171},   {2, 174, 0, 174},   {8, 216, 0, 217},
                                   {14, 251, 0, 251},  {16, 241, 0, 251},  {20, 208, 0, 249},
                                   {49, 16, 0, 249},   {53, 0, 4, 248},    {104, 0, 251, 250},
                                   {138, 0, 247, 97},  {161, 0, 248, 2},   {164, 10, 248, 0},
                                   {215, 250, 249, 0}, {219, 249, 248, 0}, {223, 248, 220, 0},
                                   {228, 247, 178, 0}, {230, 248, 167, 0}, {249, 248, 15, 0},
                                   {253, 249, 0, 0},   {300, 248, 0, 0},   {384, 112, 0, 0}};

QRgb SpectrumAt(int x) {
    const Stop* hi = std::begin(kSpectrumStops) + 1;
    while (hi->x < x) ++hi;
    const Stop* lo = hi - 1;
    const double t = double(x - lo->x) / (hi->x - lo->x);
    auto ch = [t](int a, int b) { return int(std::lround(a + (b - a) * t)); };
    return qRgb(ch(lo->r, hi->r), ch(lo->g, hi->g), ch(lo->b, hi->b));
}

QImage SpectrumStrip() {
    constexpr int kW = 385, kH = 24, kReadRow = 8;
    std::array<QRgb, kW> row;
    for (int x = 0; x < kW; ++x) row[x] = SpectrumAt(x);
    // The two ends the stand reads: 380 nm at column 3 and 760 nm at column 383.
    row[3] = qRgb(182, 0, 182);
    row[383] = qRgb(114, 0, 0);
    // Where two channels cross (magenta to blue, green to yellow) the plain interpolation
    // leaves all three channels lit for a few columns; the faintest one goes to 0 there, a
    // change of a few steps, so that no pixel of the strip is grey.
    for (QRgb& c : row) {
        int ch[3] = {qRed(c), qGreen(c), qBlue(c)};
        if (ch[0] && ch[1] && ch[2]) {
            int* least = std::min_element(ch, ch + 3);
            Q_ASSERT(*least <= 4);
            *least = 0;
            c = qRgb(ch[0], ch[1], ch[2]);
        }
    }
    QImage out(kW, kH, QImage::Format_RGB32);
    for (int y = 0; y < kH; ++y) {
        // A faint cylindrical shading: one step lighter along the top, darker along the bottom.
        const int shade = y < 3 ? 1 : (y >= kH - 3 ? -1 : 0);
        for (int x = 0; x < kW; ++x) {
            const QRgb c = row[x];
            auto ch = [&](int v) {
                return (v == 0 || y == kReadRow) ? v : std::clamp(v + shade, 1, 255);
            };
            out.setPixel(x, y, qRgb(ch(qRed(c)), ch(qGreen(c)), ch(qBlue(c))));
        }
    }
    return out;
}

QImage Cursor() {
    static const char* const kRows[16] = {"MMKMM", "MMKMM", "MMKMM", "MMKMM", "MMKMM", "MMKMM",
                                          "MMKMM", "MKWKM", "GWWWG", "KWWWK", "KWWWK", "KWWWK",
                                          "KWWWK", "KWWWK", "KWWWK", "MKKKM"};
    QImage out(5, 16, QImage::Format_RGB32);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 5; ++x) {
            switch (kRows[y][x]) {
                case 'M':
                    out.setPixel(x, y, qRgb(255, 0, 255));
                    break;
                case 'K':
                    out.setPixel(x, y, qRgb(0, 0, 0));
                    break;
                case 'W':
                    out.setPixel(x, y, qRgb(243, 243, 243));
                    break;
                default:
                    out.setPixel(x, y, qRgb(128, 128, 128));
                    break;
            }
        }
    return out;
}

QImage SpinGlyph(bool up) {
    QImage out(9, 6, QImage::Format_RGB32);
    out.fill(qRgb(128, 128, 0));
    for (int i = 0; i < 4; ++i) {
        const int half = up ? i : 3 - i;
        for (int x = 4 - half; x <= 4 + half; ++x) out.setPixel(x, 1 + i, qRgb(0, 0, 0));
    }
    return out;
}

}  // namespace

bool GenerateSpectrolab(const QString& outDir) {
    const QDir dir(outDir);
    auto at = [&](const char* name) { return dir.filePath(QString::fromLatin1(name)); };
    bool ok = true;

    ok &= WriteStillGif(at("Image1.gif"), TitleLettering(), 128, {{127, kBlack}}, 127);
    ok &= WriteJpeg(at("Image2.jpg"), StandPhotograph(), 92);

    ok &= WriteStillGif(at("Image7.gif"), ConditionPicture(), 64,
                        {{42, kBlack}, {0, qRgb(2, 2, 2)}}, 42);
    ok &= CopyFile(at("Image7.gif"), at("Image5.gif"));

    const QImage phiM = PhiSubMCoverage();
    ok &= WriteBmp24(at("Image8.bmp"), Compose(phiM, kWhite, kBlack));
    ok &= WriteBmp24(at("Img_f.bmp"), Compose(phiM, kBlack, kWhite));
    ok &= WriteBmp24(at("Image9.bmp"), LambdaSymbol());
    ok &= CopyFile(at("Image9.bmp"), at("Image4.bmp"));

    ok &= WriteStillGif(at("Image10.gif"), WavelengthPicture(false), 256,
                        {{0, kWhite}, {255, kBlack}});
    ok &= WriteStillGif(at("Image6.gif"), WavelengthPicture(true), 64, {{0, kWhite}, {63, kBlack}});

    ok &= WriteStillGif(at("Img_lin.gif"), LensPicture(), 128, {{0, qRgb(2, 2, 2)}});

    ok &= WriteStillGif(at("Img_dldn.gif"), ArrowButton(false, false), 128, {});
    ok &= CopyFile(at("Img_dldn.gif"), at("Img_dl_dn.gif"));
    ok &= WriteMirroredGif(at("Img_dlup.gif"), ArrowButton(false, false), 128, {}, -1, true);
    ok &= CopyFile(at("Img_dlup.gif"), at("Img_dl_up.gif"));
    ok &= WriteStillGif(at("Img_ldn.gif"), ArrowButton(true, false), 128, {});
    ok &= WriteMirroredGif(at("Img_rdn.gif"), ArrowButton(true, false), 128, {}, -1, true);

    const QImage arc = ArcPicture();
    ok &= WriteStillGif(at("Img_ugu.gif"), arc, 32, {{28, kBlack}}, 28);
    ok &= WriteMirroredGif(at("Img_ugd.gif"), arc, 32, {{28, kBlack}}, 28, false);

    ok &= WriteBmp24(at("Img_spektr.bmp"), SpectrumStrip());
    ok &= WriteBmp24(at("Img_vizir.bmp"), Cursor());
    ok &= WriteBmp24(at("SpinUp.bmp"), SpinGlyph(true));
    ok &= WriteBmp24(at("SpinDown.bmp"), SpinGlyph(false));
    return ok;
}

}  // namespace assetgen
