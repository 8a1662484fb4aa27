// Any text into StrToFloat gives a finite value or EConvertError with the text quoted.
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "shell/base/convert.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        const long double v = StrToFloat(text);
        if (!std::isfinite(v)) std::abort();
    } catch (const EConvertError& e) {
        if (e.Message() !=
            QStringLiteral("'") + text + QStringLiteral("' is not a valid floating point value"))
            std::abort();
    }
    return 0;
}
