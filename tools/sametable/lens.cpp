// The lens stand's results: every lens at every place of the candle knob.
#include "focuslab/lensmodel.h"
#include "sametable.h"

namespace sametable {

using namespace focuslab;

void WriteLens(std::FILE* out) {
    for (const Lens& lens : kLenses) {
        std::fprintf(out, "lens F %d answers %s", lens.focus_cm,
                     Utf8(FocalLengthText(lens.focus_cm)).c_str());
        std::fprintf(out, " %s half %d\n", Utf8(OpticalPowerText(lens.focus_cm)).c_str(),
                     LensHalfForFocus(lens.focus_cm));
        for (std::int32_t d = 40; d <= 400; ++d) {
            std::fprintf(out, "lens F %d d %d text %s case %d", lens.focus_cm, d,
                         Utf8(DistanceText(d)).c_str(),
                         static_cast<int>(ImageCaseOf(d, lens.focus_px)));
            if (d != lens.focus_px) {
                const ImageGeometry g = ImageGeometryOf(d, lens.focus_px);
                std::fprintf(out, " image %d %d %d half %d", g.img_height, g.img_width, g.img_dist,
                             HalfOf(g.img_width));
            }
            std::fprintf(out, "\n");
        }
    }
    // The rays meet the axis anywhere from the lens to the image of a candle next to the focus.
    for (std::int32_t x = -50000; x <= 50000; ++x)
        if (x != 0) std::fprintf(out, "rise %d %d\n", x, RayRise(x));
}

}  // namespace sametable
