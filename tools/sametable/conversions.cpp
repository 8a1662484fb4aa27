// The conversions on the texts a pupil types: whole numbers and numbers with up to two decimals
// read back and written again, and their pixel places on the scales.
#include "sametable.h"
#include "shell/base/convert.h"

namespace sametable {

void WriteConversions(std::FILE* out) {
    auto line = [out](const QString& text) {
        const long double v = StrToFloat(text);
        std::fprintf(out, "text %s float %s px %lld\n", Utf8(text).c_str(),
                     Utf8(FloatToStr(v)).c_str(), static_cast<long long>(Round(v * 40)));
    };
    for (int n = 0; n <= 2000; ++n) line(QString::number(n));
    for (int whole = 0; whole < 100; ++whole)
        for (int cents = 0; cents < 100; ++cents) {
            line(QStringLiteral("%1,%2").arg(whole).arg(cents, 2, 10, QLatin1Char('0')));
            line(QStringLiteral("%1,%2").arg(whole).arg(cents / 10));
        }
}

}  // namespace sametable
