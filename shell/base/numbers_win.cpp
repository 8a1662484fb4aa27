// MinGW-w64's own printf and strto* (exact, like glibc's) rather than the system runtime's,
// which has no extended type and rounds some long texts to a neighbouring value. The stands
// never change the runtime's locale, so it stays "C".
#include <cstdio>
#include <cstdlib>

#include "shell/base/numbers.h"

namespace platform {

int PrintExtended(char* buf, std::size_t size, long double a) {
    return __mingw_snprintf(buf, size, "%.17Le", a);
}

long double ParseExtended(const char* text, char** end) {
    return __mingw_strtold(text, end);
}

double ParseDouble(const char* text) {
    return __mingw_strtod(text, nullptr);
}

}  // namespace platform
