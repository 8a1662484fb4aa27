#include "focuslab/ruler.h"

#include <cstdlib>

namespace focuslab {

RulerPlace RulerDraggedTo(RulerPlace from, std::int32_t x, std::int32_t y, std::int32_t grab_x,
                          std::int32_t grab_y) {
    std::int64_t left = std::int64_t{from.left} + x - grab_x;
    std::int64_t top = std::int64_t{from.top} + y - grab_y;
    if (top < -30) top = 0;
    // Its frame (GroupBox3) is 489 px high and clips it: at Top 488 one row is left inside to
    // grab it by, any lower nothing, so from there on it jumps back.
    if (top > 488) top = 420;
    if (left < kRulerLeftmost) left = kRulerLeftmost;
    if (left > kRulerRightmost) left = 900;
    return {static_cast<std::int32_t>(left), static_cast<std::int32_t>(top)};
}

RulerReading ReadRuler(RulerPlace at, std::int32_t lens_x, std::int32_t axis_y) {
    return {at.left + kRulerZeroColumn - lens_x, axis_y - at.top};
}

QString RulerReadingText(RulerReading r) {
    // px to hundredths of a cm: 2,5 each, half up.
    const auto cm = [](std::int32_t px) {
        const std::int64_t hundredths = (std::abs(std::int64_t{px}) * 25 + 5) / 10;
        return QStringLiteral("%1,%2").arg(hundredths / 100).arg(hundredths % 100, 2, 10,
                                                                  QLatin1Char('0'));
    };
    QString text = QStringLiteral("ноль линейки ");
    if (r.zeroFromLens == 0)
        text += QStringLiteral("против линзы");
    else
        text += cm(r.zeroFromLens) + (r.zeroFromLens < 0 ? QStringLiteral(" см левее линзы")
                                                         : QStringLiteral(" см правее линзы"));
    text += QStringLiteral(", край ");
    if (r.edgeAboveAxis == 0)
        text += QStringLiteral("на оси");
    else
        text += cm(r.edgeAboveAxis) + (r.edgeAboveAxis > 0 ? QStringLiteral(" см выше оси")
                                                           : QStringLiteral(" см ниже оси"));
    return text;
}

}  // namespace focuslab
