#include "focuslab/ruler.h"

namespace focuslab {

RulerPlace RulerDraggedTo(RulerPlace from, std::int32_t x, std::int32_t y, std::int32_t grab_x,
                          std::int32_t grab_y) {
    std::int64_t left = std::int64_t{from.left} + x - grab_x;
    std::int64_t top = std::int64_t{from.top} + y - grab_y;
    if (top < -30) top = 0;
    // Its frame (GroupBox3) is 489 px high and clips it: at Top 488 one row is left inside to
    // grab it by, any lower nothing, so from there on it jumps back.
    if (top > 488) top = 420;
    if (left < -300) left = -300;
    if (left > 970) left = 900;
    return {static_cast<std::int32_t>(left), static_cast<std::int32_t>(top)};
}

}  // namespace focuslab
