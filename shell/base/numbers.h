#pragma once
// What the number-text conversions take from the C runtime, which differs by platform: an
// exact decimal expansion of an extended value and correctly rounded parsing with '.' as the
// decimal point, whatever the runtime's locale says. One implementation file per platform.
#include <cstddef>

namespace platform {

// printf's "%.17Le" of `a` into `buf` (exact: 18 significant digits, the last one rounded to
// nearest); returns the length as snprintf does. Its decimal point may follow the locale.
int PrintExtended(char* buf, std::size_t size, long double a);

// strtold / strtod with '.' as the decimal point.
long double ParseExtended(const char* text, char** end);
double ParseDouble(const char* text);

}  // namespace platform
