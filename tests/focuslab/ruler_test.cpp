// The ruler's drag rule: it follows the mouse less the grab point, jumps back past its top,
// bottom and right limits and stops at its left limit; no place it stays in leaves it wholly
// outside its frame.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "focuslab/ruler.h"

namespace focuslab {
namespace {

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

TEST(RulerDragRule, FollowsTheMouseWithinItsLimitsAndJumpsBackPastThem) {
    const struct {
        const char* what;
        RulerPlace from;
        std::int32_t x, y, grab_x, grab_y;
        RulerPlace to;
    } cases[] = {
        {"at rest", {537, 35}, 20, 10, 20, 10, {537, 35}},
        {"follows less the grab point", {537, 35}, 33, 5, 20, 10, {550, 30}},
        {"top -30 kept", {537, 35}, 0, -65, 0, 0, {537, -30}},
        {"top -31 jumps to 0", {537, 35}, 0, -66, 0, 0, {537, 0}},
        {"top 488 kept: its top row is left inside the frame", {537, 35}, 0, 453, 0, 0, {537, 488}},
        {"top 489 jumps to 420: nothing of it would be left", {537, 35}, 0, 454, 0, 0, {537, 420}},
        {"top 490 jumps to 420", {537, 35}, 0, 455, 0, 0, {537, 420}},
        {"grabbed 12 down at Top 420, 69 lower", {537, 420}, 100, 81, 100, 12, {537, 420}},
        {"grabbed 12 down at Top 420, 68 lower", {537, 420}, 100, 80, 100, 12, {537, 488}},
        {"left -300 kept", {537, 35}, -837, 0, 0, 0, {-300, 35}},
        {"left -301 stops at -300", {537, 35}, -838, 0, 0, 0, {-300, 35}},
        {"left 970 kept", {537, 35}, 433, 0, 0, 0, {970, 35}},
        {"left 971 jumps to 900", {537, 35}, 434, 0, 0, 0, {900, 35}},
        {"both limits at once", {537, 35}, 434, -66, 0, 0, {900, 0}},
        {"the grab point counts against the limit", {537, 35}, 449, 0, 16, 0, {970, 35}},
        {"one pixel more past it jumps", {537, 35}, 450, 0, 16, 0, {900, 35}},
        {"from the jump-back place onwards", {900, 420}, 5, 5, 0, 0, {905, 425}},
        {"far beyond every limit in 64 bits", {970, 489}, kMax, kMax, kMin, kMin, {900, 420}},
        {"far before every limit in 64 bits", {-300, -30}, kMin, kMin, kMax, kMax, {-300, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const RulerPlace to = RulerDraggedTo(c.from, c.x, c.y, c.grab_x, c.grab_y);
        EXPECT_EQ(to.left, c.to.left);
        EXPECT_EQ(to.top, c.to.top);
    }
}

// Wherever a drag leaves the ruler (421 x 69), part of it lies inside its frame (GroupBox3,
// 977 x 489, which clips it) for the pupil to grab again.
TEST(RulerDragRule, NoPlaceItStaysInLeavesItOutsideItsFrame) {
    constexpr int kWidth = 421, kHeight = 69, kFrameWidth = 977, kFrameHeight = 489;
    for (std::int32_t top = -200; top <= 700; ++top) {
        for (std::int32_t left = -700; left <= 1200; ++left) {
            const RulerPlace to = RulerDraggedTo({0, 0}, left, top, 0, 0);
            const bool inside = to.left < kFrameWidth && to.left + kWidth > 0 &&
                                to.top < kFrameHeight && to.top + kHeight > 0;
            if (!inside)
                FAIL() << "dragged to " << left << ", " << top << " it stays at " << to.left << ", "
                       << to.top << ", wholly outside its frame";
        }
    }
}


// What a screen reader hears of the ruler's place: centimetres from the lens and the axis,
// rounded half up to the hundredth from whole pixels (a quarter millimetre each).
TEST(RulerReading, TellsThePlaceInCentimetresFromLensAndAxis) {
    const struct {
        RulerPlace at;
        const char* text;
    } cases[] = {
        // the form's place: zero mark at 537 + 9, lens at 458; edge at 35, axis at 247
        {{537, 35}, "ноль линейки 2,20 см правее линзы, край 5,30 см выше оси"},
        {{536, 35}, "ноль линейки 2,18 см правее линзы, край 5,30 см выше оси"},  // 87 px
        {{448, 246}, "ноль линейки 0,03 см левее линзы, край 0,03 см выше оси"},  // 1 px each
        {{449, 247}, "ноль линейки против линзы, край на оси"},
        {{-300, 488}, "ноль линейки 18,73 см левее линзы, край 6,03 см ниже оси"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(RulerReadingText(ReadRuler(c.at, 458, 247)), QString::fromUtf8(c.text));
    }
}

}  // namespace
}  // namespace focuslab
