// The photograph on the grating stand's title page: an optical stand on a light grey backdrop.
// The white rail with its printed scale runs from the near left to the far right; on it stand
// the yellow lamp (near end), the red frame holding the grating (middle) and the white screen
// with its scale (far end). Each part is drawn by its own function, the backdrop and the rail
// first and then the stands from far to near, onto a supersampled canvas; the result is then
// softened and given a little sensor noise.
#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <random>
#include <vector>

#include "assetgen.h"

namespace assetgen {

namespace {

constexpr int kW = 171, kH = 200, kSS = 4;  // the picture's size, and its supersampling

// Box blur of the alpha (and premultiplied colour) of an image, three passes of `radius`:
// close to a Gaussian of the same spread. Used for soft shadows.
void Blur(QImage& image, int radius) {
    if (radius < 1) return;
    const int w = image.width(), h = image.height();
    std::vector<std::array<int, 4>> line(size_t(std::max(w, h)));
    auto pass = [&](bool horizontal) {
        const int n = horizontal ? w : h, lines = horizontal ? h : w;
        for (int l = 0; l < lines; ++l) {
            auto px = [&](int i) -> QRgb& {
                return horizontal ? reinterpret_cast<QRgb*>(image.scanLine(l))[i]
                                  : reinterpret_cast<QRgb*>(image.scanLine(i))[l];
            };
            for (int i = 0; i < n; ++i) {
                const QRgb c = px(i);
                line[size_t(i)] = {qRed(c), qGreen(c), qBlue(c), qAlpha(c)};
            }
            std::array<int, 4> sum{0, 0, 0, 0};
            auto get = [&](int i) { return line[size_t(std::clamp(i, 0, n - 1))]; };
            for (int i = -radius; i <= radius; ++i)
                for (int k = 0; k < 4; ++k) sum[size_t(k)] += get(i)[size_t(k)];
            const int span = 2 * radius + 1;
            for (int i = 0; i < n; ++i) {
                px(i) = qRgba(sum[0] / span, sum[1] / span, sum[2] / span, sum[3] / span);
                const auto out = get(i - radius), in = get(i + radius + 1);
                for (int k = 0; k < 4; ++k) sum[size_t(k)] += in[size_t(k)] - out[size_t(k)];
            }
        }
    };
    for (int i = 0; i < 3; ++i) {
        pass(true);
        pass(false);
    }
}

// ---------------------------------------------------------------------------------------------
// The rail in perspective.

// The rail's top surface: its back and front edges at the near and far ends, and how much
// everything shrinks from the near end to the far end.
const QPointF kNearBack(3, 152), kNearFront(26, 165), kFarBack(153, 66), kFarFront(164, 72);
constexpr double kNearScale = 1.0, kFarScale = 0.47;
constexpr double kRailDepth = 11.0;  // height of the rail's front face at the near end
// The front face's height as an offset down from the top's front edge, at either end.
const QPointF kDepthNear(0, kRailDepth), kDepthFar(0, kRailDepth*kFarScale);
// One pixel across the rail, from its back edge towards its front edge.
const QPointF kAcrossRail = (kNearFront - kNearBack) / std::hypot(23.0, 13.0);

// Position along the rail (0 near, 1 far) as seen in perspective, and the scale there.
double Seen(double t) {
    return t / ((1 - t) * (kNearScale / kFarScale) + t);
}
double ScaleAt(double t) {
    return 1.0 / ((1 - t) / kNearScale + t / kFarScale);
}
// The point of the rail's top at t along it and `across` (0 back edge, 1 front edge).
QPointF OnTop(double t, double across) {
    const double u = Seen(t);
    const QPointF back = kNearBack + (kFarBack - kNearBack) * u;
    const QPointF front = kNearFront + (kFarFront - kNearFront) * u;
    return back + (front - back) * across;
}

// ---------------------------------------------------------------------------------------------
// Pieces that several parts use.

// Soft shadows: drawn in black on their own layer, blurred, then laid down.
void ShadowLayer(QPainter& p, double blurPx, double opacity,
                 const std::function<void(QPainter&)>& shapes) {
    QImage layer(kW * kSS, kH * kSS, QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    {
        QPainter q(&layer);
        q.setRenderHint(QPainter::Antialiasing);
        q.scale(kSS, kSS);
        q.setPen(Qt::NoPen);
        q.setBrush(QColor(20, 22, 30));
        shapes(q);
    }
    Blur(layer, int(blurPx * kSS / 2));
    p.save();
    p.setOpacity(opacity);
    p.drawImage(QRectF(0, 0, kW, kH), layer);
    p.restore();
}

// A vertical post with a cylindrical shine.
void Post(QPainter& p, QPointF foot, double width, double height) {
    QLinearGradient g(foot.x() - width / 2, 0, foot.x() + width / 2, 0);
    g.setColorAt(0.0, QColor(120, 122, 128));
    g.setColorAt(0.35, QColor(236, 238, 240));
    g.setColorAt(0.6, QColor(170, 172, 178));
    g.setColorAt(1.0, QColor(92, 94, 100));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRect(QRectF(foot.x() - width / 2, foot.y() - height, width, height));
}

// A dark carriage clamped on the rail at t, seen as a small block; returns where an upright
// stands on it.
QPointF Carriage(QPainter& p, double t) {
    const double s = ScaleAt(t);
    const QPointF b = OnTop(t - 0.02, 0.02), f = OnTop(t - 0.02, 0.98);
    const QPointF b2 = OnTop(t + 0.03, 0.02), f2 = OnTop(t + 0.03, 0.98);
    const QPointF up(0, -3.0 * s);
    QPolygonF top;
    top << b + up << b2 + up << f2 + up << f + up;
    QPolygonF front;
    front << f + up << f2 + up << f2 + QPointF(0, kRailDepth * s * 0.45)
          << f + QPointF(0, kRailDepth * s * 0.45);
    QPolygonF side;
    side << b + up << f + up << f + QPointF(0, kRailDepth * s * 0.45)
         << b + QPointF(0, kRailDepth * s * 0.45);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(96, 99, 108));
    p.drawPolygon(side);
    p.setBrush(QColor(78, 81, 90));
    p.drawPolygon(front);
    QLinearGradient g(b + up, f + up);
    g.setColorAt(0.0, QColor(150, 153, 162));
    g.setColorAt(1.0, QColor(118, 121, 130));
    p.setBrush(g);
    p.drawPolygon(top);
    // The clamping screw.
    p.setBrush(QColor(30, 30, 34));
    const QPointF screw = f + (f2 - f) * 0.5 + QPointF(0, kRailDepth * s * 0.2);
    p.drawEllipse(screw, 1.1 * s, 1.1 * s);
    return OnTop(t + 0.005, 0.5) + up;
}

// A flat plate standing across the rail: its horizontal edges run across the rail.
QPolygonF Plate(QPointF bottomCentre, double width, double height) {
    const QPointF half = kAcrossRail * (width / 2);
    QPolygonF q;
    q << bottomCentre - half + QPointF(0, -height) << bottomCentre + half + QPointF(0, -height)
      << bottomCentre + half << bottomCentre - half;
    return q;
}

// ---------------------------------------------------------------------------------------------
// The parts of the picture, in the order they are drawn.

// The backdrop: a seamless light grey sweep, brighter behind the middle of the stand.
void DrawBackdrop(QPainter& p) {
    QLinearGradient sweep(0, 0, 0, kH);
    sweep.setColorAt(0.0, QColor(188, 190, 194));
    sweep.setColorAt(0.45, QColor(214, 215, 218));
    sweep.setColorAt(1.0, QColor(224, 224, 226));
    p.fillRect(QRectF(0, 0, kW, kH), sweep);
    QRadialGradient light(QPointF(100, 95), 120);
    light.setColorAt(0.0, QColor(255, 255, 255, 60));
    light.setColorAt(1.0, QColor(255, 255, 255, 0));
    p.fillRect(QRectF(0, 0, kW, kH), light);
    QRadialGradient vignette(QPointF(kW / 2.0, kH / 2.0), 150);
    vignette.setColorAt(0.6, QColor(0, 0, 0, 0));
    vignette.setColorAt(1.0, QColor(0, 0, 0, 45));
    p.fillRect(QRectF(0, 0, kW, kH), vignette);
}

// Shadow of the rail and its feet on the table (the light comes from the upper left), then
// the rail: the front face in shade, the near end face, then the white top.
void DrawRail(QPainter& p) {
    ShadowLayer(p, 5.0, 0.55, [&](QPainter& q) {
        QPolygonF s;
        s << kNearBack + QPointF(6, 18) << kFarBack + QPointF(5, 10) << kFarFront + QPointF(7, 12)
          << kNearFront + QPointF(10, 24);
        q.drawPolygon(s);
    });
    ShadowLayer(p, 1.5, 0.6, [&](QPainter& q) {
        QPolygonF s;
        s << kNearFront + kDepthNear + QPointF(-2, 1) << kFarFront + kDepthFar + QPointF(-1, 0.5)
          << kFarFront + kDepthFar + QPointF(3, 3) << kNearFront + kDepthNear + QPointF(6, 5);
        q.drawPolygon(s);
    });

    QPolygonF front;
    front << kNearFront << kFarFront << kFarFront + kDepthFar << kNearFront + kDepthNear;
    QLinearGradient g(kNearFront, kNearFront + kDepthNear);
    g.setColorAt(0.0, QColor(206, 208, 214));
    g.setColorAt(1.0, QColor(168, 170, 178));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawPolygon(front);
    // A groove along the front face.
    p.setPen(QPen(QColor(140, 142, 150), 0.5));
    p.drawLine(kNearFront + kDepthNear * 0.45, kFarFront + kDepthFar * 0.45);
    QPolygonF end;
    end << kNearBack << kNearFront << kNearFront + kDepthNear << kNearBack + kDepthNear;
    QLinearGradient e(kNearBack, kNearFront);
    e.setColorAt(0.0, QColor(232, 233, 236));
    e.setColorAt(1.0, QColor(214, 216, 220));
    p.setPen(Qt::NoPen);
    p.setBrush(e);
    p.drawPolygon(end);
    QPolygonF top;
    top << kNearBack << kFarBack << kFarFront << kNearFront;
    QLinearGradient t(kNearBack, kFarFront);
    t.setColorAt(0.0, QColor(253, 253, 253));
    t.setColorAt(0.6, QColor(244, 245, 246));
    t.setColorAt(1.0, QColor(226, 227, 230));
    p.setBrush(t);
    p.drawPolygon(top);
    // A bright edge where the top meets the front.
    p.setPen(QPen(QColor(255, 255, 255), 0.6));
    p.drawLine(kNearFront, kFarFront);
}

// The printed scale along the front half of the top: a tick every unit, longer every
// five and ten, with the tens numbered; perspective packs them closer far away.
void DrawRailScale(QPainter& p) {
    const int units = 100;
    for (int i = 0; i <= units; ++i) {
        const double t = 0.015 + 0.97 * i / units;
        const double s = ScaleAt(t);
        const double len = i % 10 == 0 ? 0.42 : (i % 5 == 0 ? 0.3 : 0.18);
        const QPointF a = OnTop(t, 0.93), b = OnTop(t, 0.93 - len);
        p.setPen(QPen(QColor(30, 30, 36, i % 10 == 0 ? 235 : 190), 0.45 * s, Qt::SolidLine,
                      Qt::FlatCap));
        p.drawLine(a, b);
        if (i % 10 == 0 && i > 0 && i < units) {
            QFont f(QStringLiteral("Liberation Sans"));
            f.setPixelSize(std::max(1, int(std::lround(3.6 * s * kSS))));
            p.save();
            const QPointF at = OnTop(t, 0.36);
            p.translate(at);
            p.scale(1.0 / kSS, 1.0 / kSS);
            p.rotate(-29);
            p.setFont(f);
            p.setPen(QColor(60, 60, 66, 150));
            p.drawText(QPointF(0.6 * s * kSS, 0), QString::number(i));
            p.restore();
        }
    }
    p.setPen(QPen(QColor(40, 40, 46, 170), 0.35));
    p.drawLine(OnTop(0.015, 0.93), OnTop(0.985, 0.93));
}

// The screen at the far end, on its carriage: its face with a side edge, the spectrum falling
// on it and the scale across its middle.
void DrawScreen(QPainter& p) {
    const double t = 0.93, s = ScaleAt(t);
    const QPointF foot = Carriage(p, t);
    const double postH = 16 * s, w = 42 * s, h = 54 * s;
    ShadowLayer(p, 3.0, 0.35, [&](QPainter& q) {
        q.drawPolygon(Plate(foot + QPointF(10, 4), w, h * 0.5).translated(6, -h * 0.1));
    });
    Post(p, foot, 2.6 * s, postH);
    const QPolygonF face = Plate(foot + QPointF(0, -postH), w, h);
    QLinearGradient g(face[0], face[2]);
    g.setColorAt(0.0, QColor(255, 255, 255));
    g.setColorAt(1.0, QColor(226, 228, 232));
    p.setPen(QPen(QColor(150, 152, 160), 0.4));
    p.setBrush(g);
    p.drawPolygon(face);
    // Its edge, seen from the side.
    QPolygonF edge;
    edge << face[0] << face[0] + QPointF(-1.2 * s, 0.6 * s) << face[3] + QPointF(-1.2 * s, 0.6 * s)
         << face[3];
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(178, 180, 188));
    p.drawPolygon(edge);
    // The scale across the screen's middle, and the spectrum falling on it.
    const QPointF l = face[3] + (face[0] - face[3]) * 0.5;
    const QPointF r = face[2] + (face[1] - face[2]) * 0.5;
    for (int i = -3; i <= 3; ++i) {
        const QPointF c = l + (r - l) * (0.5 + i * 0.13);
        QRadialGradient spot(c + QPointF(0, -4 * s), 3.5 * s);
        QColor col = i == 0 ? QColor(255, 255, 240)
                            : QColor::fromHsv(std::abs(i) == 1 ? 250 : (std::abs(i) == 2 ? 120 : 0),
                                              200, 255);
        col.setAlpha(i == 0 ? 200 : 150);
        spot.setColorAt(0.0, col);
        col.setAlpha(0);
        spot.setColorAt(1.0, col);
        p.setBrush(spot);
        p.drawEllipse(c + QPointF(0, -4 * s), 3.5 * s, 3.5 * s);
    }
    p.setPen(QPen(QColor(40, 40, 46), 0.35, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(l, r);
    for (int i = 0; i <= 20; ++i) {
        const QPointF c = l + (r - l) * (0.05 + 0.9 * i / 20);
        const double len = (i % 5 == 0 ? 3.0 : 1.6) * s;
        p.drawLine(c, c + QPointF(0, -len));
    }
}

// The red frame holding the grating.
void DrawGratingFrame(QPainter& p) {
    const double t = 0.6, s = ScaleAt(t);
    const QPointF foot = Carriage(p, t);
    const double postH = 18 * s, w = 38 * s, h = 48 * s;
    ShadowLayer(p, 3.5, 0.4, [&](QPainter& q) {
        q.drawPolygon(Plate(foot + QPointF(12, 5), w, h * 0.45).translated(8, -h * 0.12));
    });
    Post(p, foot, 3.0 * s, postH);
    const QPolygonF outer = Plate(foot + QPointF(0, -postH), w, h);
    // Thickness of the frame, seen on its left edge.
    QPolygonF side;
    side << outer[0] << outer[0] + QPointF(-2.2 * s, 1.1 * s)
         << outer[3] + QPointF(-2.2 * s, 1.1 * s) << outer[3];
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(120, 12, 12));
    p.drawPolygon(side);
    QLinearGradient red(outer[0], outer[2]);
    red.setColorAt(0.0, QColor(238, 70, 56));
    red.setColorAt(0.45, QColor(206, 30, 26));
    red.setColorAt(1.0, QColor(150, 14, 14));
    QPainterPath frame;
    frame.addPolygon(outer);
    frame.closeSubpath();
    const double border = 0.2;
    QPolygonF window;
    for (int i = 0; i < 4; ++i) {
        const QPointF c = (outer[0] + outer[2]) / 2;
        window << c + (outer[i] - c) * (1 - border);
    }
    QPainterPath hole;
    hole.addPolygon(window);
    hole.closeSubpath();
    p.setBrush(red);
    p.drawPath(frame.subtracted(hole));
    // The grating: a grey glass plate with fine rulings and a rainbow sheen.
    QLinearGradient glass(window[0], window[2]);
    glass.setColorAt(0.0, QColor(222, 228, 234, 235));
    glass.setColorAt(0.5, QColor(176, 186, 198, 235));
    glass.setColorAt(1.0, QColor(206, 212, 220, 235));
    p.setBrush(glass);
    p.drawPolygon(window);
    QLinearGradient sheen(window[0], window[2]);
    sheen.setColorAt(0.3, QColor(255, 120, 200, 0));
    sheen.setColorAt(0.45, QColor(120, 200, 255, 60));
    sheen.setColorAt(0.55, QColor(150, 255, 150, 50));
    sheen.setColorAt(0.7, QColor(255, 220, 120, 0));
    p.setBrush(sheen);
    p.drawPolygon(window);
    p.setPen(QPen(QColor(100, 108, 120, 90), 0.2));
    for (int i = 1; i < 24; ++i) {
        const double f = i / 24.0;
        p.drawLine(window[0] + (window[1] - window[0]) * f,
                   window[3] + (window[2] - window[3]) * f);
    }
    // Bevels: light on the upper and left edges, dark inside the window's top edge.
    p.setPen(QPen(QColor(255, 160, 150, 200), 0.5));
    p.drawLine(outer[0], outer[1]);
    p.drawLine(outer[0], outer[3]);
    p.setPen(QPen(QColor(90, 6, 6, 200), 0.5));
    p.drawLine(window[0], window[1]);
    p.drawLine(window[0], window[3]);
}

// The lamp: a yellow cylinder on the near end, its window glowing towards the grating.
void DrawLamp(QPainter& p) {
    const double t = 0.08, s = ScaleAt(t);
    const QPointF foot = Carriage(p, t);
    const double w = 32 * s, h = 56 * s, ry = 6.0 * s, lift = 10 * s;
    ShadowLayer(p, 4.5, 0.45, [&](QPainter& q) {
        QPolygonF sh;
        sh << foot + QPointF(-w / 2 + 6, -lift + 6) << foot + QPointF(w / 2 + 12, -lift + 6)
           << foot + QPointF(w / 2 + 22, 10) << foot + QPointF(-w / 2 + 14, 12);
        q.drawPolygon(sh);
    });
    Post(p, foot, 5.0 * s, lift + 1);
    const QRectF body(foot.x() - w / 2, foot.y() - lift - h, w, h);
    QPainterPath shape;
    shape.moveTo(body.left(), body.top() + ry);
    shape.lineTo(body.left(), body.bottom() - ry);
    shape.arcTo(QRectF(body.left(), body.bottom() - 2 * ry, w, 2 * ry), 180, 180);
    shape.lineTo(body.right(), body.top() + ry);
    shape.arcTo(QRectF(body.left(), body.top(), w, 2 * ry), 0, 180);
    shape.closeSubpath();
    QLinearGradient cyl(body.left(), 0, body.right(), 0);
    cyl.setColorAt(0.0, QColor(170, 122, 8));
    cyl.setColorAt(0.18, QColor(236, 190, 36));
    cyl.setColorAt(0.36, QColor(255, 236, 140));
    cyl.setColorAt(0.46, QColor(250, 214, 66));
    cyl.setColorAt(0.8, QColor(214, 160, 16));
    cyl.setColorAt(1.0, QColor(140, 96, 4));
    p.setPen(Qt::NoPen);
    p.setBrush(cyl);
    p.drawPath(shape);
    // Darker towards the bottom, where less light falls.
    QLinearGradient down(0, body.top(), 0, body.bottom());
    down.setColorAt(0.0, QColor(0, 0, 0, 0));
    down.setColorAt(1.0, QColor(60, 30, 0, 70));
    p.setBrush(down);
    p.drawPath(shape);
    // A band and the top cap.
    p.setPen(QPen(QColor(150, 100, 10, 160), 0.6 * s));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(body.left(), body.top() + h * 0.3 - ry, w, 2 * ry), 180 * 16, 180 * 16);
    p.setPen(Qt::NoPen);
    QLinearGradient cap(body.left(), body.top(), body.right(), body.top() + 2 * ry);
    cap.setColorAt(0.0, QColor(255, 244, 170));
    cap.setColorAt(1.0, QColor(220, 172, 40));
    p.setBrush(cap);
    p.drawEllipse(QRectF(body.left(), body.top(), w, 2 * ry));
    p.setBrush(QColor(120, 84, 10, 120));
    p.drawEllipse(QRectF(body.center().x() - 4 * s, body.top() + ry - 1.6 * s, 8 * s, 3.2 * s));
    // The exit tube on the side facing along the rail, with its bright window.
    const QPointF tube(body.right() - 1.5 * s, body.top() + h * 0.52);
    QLinearGradient tg(0, tube.y() - 5 * s, 0, tube.y() + 5 * s);
    tg.setColorAt(0.0, QColor(90, 92, 100));
    tg.setColorAt(0.4, QColor(200, 202, 208));
    tg.setColorAt(1.0, QColor(60, 62, 70));
    p.setBrush(tg);
    p.drawRect(QRectF(tube.x(), tube.y() - 5 * s, 6 * s, 10 * s));
    p.setBrush(QColor(250, 250, 235));
    p.drawEllipse(QPointF(tube.x() + 6 * s, tube.y()), 1.6 * s, 4.6 * s);
    QRadialGradient glow(QPointF(tube.x() + 7 * s, tube.y()), 10 * s);
    glow.setColorAt(0.0, QColor(255, 255, 230, 200));
    glow.setColorAt(0.35, QColor(255, 250, 200, 80));
    glow.setColorAt(1.0, QColor(255, 250, 200, 0));
    p.setBrush(glow);
    p.drawEllipse(QPointF(tube.x() + 7 * s, tube.y()), 10 * s, 10 * s);
    // A cable leaving the back of the lamp towards the left edge.
    QPainterPath cable;
    cable.moveTo(body.left() + 3 * s, body.bottom() - 8 * s);
    cable.cubicTo(body.left() - 4 * s, body.bottom() + 2 * s, 2, foot.y() + 14, -4, foot.y() + 30);
    p.setPen(QPen(QColor(40, 40, 46), 1.1 * s, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(cable);
}

// Flatten, soften very slightly like a small lens would, then add a little sensor noise.
QImage Develop(const QImage& art) {
    QImage soft = art.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    {
        QImage blurred = soft.copy();
        Blur(blurred, 1);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const QRgb a = soft.pixel(x, y), b = blurred.pixel(x, y);
                soft.setPixel(x, y,
                              qRgb((qRed(a) * 3 + qRed(b)) / 4, (qGreen(a) * 3 + qGreen(b)) / 4,
                                   (qBlue(a) * 3 + qBlue(b)) / 4));
            }
    }
    QImage photo(kW, kH, QImage::Format_RGB32);
    std::mt19937 rng(171200);
    std::normal_distribution<double> noise(0.0, 1.5);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const QRgb c = soft.pixel(x, y);
            const double n = noise(rng);
            auto ch = [&](int v) { return std::clamp(int(std::lround(v + n)), 0, 255); };
            photo.setPixel(x, y, qRgb(ch(qRed(c)), ch(qGreen(c)), ch(qBlue(c))));
        }
    return photo;
}

}  // namespace

QImage StandPhotograph() {
    const QImage art = Supersample(kW, kH, kSS, [](QPainter& p) {
        DrawBackdrop(p);
        // The stand sits a little above the middle of the frame.
        p.translate(0, -7);
        DrawRail(p);
        DrawRailScale(p);
        // The screen at the far end, then the grating, then the lamp: far to near.
        DrawScreen(p);
        DrawGratingFrame(p);
        DrawLamp(p);
    });
    return Develop(art);
}

}  // namespace assetgen
