#pragma once
// The ruler of the scene frame as the pupil drags it: where it goes for a move of the mouse.
// No GUI: the mouse handler (mainUnit) places the ruler where this function says, and a screen
// reader hears the place as ReadRuler tells it.
#include <QString>
#include <cstdint>

namespace focuslab {

// Left and Top of the ruler within the scene frame, px.
struct RulerPlace {
    std::int32_t left;
    std::int32_t top;
};

// The ruler follows the mouse (x, y within the ruler) less the grab point. Past its limits it
// jumps back: above Top -30 to Top 0, below Top 488 to Top 420, right of Left 970 to Left 900;
// left of Left -300 it stops at -300. Every place it can stay in leaves part of it inside its
// frame to grab it by: at Top 488 its top row, at Left 970 seven columns. The sums are formed
// in 64 bits, and every result lies within the limits, so no mouse position can overflow them.
inline constexpr std::int32_t kRulerLeftmost = -300;  // the Lefts the ruler can stay at
inline constexpr std::int32_t kRulerRightmost = 970;
inline constexpr std::int32_t kRulerZeroColumn = 9;  // the zero mark's column in its picture

RulerPlace RulerDraggedTo(RulerPlace from, std::int32_t x, std::int32_t y, std::int32_t grab_x,
                          std::int32_t grab_y);

// The ruler's place as a screen reader tells it: its zero mark from the lens's centre line (to
// the right positive) and its upper edge, along which the marks run, from the axis (above
// positive), in px of the scene (40 px to the cm). `lens_x` and `axis_y` are the lens's x and
// the axis's y in the ruler's frame.
struct RulerReading {
    std::int32_t zeroFromLens;
    std::int32_t edgeAboveAxis;
};
RulerReading ReadRuler(RulerPlace at, std::int32_t lens_x, std::int32_t axis_y);
// The place in centimetres, rounded half up to the hundredth as the distance read-out is:
// "ноль линейки 2,18 см правее линзы, край 5,30 см выше оси".
QString RulerReadingText(RulerReading reading);

}  // namespace focuslab
