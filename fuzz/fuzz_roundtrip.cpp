// FloatToStrF -> StrToFloat: every fixed-format text of a value up to 1e300 in magnitude reads
// back, and formatting the value read back gives the same text again.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "shell/base/convert.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < sizeof(double) + 2) return 0;
    double v;
    std::memcpy(&v, data, sizeof v);
    const int precision = data[sizeof v] % 20;  // clamped to 2..18 by the conversion
    const int digits = data[sizeof v + 1] % 19;
    if (!std::isfinite(v) || std::fabs(v) > 1e300) return 0;
    const QString text = FloatToStrF(v, ffFixed, precision, digits);
    long double back = 0;
    try {
        back = StrToFloat(text);
    } catch (const EConvertError&) {
        std::abort();
    }
    if (FloatToStrF(back, ffFixed, precision, digits) != text) std::abort();
    return 0;
}
