#pragma once
// Number <-> text conversions of the stands, with the decimal comma. No GUI dependency
// (QString from QtCore only). All intermediate floating point is x86_64 extended precision.
#include <QString>
#include <cstdint>
#include <limits>

#include "shell/base/exception.h"

#ifdef __EMSCRIPTEN__
// The browser's binary128: its results are proven equal to the x86_64 build's by the table of
// every reachable setting that both builds write.
static_assert(std::numeric_limits<long double>::digits == 113, "wasm long double is binary128");
#else
static_assert(std::numeric_limits<long double>::digits == 64,
              "the stands compute in 80-bit extended precision (64-bit mantissa)");
#endif

// Nearest integer, halves to the even neighbour: 0.5 -> 0, 1.5 -> 2, -2.5 -> -2.
// Values outside the 64-bit range give INT64_MIN (as the x87 FIST instruction does).
std::int64_t Round(long double v);

// "-" and the decimal digits of |n|; 0 gives "0".
QString IntToStr(std::int64_t n);

// General format, 15 significant digits: 1 -> "1", 0.05 -> "0,05", 1E20 -> "1E20".
QString FloatToStr(long double v);

enum TFloatFormat { ffFixed };
// Fixed format with `digits` decimals and `precision` (2..18) significant digits, halves away
// from zero on the 18-digit decimal expansion; scientific when the integer part is too long.
QString FloatToStrF(long double v, TFloatFormat format, int precision, int digits);

// Blanks, sign, decimal or hexadecimal ("$", "x", "0x"), in 32-bit range; else EConvertError
// "'%s' is not a valid integer value".
std::int32_t StrToInt(const QString& text);

// Blanks, sign, digits with at most one comma, exponent, trailing blanks; else EConvertError
// "'%s' is not a valid floating point value".
long double StrToFloat(const QString& text);

// 1-based position of the first occurrence, 0 when absent.
int Pos(QChar c, const QString& text);
int Pos(const QString& sub, const QString& text);
