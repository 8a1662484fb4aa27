// The window icon shared by both stands: a small photograph-like picture of white light
// fanning out into a spectrum behind a glass prism, on a dark background.
#include <QConicalGradient>
#include <QDir>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>

#include "assetgen.h"

namespace assetgen {

namespace {

// The icon drawn in a 48-unit square at `size` pixels: 48 for the window, the hicolor theme's
// sizes for the desktop menu, the Windows icon's sizes.
QImage Icon(int size = 48) {
    constexpr int kSize = 48;
    const int supersample = std::max(2, 384 / size);
    const QImage art = Supersample(size, size, supersample, [size](QPainter& p) {
        p.scale(size / double(kSize), size / double(kSize));
        // Dark, slightly blue background, a little lighter behind the prism.
        QRadialGradient bg(QPointF(22, 22), 40);
        bg.setColorAt(0.0, QColor(38, 42, 58));
        bg.setColorAt(0.7, QColor(14, 16, 26));
        bg.setColorAt(1.0, QColor(6, 7, 12));
        p.fillRect(QRectF(0, 0, kSize, kSize), bg);

        const QPointF apex(21, 9), left(8, 37), right(34, 37);
        const QPointF entry(14.2, 24.0), exit(28.0, 25.5);

        // The fan of colours leaving the prism towards the right edge: a conical gradient about
        // the exit point, red bent least (top) and violet most (bottom).
        {
            const double a0 = -2.0, a1 = -38.0;  // degrees, counter-clockwise from +x
            QConicalGradient fan(exit, a1);
            const double span = (a0 - a1) / 360.0;
            static const QColor kColours[] = {QColor(150, 40, 210), QColor(70, 60, 235),
                                              QColor(40, 170, 255), QColor(60, 220, 70),
                                              QColor(255, 235, 40), QColor(255, 140, 20),
                                              QColor(255, 40, 30)};
            const int n = int(std::size(kColours));
            for (int i = 0; i < n; ++i) fan.setColorAt(span * i / (n - 1), kColours[i]);
            fan.setColorAt(std::min(1.0, span + 0.001), QColor(0, 0, 0, 0));
            fan.setColorAt(1.0, QColor(0, 0, 0, 0));
            QPainterPath wedge;
            wedge.moveTo(exit);
            wedge.arcTo(QRectF(exit.x() - 40, exit.y() - 40, 80, 80), a0, a1 - a0);
            wedge.closeSubpath();
            p.setPen(Qt::NoPen);
            p.setBrush(fan);
            p.drawPath(wedge);
            // Brightest where the colours still overlap, fading with distance.
            QRadialGradient core(exit, 22);
            core.setColorAt(0.0, QColor(255, 255, 255, 200));
            core.setColorAt(0.25, QColor(255, 255, 255, 50));
            core.setColorAt(1.0, QColor(0, 0, 0, 60));
            p.setBrush(core);
            p.drawPath(wedge);
        }
        // A soft glow over the fan.
        QRadialGradient glow(QPointF(44, 33), 14);
        glow.setColorAt(0.0, QColor(255, 255, 255, 40));
        glow.setColorAt(1.0, QColor(255, 255, 255, 0));
        p.setBrush(glow);
        p.drawEllipse(QPointF(44, 33), 14, 14);

        // The white beam coming in from the left.
        QPolygonF beam;
        beam << QPointF(0, 18.6) << QPointF(0, 20.8) << entry + QPointF(0, 0.9)
             << entry + QPointF(0, -0.9);
        QLinearGradient beamG(QPointF(0, 19), entry);
        beamG.setColorAt(0.0, QColor(255, 255, 240, 120));
        beamG.setColorAt(1.0, QColor(255, 255, 250, 255));
        p.setBrush(beamG);
        p.drawPolygon(beam);

        // The glass prism: translucent, lit from the upper left, with bright edges.
        QPolygonF prism;
        prism << apex << right << left;
        QLinearGradient glass(QPointF(10, 12), QPointF(34, 38));
        glass.setColorAt(0.0, QColor(190, 215, 240, 150));
        glass.setColorAt(0.5, QColor(110, 140, 180, 110));
        glass.setColorAt(1.0, QColor(60, 80, 120, 150));
        p.setBrush(glass);
        p.drawPolygon(prism);
        // The light inside the glass.
        QPolygonF inside;
        inside << entry + QPointF(0, -0.8) << exit + QPointF(0, -1.0) << exit + QPointF(0, 1.5)
               << entry + QPointF(0, 0.8);
        p.setBrush(QColor(255, 255, 245, 150));
        p.drawPolygon(inside);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(230, 240, 255, 220), 0.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawLine(apex, left);
        p.setPen(QPen(QColor(170, 190, 220, 170), 0.7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawLine(apex, right);
        p.setPen(QPen(QColor(90, 110, 140, 170), 0.7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawLine(left, right);
        // Highlight at the apex.
        QRadialGradient spark(apex + QPointF(0, 1.2), 3);
        spark.setColorAt(0.0, QColor(255, 255, 255, 200));
        spark.setColorAt(1.0, QColor(255, 255, 255, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(spark);
        p.drawEllipse(apex + QPointF(0, 1.2), 3, 3);
        // A faint reflection of the prism's base on the dark table.
        QLinearGradient table(QPointF(0, 37.5), QPointF(0, 43));
        table.setColorAt(0.0, QColor(110, 130, 170, 60));
        table.setColorAt(1.0, QColor(110, 130, 170, 0));
        QPolygonF mirror;
        mirror << left + QPointF(0, 0.6) << right + QPointF(0, 0.6) << QPointF(30, 43)
               << QPointF(12, 43);
        p.setBrush(table);
        p.drawPolygon(mirror);
    });
    QImage out(size, size, QImage::Format_RGB32);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const QRgb c = art.pixel(x, y);  // opaque: the background covers every pixel
            out.setPixel(x, y, qRgb(qRed(c), qGreen(c), qBlue(c)));
        }
    return out;
}

}  // namespace

bool GenerateShell(const QString& outDir) {
    QDir dir(outDir);
    if (!WriteBmp24(dir.filePath(QStringLiteral("icon.bmp")), Icon())) return false;
    // The menu icons of the installed package, one PNG per hicolor size.
    if (!dir.mkpath(QStringLiteral("icons"))) return false;
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        if (!Icon(size).save(dir.filePath(QStringLiteral("icons/%1.png").arg(size)), "PNG"))
            return false;
    }
    // The Windows programs' icon: the sizes Windows picks from for the title bar, taskbar,
    // Start menu and Explorer at 100 % to 200 % display scale.
    std::vector<QImage> sizes;
    for (int size : {16, 20, 24, 32, 40, 48, 64, 256}) sizes.push_back(Icon(size));
    return WriteIco(dir.filePath(QStringLiteral("icon.ico")), sizes);
}

}  // namespace assetgen
