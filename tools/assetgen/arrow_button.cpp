// The small arrow buttons beside the spectrum strip and the distance scale: a framed pale blue
// face with a slate arrowhead; the pressed face is a darker periwinkle lit from the bottom-right.
#include <QPainter>
#include <QPolygonF>
#include <algorithm>
#include <array>
#include <cmath>

#include "assetgen.h"

namespace assetgen {

namespace {

QRgb Lerp(QRgb a, QRgb b, double t) {
    t = std::clamp(t, 0.0, 1.0);
    auto mix = [t](int x, int y) { return int(std::lround(x + (y - x) * t)); };
    return qRgb(mix(qRed(a), qRed(b)), mix(qGreen(a), qGreen(b)), mix(qBlue(a), qBlue(b)));
}

}  // namespace

QImage ArrowButton(bool pressed, bool right) {
    constexpr int kW = 17, kH = 26;
    // Face lit from the top-left when raised; when pressed the light falls the other way.
    const QRgb faceLight = pressed ? qRgb(126, 151, 228) : qRgb(232, 244, 253);
    const QRgb faceDark = pressed ? qRgb(160, 184, 244) : qRgb(203, 225, 247);
    const QRgb border = pressed ? qRgb(92, 114, 186) : qRgb(146, 170, 226);
    const QRgb arrow = qRgb(78, 98, 134);

    QImage img(kW, kH, QImage::Format_RGB32);
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            const double t = (x / double(kW - 1) * 0.45 + y / double(kH - 1) * 0.55);
            img.setPixel(x, y, Lerp(faceLight, faceDark, t));
        }
    }
    // A one-pixel inner highlight (or shade, when pressed) inside the border.
    const QRgb inner = pressed ? qRgb(112, 136, 214) : qRgb(244, 250, 255);
    for (int x = 1; x < kW - 1; ++x) img.setPixel(x, 1, Lerp(img.pixel(x, 1), inner, 0.7));
    for (int y = 2; y < kH - 1; ++y) img.setPixel(1, y, Lerp(img.pixel(1, y), inner, 0.7));
    for (int x = 0; x < kW; ++x) {
        img.setPixel(x, 0, border);
        img.setPixel(x, kH - 1, border);
    }
    for (int y = 0; y < kH; ++y) {
        img.setPixel(0, y, border);
        img.setPixel(kW - 1, y, border);
    }
    // Soften the four corners towards the face so the frame reads as slightly rounded.
    for (auto [cx, cy, nx, ny] : {std::array<int, 4>{0, 0, 1, 1},
                                  {kW - 1, 0, kW - 2, 1},
                                  {0, kH - 1, 1, kH - 2},
                                  {kW - 1, kH - 1, kW - 2, kH - 2}})
        img.setPixel(cx, cy, Lerp(border, img.pixel(nx, ny), 0.45));

    // The arrowhead: a chevron three pixels thick, its blunt point filling column 7 of row 12,
    // its arms reaching up to row 8 and down to row 16.
    const QImage head = Supersample(kW, kH, 8, [](QPainter& p) {
        QPolygonF chevron;
        chevron << QPointF(10.5, 8.0) << QPointF(13.5, 8.0) << QPointF(10.0, 12.0)
                << QPointF(10.0, 13.0) << QPointF(13.5, 17.0) << QPointF(10.5, 17.0)
                << QPointF(7.0, 13.0) << QPointF(7.0, 12.0);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        p.drawPolygon(chevron);
    });
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const int a = qAlpha(head.pixel(x, y));
            if (a > 0) img.setPixel(x, y, Lerp(img.pixel(x, y), arrow, a / 255.0));
        }
    return right ? img.mirrored(true, false) : img;
}

}  // namespace assetgen
