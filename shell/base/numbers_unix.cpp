// glibc: its printf and strto* are exact; the parse takes an explicit "C" locale.
#include <locale.h>

#include <cstdio>
#include <cstdlib>

#include "shell/base/numbers.h"

namespace platform {
namespace {
locale_t CLocale() {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return c;
}
}  // namespace

int PrintExtended(char* buf, std::size_t size, long double a) {
    return std::snprintf(buf, size, "%.17Le", a);
}

long double ParseExtended(const char* text, char** end) {
    return strtold_l(text, end, CLocale());
}

double ParseDouble(const char* text) {
    return strtod_l(text, nullptr, CLocale());
}

}  // namespace platform
