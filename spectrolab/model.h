#pragma once
// The grating experiment's formulas. Light of wavelength lambda falls on a grating of constant
// d; the lens stands just behind it and the screen F = 50 cm behind the lens, so the maximum of
// order k lies at y = k * lambda * F / d above the axis, the small-angle form of
// d * sin(phi) = k * lambda. Units: lambda in nm, d in units of 1e-5 m, y in cm; the screen's
// scale is 40 pixels per cm. Quotients are formed in extended precision (long double), stored
// values are doubles, and every pixel position is Round()ed (halves to even).
#include <QString>
#include <cstdint>
#include <vector>

#include "shell/base/color.h"

namespace spectrolab {

// Grey of the intensity envelope; the bar measurement searches the scene for exactly this colour.
inline constexpr TColor kEnvelopeGrey = RGB(120, 120, 120);
// Grey of the ray to the chosen maximum.
inline constexpr TColor kRayGrey = RGB(180, 180, 180);
// Grey of the grating's dashes.
inline constexpr TColor kGratingGrey = RGB(200, 200, 200);

inline constexpr int kShortestWave = 380;  // nm, cursor at the left end of the bar
inline constexpr int kLongestWave = 760;   // nm, cursor at the right end
inline constexpr int kPixelsPerCm = 40;    // scale of the screen
inline constexpr int kScaleReach = 200;    // pixels (5 cm) each side of the axis
inline constexpr int kHighestOrder = 8;
inline constexpr int kCentralWidth = 80;  // pixels: bar and target of order 0
inline constexpr int kStripHeight = 760;  // envelope strip: columns 0..80, rows 0..759

// k * lambda * 50 as a 32-bit product. The product is formed modulo 2^32 and read back as a
// signed 32-bit value, so a wavelength typed far beyond the bar (|k * lambda| > 42949672) wraps
// round as a 32-bit product does instead of overflowing; every product of the controls' ranges
// (at most 8 * 760 * 50 = 304000) is the plain product.
std::int32_t HeightProduct(std::int32_t k, std::int32_t lambda);

// y(k) in cm = (k * lambda * 50) * 1e-4 / d, in extended precision. 1e-4 turns nm over
// 1e-5 m into the angle in radians, and 50 is F in cm.
long double HeightCm(std::int32_t k, std::int32_t lambda, double d);

// T(k): the read-out text of y(k), three significant digits and two decimals ("1,90", "30,40").
QString HeightText(std::int32_t k, std::int32_t lambda, double d);

// r(j) = Round(j * s * 40): pixel offset from the axis of the maxima of order +-j, with s the
// spacing in cm as read back from the read-out.
std::int64_t MaximumOffset(int j, double spacing);

// R = Round(v * 40): pixel offset of the chosen maximum, v its height read back in cm.
std::int64_t ChosenOffset(double height);

// True when the chosen maximum lies beyond the screen's scale: |R| of 201 or more, compared on
// the 64-bit value (without forming the absolute value, so no value can overflow).
inline bool BeyondScale(std::int64_t offset) {
    return offset > kScaleReach || offset < -kScaleReach;
}

// c = Round((760 - lambda) / 2): the first row of the envelope on the strip (381 nm gives 190,
// 383 nm gives 188), so that the envelope's middle lies on strip row 380.
int EnvelopeFirstRow(int lambda);

// x(i) = Round(40 + 40 * cos(2 pi * i / lambda)), i = 0..lambda: the envelope's column in strip
// row c + i. The angle is formed in extended precision and rounded to a double before its
// extended-precision cosine is taken.
int EnvelopeColumn(int i, int lambda);

// x(0..lambda) for a wavelength of the cursor (380..760 nm), computed once per wavelength and
// kept: the extended cosine is a tenth of a redraw, and the curve depends on lambda alone.
const std::vector<std::uint8_t>& EnvelopeColumns(int lambda);

// L = Round(10 * d): length in pixels of each dash of the drawn grating and of each slit.
int DashLength(double d);

// One click of the spin button: d +- 0.1 formed in extended precision and stored as a double,
// held to 1.0..3.0. A value is never recomputed from a count of clicks, so its last bits depend
// on the way it was reached (ten up-steps from 1.0 give 2.000000000000001, ten down-steps
// from 3.0 give 1.9999999999999991).
double GratingStepUp(double d);
double GratingStepDown(double d);

}  // namespace spectrolab
