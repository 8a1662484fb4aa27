#include "focuslab/lensmodel.h"

#include "shell/base/convert.h"

namespace focuslab {

namespace {

// A Round result kept in a 32-bit variable keeps its low 32 bits; the stand's values never
// come near that, but the wrap is spelt out instead of left to a narrowing conversion.
std::int32_t Low32(std::int64_t v) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
}

}  // namespace

const Lens* LensByNumber(std::int32_t number) {
    if (number < 1 || number > static_cast<std::int32_t>(kLenses.size())) return nullptr;
    return &kLenses[number - 1];
}

std::int32_t LensHalfForFocus(std::int32_t focus_cm) {
    for (const Lens& lens : kLenses) {
        if (lens.focus_cm == focus_cm) return lens.lens_half;
    }
    return 0;
}

ImageCase ImageCaseOf(std::int32_t obj_dist, std::int32_t focus_px) {
    const long double q = static_cast<long double>(obj_dist - focus_px) /
                          static_cast<long double>(obj_dist * focus_px);
    if (q > 0) return ImageCase::Real;
    if (q < 0) return ImageCase::Virtual;
    return ImageCase::None;
}

ImageGeometry ImageGeometryOf(std::int32_t obj_dist, std::int32_t focus_px) {
    const std::int32_t d = obj_dist > focus_px ? obj_dist - focus_px : focus_px - obj_dist;
    ImageGeometry g;
    // height = 114 F / |d - F|
    g.img_height = Low32(Round(static_cast<long double>(114 * focus_px) / d));
    // width = 17 height / 114, from the rounded height
    g.img_width = Low32(Round(static_cast<long double>(17 * g.img_height) / 114));
    // v = d F / |d - F|
    g.img_dist = Low32(Round(static_cast<long double>(obj_dist * focus_px) / d));
    return g;
}

std::int32_t RayRise(std::int32_t x) {
    const long double slope = 100.0L / x;
    return Low32(Round(slope * 1000));
}

std::int32_t HalfOf(std::int32_t width) {
    return Low32(Round(static_cast<long double>(width) / 2));
}

QString FocalLengthText(std::int32_t focus_cm) {
    return IntToStr(focus_cm);
}

QString OpticalPowerText(std::int32_t focus_cm) {
    // D = 1 / f(m) = 100 / f(cm) dioptres
    return FloatToStrF(100.0L / focus_cm, ffFixed, 4, 2);
}

QString DistanceText(std::int32_t obj_dist) {
    return FloatToStrF(static_cast<long double>(obj_dist) / kPxPerCm, ffFixed, 3, 2);
}

}  // namespace focuslab
