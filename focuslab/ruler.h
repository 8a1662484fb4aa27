#pragma once
// The ruler of the scene frame as the pupil drags it: where it goes for a move of the mouse.
// No GUI: the mouse handler (mainUnit) places the ruler where this function says.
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
RulerPlace RulerDraggedTo(RulerPlace from, std::int32_t x, std::int32_t y, std::int32_t grab_x,
                          std::int32_t grab_y);

}  // namespace focuslab
