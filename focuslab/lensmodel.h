#pragma once
// The thin-lens stand in whole scene pixels: the lens table, the image case, the image geometry,
// the slope of the rays and the texts of the answers and of the distance read-out. No GUI: the
// scene (mainUnit) draws what these functions compute.
//
// Scale: 1 cm of the stand is 40 px of the scene. Object distance d, focal length F and image
// distance v are all held in px. Differences and products of integers are 32-bit; every
// quotient is formed in extended precision (long double) and rounded only at the end, with
// Round (halves to the even neighbour).
#include <QString>
#include <array>
#include <cstdint>

namespace focuslab {

constexpr std::int32_t kPxPerCm = 40;

// One of the three lenses: focal length in cm and px, half-width of the lens picture in px.
struct Lens {
    std::int32_t focus_cm;
    std::int32_t focus_px;
    std::int32_t lens_half;
};

// Lens 1..3: the shortest focal length has the thickest lens (30, 24, 18 px wide).
inline constexpr std::array<Lens, 3> kLenses{{{3, 120, 15}, {4, 160, 12}, {5, 200, 9}}};

// The row of lens number 1, 2 or 3; nullptr for any other number.
const Lens* LensByNumber(std::int32_t number);

// Half-width of the picture of the lens with this focal length (cm). A redraw with a lens
// number outside 1..3 keeps the previous focal length, and so draws the previous lens as it
// was. 0 (nothing drawn) when no lens has that focal length.
std::int32_t LensHalfForFocus(std::int32_t focus_cm);

enum class ImageCase { Real, None, Virtual };

// q = (d - F) / (d * F), px: real for q > 0 (candle beyond the focus), virtual for q < 0
// (inside the focal length), none for q = 0 (in the focal plane). d in 40..400 and F in
// 120..200 keep the product within 80 000.
ImageCase ImageCaseOf(std::int32_t obj_dist, std::int32_t focus_px);

struct ImageGeometry {
    std::int32_t img_height;  // px, the candle's 114 px times the magnification F / |d - F|
    std::int32_t img_width;   // px, the candle picture's 17 : 114 aspect of the rounded height
    std::int32_t img_dist;    // px from the lens, v = d F / |d - F|
};

// For obj_dist != focus_px. Next to the focus (lens 3 at 201) the image is 22 800 px tall and
// 40 200 px away; 17 * img_height stays below 400 000, so 32 bits suffice.
ImageGeometry ImageGeometryOf(std::int32_t obj_dist, std::int32_t focus_px);

// Rise (or fall) in px over 1000 px of a ray from the flame point, 100 px above the axis, that
// meets the axis x px further on: Round((100 / x) * 1000), the quotient formed first.
std::int32_t RayRise(std::int32_t x);

// Half-width of a stretched picture: Round(width / 2), so an odd width loses or gains a column.
std::int32_t HalfOf(std::int32_t width);

// The expected answers: focal length in cm as an integer ("3"), optical power 100 / F(cm) in
// dioptres with two decimals ("33,33").
QString FocalLengthText(std::int32_t focus_cm);
QString OpticalPowerText(std::int32_t focus_cm);

// The distance read-out: d / 40 in cm with two decimals ("10,00", "9,05").
QString DistanceText(std::int32_t obj_dist);

}  // namespace focuslab
