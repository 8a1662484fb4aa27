// Number <-> text conversions with the decimal comma.
//
// Every text of a number goes through one decimal expansion: 18 significant digits of the
// extended value, correctly rounded, then cut to the wanted length with halves away from zero.
// The double cut is what makes 9.975 show as "9,98" and the extended 401 nm height (a hair above
// 2.005) show as "2,01".
#include "shell/base/convert.h"

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "shell/base/numbers.h"

namespace {

constexpr int kExpansionDigits = 18;

// |v| = 0.d[0] d[1] ... d[count-1] x 10^e, d[0] != 0; zero has count 0 and e 0.
struct DecimalDigits {
    char d[kExpansionDigits];
    int count = 0;
    int e = 0;
};

// The 18 significant digits of a finite a >= 0, the last one rounded to nearest. printf's
// "%.17Le" is exact in glibc and in MinGW-w64's own printf (the system runtime's has no
// extended type); its decimal point follows LC_NUMERIC, so only digits and the exponent are
// read from the buffer.
DecimalDigits Expand(long double a) {
    DecimalDigits out;
    if (a == 0) return out;
    char buf[64];
    const int len = platform::PrintExtended(buf, sizeof buf, a);
    int i = 0;
    for (; i < len && buf[i] != 'e' && buf[i] != 'E'; ++i) {
        if (buf[i] >= '0' && buf[i] <= '9' && out.count < kExpansionDigits)
            out.d[out.count++] = buf[i];
    }
    int exponent = 0;
    bool negative = false;
    for (++i; i < len; ++i) {
        if (buf[i] == '-') negative = true;
        if (buf[i] >= '0' && buf[i] <= '9') exponent = exponent * 10 + (buf[i] - '0');
    }
    out.e = (negative ? -exponent : exponent) + 1;
    while (out.count > 0 && out.d[out.count - 1] == '0') --out.count;
    return out;
}

// Keeps the first k digits, adding one unit to the last kept digit when the next one is 5 or
// more (halves away from zero). A carry out of the first digit leaves "1" and raises e. k <= 0
// keeps nothing, except that a first digit of 5 or more at k == 0 carries into a new "1".
void Cut(DecimalDigits& x, int k) {
    if (k >= x.count) return;
    if (k < 0) {
        x.count = 0;
        return;
    }
    const bool up = x.d[k] >= '5';
    x.count = k;
    if (up) {
        int i = k - 1;
        while (i >= 0 && x.d[i] == '9') --i;
        if (i < 0) {
            x.d[0] = '1';
            x.count = 1;
            ++x.e;
        } else {
            ++x.d[i];
            x.count = i + 1;
        }
    }
    while (x.count > 0 && x.d[x.count - 1] == '0') --x.count;
}

QString Digits(const DecimalDigits& x, int from, int to) {
    QString s;
    for (int i = from; i < to; ++i) s += i < x.count ? QChar(x.d[i]) : QChar('0');
    return s;
}

// NaN and the infinities have no digits; they get fixed words so that no caller crashes on
// them. The stands never produce them from the controls' ranges.
bool NonFinite(long double v, QString& text) {
    if (std::isnan(v)) {
        text = QStringLiteral("NAN");
        return true;
    }
    if (std::isinf(v)) {
        text = v < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
        return true;
    }
    return false;
}

bool IsAsciiDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

int HexValue(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

[[noreturn]] void ThrowNotInteger(const QString& text) {
    throw EConvertError(QLatin1Char('\'') + text + QLatin1String("' is not a valid integer value"));
}

[[noreturn]] void ThrowNotFloat(const QString& text) {
    throw EConvertError(QLatin1Char('\'') + text +
                        QLatin1String("' is not a valid floating point value"));
}

}  // namespace

// Halves to even. v - trunc(v) is exact for every long double (both have the same sign and
// |trunc(v)| >= |v| / 2 when it is not zero), so a half is recognised exactly. NaN, the
// infinities and results outside the int64 range give INT64_MIN, the "integer indefinite" of the
// x87 store, so no input is undefined behaviour.
std::int64_t Round(long double v) {
    constexpr std::int64_t kIndefinite = std::numeric_limits<std::int64_t>::min();
    if (!std::isfinite(v)) return kIndefinite;
    const long double whole = std::trunc(v);
    const long double fraction = std::fabs(v - whole);
    long double r = whole;
    if (fraction > 0.5L || (fraction == 0.5L && std::fmod(whole, 2.0L) != 0)) r += v < 0 ? -1 : 1;
    constexpr long double kTwo63 = 9223372036854775808.0L;
    if (r >= kTwo63 || r < -kTwo63) return kIndefinite;
    return static_cast<std::int64_t>(r);
}

QString IntToStr(std::int64_t n) {
    return QString::number(n);
}

// General format: 15 significant digits, scientific outside 1E-4 <= |v| < 1E15 (after the cut).
QString FloatToStr(long double v) {
    QString text;
    if (NonFinite(v, text)) return text;
    DecimalDigits x = Expand(std::fabs(v));
    if (x.count == 0) return QStringLiteral("0");
    Cut(x, 15);
    if (v < 0) text += QLatin1Char('-');
    if (x.e > 15 || x.e < -3) {
        text += QChar(x.d[0]);
        if (x.count > 1) text += QLatin1Char(',') + Digits(x, 1, x.count);
        text += QLatin1Char('E');
        const int exponent = x.e - 1;
        if (exponent < 0) text += QLatin1Char('-');
        text += QString::number(std::abs(exponent));
    } else if (x.e <= 0) {
        text += QLatin1Char('0');
        text += QLatin1Char(',') + QString(-x.e, QLatin1Char('0')) + Digits(x, 0, x.count);
    } else {
        text += Digits(x, 0, x.e);
        if (x.count > x.e) text += QLatin1Char(',') + Digits(x, x.e, x.count);
    }
    return text;
}

// Fixed format. The precision is clamped to 2..18 and the decimals to 0..18: more than 18
// decimals could only add zeros after the 18-digit expansion, and the clamp keeps a wild
// argument from building a huge text. The stands use (3, 2) and (4, 2).
QString FloatToStrF(long double v, TFloatFormat /*format*/, int precision, int digits) {
    QString text;
    if (NonFinite(v, text)) return text;
    const int p = std::clamp(precision, 2, kExpansionDigits);
    const int n = std::clamp(digits, 0, kExpansionDigits);
    DecimalDigits x = Expand(std::fabs(v));
    if (x.count > 0 && x.e + n >= 0)
        Cut(x, std::min(p, x.e + n));
    else
        x.count = 0;

    if (x.count == 0) {
        text = QStringLiteral("0");
        if (n > 0) text += QLatin1Char(',') + QString(n, QLatin1Char('0'));
        return text;
    }
    if (v < 0) text += QLatin1Char('-');
    if (x.e > p) {
        // More integer digits than the precision: d1,d2d3E<e-1>, e.g. 1234.5 -> "1,23E03".
        text += QChar(x.d[0]);
        if (x.count > 1) text += QLatin1Char(',') + Digits(x, 1, x.count);
        QString exponent = QString::number(x.e - 1);
        if (n <= 4 && exponent.size() < n) exponent = QString(n - exponent.size(), u'0') + exponent;
        text += QLatin1Char('E') + exponent;
        return text;
    }
    text += x.e > 0 ? Digits(x, 0, x.e) : QStringLiteral("0");
    if (n > 0) {
        QString decimals;
        if (x.e < 0) decimals = QString(-x.e, QLatin1Char('0'));
        decimals += Digits(x, std::max(x.e, 0), x.count);
        if (decimals.size() < n) decimals += QString(n - decimals.size(), QLatin1Char('0'));
        text += QLatin1Char(',') + decimals;
    }
    return text;
}

// Blanks, sign, then decimal digits or "$"/"x"/"X"/"0x"/"0X" and hex digits, nothing after.
// Decimal values must lie in -2147483648..2147483647. A hex number is a 32-bit pattern:
// $00000000..$FFFFFFFF are accepted and read as the two's-complement int32 ("$FFFFFFFF" is -1,
// "$80000000" is -2147483648), and a "-" negates that pattern modulo 2^32. More than 32 bits
// fail. Only ASCII digits count: other scripts' digits make the text invalid.
std::int32_t StrToInt(const QString& text) {
    const char16_t* s = reinterpret_cast<const char16_t*>(text.utf16());
    const qsizetype len = text.size();
    qsizetype i = 0;
    while (i < len && s[i] == u' ') ++i;
    bool negative = false;
    if (i < len && (s[i] == u'+' || s[i] == u'-')) negative = s[i++] == u'-';

    bool hex = false;
    if (i < len && (s[i] == u'$' || s[i] == u'x' || s[i] == u'X')) {
        hex = true;
        ++i;
    } else if (i + 1 < len && s[i] == u'0' && (s[i + 1] == u'x' || s[i + 1] == u'X')) {
        hex = true;
        i += 2;
    }
    if (i == len) ThrowNotInteger(text);

    // The magnitude stops growing past 2^32, so no digit string can overflow it.
    constexpr std::uint64_t kCap = std::uint64_t{1} << 33;
    std::uint64_t magnitude = 0;
    for (; i < len; ++i) {
        const int digit = hex ? HexValue(s[i]) : (IsAsciiDigit(s[i]) ? s[i] - u'0' : -1);
        if (digit < 0) ThrowNotInteger(text);
        magnitude = std::min(magnitude * (hex ? 16 : 10) + digit, kCap);
    }
    if (hex) {
        if (magnitude > 0xFFFFFFFFu) ThrowNotInteger(text);
        std::uint32_t pattern = static_cast<std::uint32_t>(magnitude);
        if (negative) pattern = 0u - pattern;
        return static_cast<std::int32_t>(pattern);
    }
    if (magnitude > (negative ? 2147483648u : 2147483647u)) ThrowNotInteger(text);
    const std::int64_t value =
        negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
    return static_cast<std::int32_t>(value);
}

// Blanks, sign, digits with at most one comma (digits on at least one side of it), an optional
// exponent with at least one digit, trailing blanks. The text is rewritten with '.' and read by
// strtold in the "C" locale, which rounds correctly to extended precision. Values beyond the
// extended range fail; values too small for it give the nearest extended value (a denormal or
// zero). Stored into a double, the result is always the double nearest to the text.
long double StrToFloat(const QString& text) {
    const char16_t* s = reinterpret_cast<const char16_t*>(text.utf16());
    const qsizetype len = text.size();
    std::string c;
    c.reserve(static_cast<std::size_t>(len) + 2);
    qsizetype i = 0;
    while (i < len && s[i] == u' ') ++i;
    if (i < len && (s[i] == u'+' || s[i] == u'-')) c += static_cast<char>(s[i++]);

    int mantissaDigits = 0;
    bool comma = false;
    for (; i < len; ++i) {
        if (IsAsciiDigit(s[i])) {
            c += static_cast<char>(s[i]);
            ++mantissaDigits;
        } else if (s[i] == u',' && !comma) {
            comma = true;
            c += '.';
        } else {
            break;
        }
    }
    if (mantissaDigits == 0) ThrowNotFloat(text);

    if (i < len && (s[i] == u'E' || s[i] == u'e')) {
        c += 'e';
        ++i;
        if (i < len && (s[i] == u'+' || s[i] == u'-')) c += static_cast<char>(s[i++]);
        int exponentDigits = 0;
        for (; i < len && IsAsciiDigit(s[i]); ++i, ++exponentDigits) c += static_cast<char>(s[i]);
        if (exponentDigits == 0) ThrowNotFloat(text);
    }
    while (i < len && s[i] == u' ') ++i;
    if (i != len) ThrowNotFloat(text);

    char* end = nullptr;
    long double value = platform::ParseExtended(c.c_str(), &end);
    if (end != c.c_str() + c.size() || std::isinf(value) || std::isnan(value)) ThrowNotFloat(text);
    // Rounding to extended and then to double can miss the nearest double when the extended
    // value lands exactly half-way between two doubles (never for texts of a few digits, but
    // possible for long or large ones). Then the value moves one extended unit towards the
    // double nearest to the text, so that storing it gives that double.
    const double nearest = platform::ParseDouble(c.c_str());
    if (std::isfinite(nearest) && static_cast<double>(value) != nearest)
        value = std::nextafter(value, static_cast<long double>(nearest));
    return value;
}

int Pos(QChar c, const QString& text) {
    return static_cast<int>(text.indexOf(c)) + 1;
}

// An empty substring is never found.
int Pos(const QString& sub, const QString& text) {
    if (sub.isEmpty()) return 0;
    return static_cast<int>(text.indexOf(sub)) + 1;
}
