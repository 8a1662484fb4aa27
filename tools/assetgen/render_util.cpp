// Drawing helpers: supersampled painting, text coverage (plain or sub-pixel) and blending.
#include <QPainter>
#include <algorithm>
#include <vector>

#include "assetgen.h"

namespace assetgen {

// Painting happens through a callback on a transparent canvas enlarged by a whole factor, and
// blocks of samples are then averaged down to the final pixels. Supersample keeps colour and alpha
// this way, while Coverage keeps only alpha and turns it into an opaque mask, grey or with
// separate red, green and blue values. Compose takes such a mask and blends two flat colours
// through it, channel by channel, so one mask can serve several colour pairs. Callbacks draw in
// final pixel units, and scale must be at least 1 because its square is a divisor.
QImage Supersample(int width, int height, int scale, const std::function<void(QPainter&)>& draw) {
    QImage big(width * scale, height * scale, QImage::Format_ARGB32_Premultiplied);
    big.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the samples are read back.
        QPainter p(&big);
        p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                         QPainter::SmoothPixmapTransform);
        p.scale(scale, scale);
        draw(p);
    }
    QImage out(width, height, QImage::Format_ARGB32_Premultiplied);
    const int n = scale * scale;
    for (int y = 0; y < height; ++y) {
        QRgb* dst = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < width; ++x) {
            int sum[4] = {0, 0, 0, 0};
            for (int sy = 0; sy < scale; ++sy) {
                const QRgb* src =
                    reinterpret_cast<const QRgb*>(big.constScanLine(y * scale + sy)) + x * scale;
                for (int sx = 0; sx < scale; ++sx) {
                    sum[0] += qRed(src[sx]);
                    sum[1] += qGreen(src[sx]);
                    sum[2] += qBlue(src[sx]);
                    sum[3] += qAlpha(src[sx]);
                }
            }
            // Samples are premultiplied, so transparent ones add no colour to the average, and the
            // result is already in the format of out. Adding n / 2 rounds to nearest: at scale 2,
            // one opaque white sample of four gives (255 + 2) / 4 = 64 in every channel.
            dst[x] = qRgba((sum[0] + n / 2) / n, (sum[1] + n / 2) / n, (sum[2] + n / 2) / n,
                           (sum[3] + n / 2) / n);
        }
    }
    return out;
}

// The colours used by draw don't matter, since only the alpha it leaves is measured.
QImage Coverage(int width, int height, const std::function<void(QPainter&)>& draw, bool subpixel,
                int scale) {
    // Three sub-columns per pixel when smoothing by sub-pixel; each sub-column is `scale` samples
    // wide, and the pixel is `scale` samples tall.
    const int thirds = subpixel ? 3 : 1;
    const int bigW = width * thirds * scale, bigH = height * scale;
    QImage big(bigW, bigH, QImage::Format_ARGB32_Premultiplied);
    big.fill(Qt::transparent);
    {
        QPainter p(&big);
        p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        // The horizontal stretch is three times larger in sub-pixel mode, so callbacks use the
        // same coordinates in both modes.
        p.scale(double(thirds * scale), double(scale));
        draw(p);
    }
    // Coverage of every sub-column.
    const int cols = width * thirds;
    std::vector<double> sub(size_t(cols) * height, 0.0);
    for (int y = 0; y < height; ++y) {
        for (int c = 0; c < cols; ++c) {
            int sum = 0;
            for (int sy = 0; sy < scale; ++sy) {
                const QRgb* src =
                    reinterpret_cast<const QRgb*>(big.constScanLine(y * scale + sy)) + c * scale;
                for (int sx = 0; sx < scale; ++sx) sum += qAlpha(src[sx]);
            }
            // Dividing by the largest possible sum brings coverage into 0 to 1.
            sub[size_t(y) * cols + c] = sum / (255.0 * scale * scale);
        }
    }
    QImage out(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        QRgb* dst = reinterpret_cast<QRgb*>(out.scanLine(y));
        const double* row = &sub[size_t(y) * cols];
        for (int x = 0; x < width; ++x) {
            if (!subpixel) {
                const int v = std::clamp(int(row[x] * 255.0 + 0.5), 0, 255);
                dst[x] = qRgb(v, v, v);
                continue;
            }
            // A five-tap filter over neighbouring sub-columns softens the colour fringes.
            static const double kTaps[5] = {1.0 / 9, 2.0 / 9, 3.0 / 9, 2.0 / 9, 1.0 / 9};
            int channel[3];
            for (int k = 0; k < 3; ++k) {
                const int centre = 3 * x + k;
                double v = 0;
                for (int t = -2; t <= 2; ++t) {
                    const int c = centre + t;
                    // Taps beyond the row count as empty, so ink touching the left or right edge
                    // is dimmed there.
                    if (c >= 0 && c < cols) v += kTaps[t + 2] * row[c];
                }
                // Keep part of the plain coverage so the fringes stay gentle.
                const double plain = (row[3 * x] + row[3 * x + 1] + row[3 * x + 2]) / 3.0;
                // If only a pixel's middle sub-column is covered, green gets 0.75 * 3/9 + 0.25 *
                // 1/3 = 1/3, or 85, while red and blue get 0.25, or 64.
                v = 0.75 * v + 0.25 * plain;
                channel[k] = std::clamp(int(v * 255.0 + 0.5), 0, 255);
            }
            dst[x] = qRgb(channel[0], channel[1], channel[2]);
        }
    }
    return out;
}

QImage Compose(const QImage& coverage, QRgb background, QRgb foreground) {
    QImage out(coverage.size(), QImage::Format_RGB32);
    // Coverage 0 returns bg exactly and 255 returns fg; adding 127 rounds the values between.
    auto mix = [](int bg, int fg, int cov) { return (bg * (255 - cov) + fg * cov + 127) / 255; };
    for (int y = 0; y < coverage.height(); ++y) {
        const QRgb* src = reinterpret_cast<const QRgb*>(coverage.constScanLine(y));
        QRgb* dst = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < coverage.width(); ++x) {
            dst[x] = qRgb(mix(qRed(background), qRed(foreground), qRed(src[x])),
                          mix(qGreen(background), qGreen(foreground), qGreen(src[x])),
                          mix(qBlue(background), qBlue(foreground), qBlue(src[x])));
        }
    }
    return out;
}

}  // namespace assetgen
