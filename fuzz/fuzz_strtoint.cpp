// Any text into StrToInt gives a value or EConvertError with the text quoted, never a crash;
// a value read back from its own text is the same value.
#include <cstdint>
#include <cstdlib>

#include "shell/base/convert.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        const std::int32_t v = StrToInt(text);
        if (StrToInt(IntToStr(v)) != v) std::abort();
    } catch (const EConvertError& e) {
        if (e.Message() !=
            QStringLiteral("'") + text + QStringLiteral("' is not a valid integer value"))
            std::abort();
    }
    return 0;
}
