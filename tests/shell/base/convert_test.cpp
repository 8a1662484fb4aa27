// The number <-> text conversions: rounding, the decimal-comma texts the stands show, and the
// parsers that read the pupil's texts back.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <random>
#include <string>

#include "shell/base/convert.h"

namespace {

// The message of the conversion error a call raises, or "" when it returns normally.
template <typename F>
QString ErrorOf(F&& call) {
    // Only EConvertError becomes text here. An exception of another type passes through ErrorOf
    // and reaches GoogleTest, which fails the test with it.
    try {
        call();
    } catch (const EConvertError& e) {
        return e.Message();
    }
    return QString();
}

// Joined with + so that the input goes into the message unchanged, whatever it holds: "%1", a NUL
// character or nothing at all.
QString IntError(const QString& t) {
    return "'" + t + "' is not a valid integer value";
}
QString FloatError(const QString& t) {
    return "'" + t + "' is not a valid floating point value";
}

// ---------------------------------------------------------------------------------------------
// Round

TEST(ConvertRound, HalvesGoToTheEvenNeighbour) {
    // 2^62, exact in long double. With a 64-bit mantissa the values from here up to 2^63 lie 0.5
    // apart, so this is the last range where a half can occur at all: +0.5 lies between ...904 and
    // ...905 and goes down to the even ...904, +1.5 lies between ...905 and ...906 and goes up to
    // ...906.
    constexpr long double kTwo62 = 4611686018427387904.0L;
    struct Case {
        long double v;
        std::int64_t expected;
    } cases[] = {
        {0.5L, 0},
        {1.5L, 2},
        {2.5L, 2},
        {3.5L, 4},
        {-0.5L, 0},
        {-1.5L, -2},
        {-2.5L, -2},
        {171.5L, 172},
        {406.4L, 406},
        {-0.0L, 0},
        {2.5000000001L, 3},
        {-2.6L, -3},
        // The extended value just below a half must not be taken for the half.
        {0.5L - std::ldexp(1.0L, -65), 0},
        {2.5L - std::ldexp(1.0L, -62), 2},
        // In 2^62..2^63 the spacing of extended values is 0.5: halves still go to even.
        {kTwo62 + 0.5L, 4611686018427387904LL},
        {kTwo62 + 1.5L, 4611686018427387906LL},
        {9223372036854775807.0L, std::numeric_limits<std::int64_t>::max()},
        {-9223372036854775808.0L, std::numeric_limits<std::int64_t>::min()},
    };
    for (const auto& c : cases) {
        // The cast serves the trace alone and may lose the point of a case: 2.5 - 2^-62 is printed
        // as 2.5. The comparison below uses the long double itself.
        SCOPED_TRACE(static_cast<double>(c.v));
        EXPECT_EQ(Round(c.v), c.expected);
    }
}

TEST(ConvertRound, ValuesWithoutAnInt64GiveInt64Min) {
    // INT64_MIN is also the proper result for -2^63, as the table of the test above shows, so a
    // caller can't tell the two apart from the result alone. 9223372036854775807.5 ends up here
    // because its even neighbour is 2^63, one more than an int64 holds.
    constexpr std::int64_t kIndefinite = std::numeric_limits<std::int64_t>::min();
    const long double cases[] = {
        std::numeric_limits<long double>::quiet_NaN(),
        std::numeric_limits<long double>::infinity(),
        -std::numeric_limits<long double>::infinity(),
        9223372036854775808.0L,   // 2^63
        9223372036854775807.5L,   // rounds up to 2^63
        -9223372036854775809.0L,  // -2^63 - 1
        1e30L,
        -1e4000L,
        std::numeric_limits<long double>::max(),
    };
    for (long double v : cases) {
        SCOPED_TRACE(static_cast<double>(v));
        EXPECT_EQ(Round(v), kIndefinite);
    }
}

// ---------------------------------------------------------------------------------------------
// IntToStr

TEST(ConvertIntToStr, SignAndDigitsOnly) {
    struct Case {
        // The smallest int64 is the hard case: its magnitude, 2^63, has no positive int64, so
        // digits taken after a plain negation would overflow.
        std::int64_t n;
        const char* expected;
    } cases[] = {
        {0, "0"},
        {7, "7"},
        {-7, "-7"},
        {380, "380"},
        {2147483647, "2147483647"},
        {-2147483648LL, "-2147483648"},
        {std::numeric_limits<std::int64_t>::min(), "-9223372036854775808"},
        {std::numeric_limits<std::int64_t>::max(), "9223372036854775807"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(IntToStr(c.n), QString(c.expected));
    }
}

// ---------------------------------------------------------------------------------------------
// FloatToStrF

struct FixedCase {
    // A table entry without the L suffix is a double first and keeps the double's error when
    // widened: 9.975L reads "9,98" but 9.975 reads "9,97" with the same precision and decimals.
    // Changing a suffix changes the case.
    long double v;
    // Significant digits, applied before the decimals: 12.345 with 3 becomes 12.3 and is then
    // padded to "12,30".
    int precision;
    // Decimals in the fixed form. In the scientific form it is the least number of exponent digits
    // instead: 1234.5 ends in E03 with 2, in E0003 with 4, and in a plain E3 with 0 or with 5.
    int digits;
    const char* expected;
};

// Takes a half-open range so that tables of different lengths share one loop. EXPECT_EQ does not
// stop at a failure, so one wrong case leaves the rest of the table checked, and the trace tells
// which values it had.
void CheckFixed(const FixedCase* begin, const FixedCase* end) {
    for (const FixedCase* c = begin; c != end; ++c) {
        SCOPED_TRACE(testing::Message() << static_cast<double>(c->v) << " (" << c->precision << ", "
                                        << c->digits << ")");
        EXPECT_EQ(FloatToStrF(c->v, ffFixed, c->precision, c->digits), QString(c->expected));
    }
}

TEST(ConvertFloatToStrF, ReadOutExamples) {
    const FixedCase cases[] = {
        {0.633L, 3, 2, "0,63"},  {2.45, 3, 2, "2,45"},    {9.975L, 3, 2, "9,98"},
        {10, 3, 2, "10,00"},     {12.345, 3, 2, "12,30"}, {30.4, 3, 2, "30,40"},
        {-30.4, 3, 2, "-30,40"}, {0.004, 3, 2, "0,00"},   {-0.006, 3, 2, "-0,01"},
        {99.94, 3, 2, "99,90"},  {99.95, 3, 2, "100,00"}, {100.0L / 3, 4, 2, "33,33"},
        {25, 4, 2, "25,00"},     {20, 4, 2, "20,00"},     {1.9, 3, 2, "1,90"},
        {-3.2, 3, 2, "-3,20"},   {10.1, 3, 2, "10,10"},
    };
    CheckFixed(std::begin(cases), std::end(cases));
}

// The text is cut from the 18-digit expansion, not from the exact binary value: values a hair
// off a half round as the 18 digits say.
TEST(ConvertFloatToStrF, CutsTheEighteenDigitExpansionHalvesAwayFromZero) {
    // Halves go away from zero here, while Round sends them to the even neighbour: 0.005 gives
    // "0,01", but Round(0.5) is 0. The rounding has two stages, first to 18 digits and then to the
    // precision, which is how 99.95L can reach 100.
    const FixedCase cases[] = {
        // 99.95L is 99.94999999999999999722...; its 18 digits are 99.9500000000000000.
        {99.95L, 3, 2, "100,00"},
        // The doubles 9.975 and 1.005 lie below the half by more than the 18th digit.
        {9.975, 3, 2, "9,97"},
        {1.005, 3, 2, "1,00"},
        {12.345, 4, 2, "12,35"},
        {0.005, 3, 2, "0,01"},
        {-0.005, 3, 2, "-0,01"},
        {0.0049, 3, 2, "0,00"},
        {9.995L, 4, 2, "10,00"},
        {0.995L, 2, 2, "1,00"},
        {1.0L / 3, 18, 18, "0,333333333333333333"},
        {2.0L / 3, 18, 18, "0,666666666666666667"},
        {0.1L, 18, 18, "0,100000000000000000"},
    };
    CheckFixed(std::begin(cases), std::end(cases));
}

TEST(ConvertFloatToStrF, ZeroHasNoSign) {
    // The sign is settled after rounding: -0.004 shows no digit other than zero and loses its
    // minus, while -0.006 rounds to "-0,01" and keeps it.
    const FixedCase cases[] = {
        {0, 3, 2, "0,00"},
        {-0.0L, 3, 2, "0,00"},
        {-0.004, 3, 2, "0,00"},
        {-1e-4000L, 3, 2, "0,00"},
        {std::numeric_limits<long double>::denorm_min(), 3, 2, "0,00"},
        {0, 3, 0, "0"},
        {-0.4, 3, 0, "0"},
    };
    CheckFixed(std::begin(cases), std::end(cases));
}

TEST(ConvertFloatToStrF, ScientificWhenTheIntegerPartExceedsThePrecision) {
    // The form is chosen by comparing the count of integer digits after rounding with the
    // precision: 1234.5 has four against three and turns scientific, 999.4 rounds to 999 with
    // three and stays fixed. The mantissa drops its trailing zeros, so 2000 gives "2E03", whereas
    // the fixed form is padded with them.
    const FixedCase cases[] = {
        {1234.5, 3, 2, "1,23E03"},
        {-1234.5, 3, 2, "-1,23E03"},
        {1234.5, 3, 0, "1,23E3"},
        {1234.5, 3, 4, "1,23E0003"},
        {1234.5, 3, 5, "1,23E3"},
        {2000, 3, 2, "2E03"},
        // The carry raises e past p: 999.5 -> 1000 with three digits.
        {999.5, 3, 2, "1E03"},
        {9999.5, 4, 2, "1E04"},
        {1e20L, 3, 2, "1E20"},
        {1e4000L, 3, 2, "1E4000"},
        // The carry leaves e equal to p: the fixed form stays.
        {99.95, 3, 2, "100,00"},
        {999.4, 3, 2, "999,00"},
        {9999.4, 4, 2, "9999,00"},
    };
    CheckFixed(std::begin(cases), std::end(cases));
}

TEST(ConvertFloatToStrF, PrecisionAndDecimalsAreClamped) {
    // The clamped values then go through the usual two steps: 1.5 with the smallest int as
    // precision counts as two digits, stays 1.5, and with no decimals rounds away from zero to
    // "2". The limits of int are there to show up arithmetic done on the arguments before they are
    // clamped.
    const FixedCase cases[] = {
        {1.2345, 1, 2, "1,20"},  // precision below 2 counts as 2
        {1.2345, -50, 2, "1,20"},
        {1.0L / 3, 30, 20, "0,333333333333333333"},  // 18 digits at most
        {1.0L / 3, 18, std::numeric_limits<int>::max(), "0,333333333333333333"},
        {2.5, 3, -1, "3"},  // negative decimals count as none
        {2.5, 3, std::numeric_limits<int>::min(), "3"},
        {1.5, std::numeric_limits<int>::min(), 0, "2"},
        {123456.0, 18, 3, "123456,000"},
    };
    CheckFixed(std::begin(cases), std::end(cases));
}

TEST(ConvertFloatToStrF, NonFiniteValuesGiveWords) {
    const long double nan = std::numeric_limits<long double>::quiet_NaN();
    const long double inf = std::numeric_limits<long double>::infinity();
    EXPECT_EQ(FloatToStrF(nan, ffFixed, 3, 2), "NAN");
    // A NaN drops its sign where an infinity keeps it. StrToFloat rejects both "NAN" and "INF", so
    // these texts can't be read back.
    EXPECT_EQ(FloatToStrF(-nan, ffFixed, 3, 2), "NAN");
    EXPECT_EQ(FloatToStrF(inf, ffFixed, 3, 2), "INF");
    EXPECT_EQ(FloatToStrF(-inf, ffFixed, 3, 2), "-INF");
}

// ---------------------------------------------------------------------------------------------
// FloatToStr

TEST(ConvertFloatToStr, GeneralFormatWithFifteenDigits) {
    // The choice between plain and scientific form is made after rounding to 15 digits.
    // 123456789012345 still fits and stays plain, but 999999999999999.9 rounds up to sixteen
    // digits and becomes "1E15". On the small side 0.0001 is the last power of ten written
    // plainly. Trailing zeros are dropped, so 1.2000000000000002 reads "1,2".
    const long double nan = std::numeric_limits<long double>::quiet_NaN();
    const long double inf = std::numeric_limits<long double>::infinity();
    struct Case {
        long double v;
        const char* expected;
    } cases[] = {
        {1, "1"},
        {1.1, "1,1"},
        {1.2000000000000002, "1,2"},
        {2.5, "2,5"},
        {3, "3"},
        {0.05, "0,05"},
        {1e20L, "1E20"},
        {0.00001L, "1E-5"},
        {0.0001L, "0,0001"},
        {0, "0"},
        {-0.0L, "0"},
        {-2.5, "-2,5"},
        {-0.00001L, "-1E-5"},
        {1.5e-10L, "1,5E-10"},
        {123456789012345.0L, "123456789012345"},
        {1e15L, "1E15"},
        {999999999999999.9L, "1E15"},  // the carry at the 15th digit raises e
        {0.99999999999999999L, "1"},
        {1.0L / 3, "0,333333333333333"},
        {2.0L / 3, "0,666666666666667"},
        {12345.678, "12345,678"},
        {-100.0L / 3, "-33,3333333333333"},
        {1e4000L, "1E4000"},
        {1e-4000L, "1E-4000"},
        {nan, "NAN"},
        {inf, "INF"},
        {-inf, "-INF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(FloatToStr(c.v), QString(c.expected));
    }
}

// ---------------------------------------------------------------------------------------------
// Heights of the grating's maxima: (k * lambda * 50) * 1E-4 / d formed in extended precision.

long double Height(std::int32_t k, std::int32_t lambda, double d) {
    // The product is formed in 32-bit integers and is exact. The largest one used in this file is
    // 8 * 760 * 50 = 304000, far within the range.
    const std::int32_t product = k * lambda * 50;
    // The L suffix makes the whole expression long double, product and d included. With a plain
    // 1e-4 it would be computed in double, and 401 nm would read "2,00" instead of "2,01".
    return product * 1e-4L / d;
}

TEST(ConvertStandHeights, ExtendedQuotientsGiveTheReadOutTexts) {
    // The two 589 nm cases lie on either side of a half: 2 * 589 * 50 * 1E-4 / 2 is 2.945, so a d
    // a hair above 2 gives "2,94" and one a hair below gives "2,95". Such a d does occur: adding
    // 0.1 ten times to 1.0 in double yields 2.000000000000001.
    struct Case {
        std::int32_t k;
        std::int32_t lambda;
        double d;
        const char* expected;
    } cases[] = {
        {1, 401, 1.0, "2,01"},  // a hair above 2.005 in extended precision
        {1, 380, 1.0, "1,90"},
        {2, 589, 2.000000000000001, "2,94"},
        {2, 589, 1.9999999999999991, "2,95"},
        {4, 760, 3.0, "5,07"},
        {-2, 480, 1.5, "-3,20"},
        {8, 760, 1.0, "30,40"},
        {-8, 760, 1.0, "-30,40"},
        {0, 500, 1.0, "0,00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(FloatToStrF(Height(c.k, c.lambda, c.d), ffFixed, 3, 2), QString(c.expected));
    }
}

TEST(ConvertStandHeights, DoubleQuotientOf401NanometresFallsBelowTheHalf) {
    // The same height formed in double precision lies below 2.005; the text shows why the
    // stands must not compute it in double.
    const double y = (1 * 401 * 50) * 1e-4 / 1.0;
    // The bound needs its L suffix. The double 2.005 is itself below 2.005, so comparing with that
    // one would not show on which side of the half y lies.
    EXPECT_LT(y, 2.005L);
    EXPECT_EQ(FloatToStrF(y, ffFixed, 3, 2), "2,00");
}

// Reading a read-out text back must never fail, must give the double that the text denotes,
// and showing that value again must give the same text.
void CheckRoundTrip(long double v) {
    // Three digits lose most of v, so v itself is not compared with what is read back. The text is
    // the reference for both checks below.
    const QString text = FloatToStrF(v, ffFixed, 3, 2);
    SCOPED_TRACE(text.toStdString());
    long double back = 0;
    // A failed ASSERT leaves only this function, not the test that called it, so the callers look
    // at HasFatalFailure() after each call.
    ASSERT_EQ(ErrorOf([&] { back = StrToFloat(text); }), QString());
    // strtod serves as the independent reference for the nearest double, but it expects a point in
    // the C locale, hence the exchange of the comma.
    std::string dotted = text.toStdString();
    for (char& ch : dotted)
        if (ch == ',') ch = '.';
    EXPECT_EQ(static_cast<double>(back), std::strtod(dotted.c_str(), nullptr));
    EXPECT_EQ(FloatToStrF(back, ffFixed, 3, 2), text);
}

TEST(ConvertRoundTrip, EveryStandHeightReadsBack) {
    for (std::int32_t lambda = 380; lambda <= 760; ++lambda) {
        // d is summed up in steps of 0.1 and so carries the error that gathers on the way from 1.0
        // to about 3.0. Counting the steps in an int guarantees 21 rounds, which a comparison of d
        // with 3.0 would not.
        double d = 1.0;
        for (int step = 0; step <= 20; ++step, d += 0.1) {
            for (std::int32_t k = -8; k <= 8; ++k) {
                CheckRoundTrip(Height(k, lambda, d));
                // Ends the test at the first text that can't be read. The loops make 381 * 21 * 17
                // = 136017 calls, and one faulty reader could otherwise fail in a great many of
                // them.
                if (HasFatalFailure()) return;
            }
        }
    }
}

TEST(ConvertRoundTrip, ValuesAcrossMagnitudesReadBack) {
    // The constant seed makes the generator give the same numbers on each run, so a failure can be
    // repeated.
    std::mt19937_64 generator(20261215);
    std::uniform_real_distribution<double> mantissa(1.0, 10.0);
    // Small exponents all end as "0,00" and large ones in the scientific form, so both kinds of
    // text are read back. With 300 as the top the values stay below 1E301, inside the range of
    // double, and strtod gives a finite number to compare with.
    std::uniform_int_distribution<int> exponent(-30, 300);
    for (int i = 0; i < 20000; ++i) {
        long double v = mantissa(generator) * std::pow(10.0L, exponent(generator));
        if (i % 2) v = -v;
        CheckRoundTrip(v);
        if (HasFatalFailure()) return;
    }
}

// ---------------------------------------------------------------------------------------------
// StrToInt

TEST(ConvertStrToInt, AcceptedTexts) {
    // Blanks may lead but not follow, and the sign comes before the hex prefix. Decimal and hex
    // differ in range: 2147483648 is rejected, while $80000000 is the same bits read as the
    // smallest int. A minus negates the pattern's value: $FFFFFFFF is -1, so -$FFFFFFFF is 1.
    struct Case {
        QString text;
        std::int32_t expected;
    } cases[] = {
        {" 2", 2},
        {" 7", 7},
        {"$1F", 31},
        {"x1f", 31},
        {"X1F", 31},
        {"0x1F", 31},
        {"0X1f", 31},
        {"-$1F", -31},
        {"+7", 7},
        {"   -0", 0},
        {"0", 0},
        {"0010", 10},
        {"2147483647", 2147483647},
        {"-2147483648", std::numeric_limits<std::int32_t>::min()},
        {"+2147483647", 2147483647},
        {QString(10000, '0') + "7", 7},
        {"$" + QString(100, '0') + "1", 1},
        // A hex number is a 32-bit pattern.
        {"$7FFFFFFF", 2147483647},
        {"$80000000", std::numeric_limits<std::int32_t>::min()},
        {"$FFFFFFFF", -1},
        {"-$80000000", std::numeric_limits<std::int32_t>::min()},
        {"-$FFFFFFFF", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.left(40).toStdString());
        std::int32_t value = 0;
        EXPECT_EQ(ErrorOf([&] { value = StrToInt(c.text); }), QString());
        EXPECT_EQ(value, c.expected);
    }
}

TEST(ConvertStrToInt, RejectedTextsNameThemselves) {
    // Several numbers are picked to catch a sum that wraps: 4294967298 is 2^32 + 2 and would pass
    // as 2 in 32 bits, 18446744073709551617 is 2^64 + 1 and would pass as 1 in 64 bits. The NUL
    // cases require the whole length of the QString to be read, and the foreign digits require a
    // test for ASCII digits, since QChar::isDigit() accepts them.
    const QString cases[] = {
        "",
        " ",
        "-",
        "+",
        "2 ",
        "7 ",
        "2,0",
        "1e3",
        "1E3",
        "abc",
        "%1",
        "'%1' %2",
        "$",
        "x",
        "0x",
        "-$",
        "$ 1",
        "- 2",
        "--1",
        "+-1",
        "$-1",
        "0x-1",
        "$1G",
        "00x1",
        "\t2",
        "2\n",
        "2147483648",
        "-2147483649",
        "4294967296",
        "4294967298",
        "18446744073709551617",
        "-9223372036854775809",
        QString(10000, '9'),
        "-" + QString(10000, '1'),
        "$100000000",
        "$" + QString(40, 'F'),
        "-$100000000",
        QString("12") + QChar(0),
        QString(QChar(0)),
        QString(QChar(0)) + "1",
        QString::fromUtf8("два"),
        QString::fromUtf8("\uFF12"),  // full-width 2
        QString::fromUtf8("1\uFF12"),
        QString::fromUtf8("\u0662"),   // Arabic-Indic 2
        QString::fromUtf8("\u00A07"),  // no-break space is no blank
        QString::fromUtf8("$\uFF21"),  // full-width A
    };
    for (const auto& text : cases) {
        SCOPED_TRACE(text.left(40).toStdString());
        EXPECT_EQ(ErrorOf([&] { StrToInt(text); }), IntError(text));
    }
}

TEST(ConvertStrToInt, ErrorTextIsTheQuotedInputExactly) {
    // The messages are written out here rather than built with IntError, so a mistake in that
    // helper can't hide one in the converter.
    EXPECT_EQ(ErrorOf([] { StrToInt("7 "); }), "'7 ' is not a valid integer value");
    EXPECT_EQ(ErrorOf([] { StrToInt(""); }), "'' is not a valid integer value");
    EXPECT_EQ(ErrorOf([] { StrToInt("%1"); }), "'%1' is not a valid integer value");
}

// ---------------------------------------------------------------------------------------------
// StrToFloat

TEST(ConvertStrToFloat, AcceptedTexts) {
    // Blanks are allowed on both sides here, unlike in StrToInt. 1E4932 still fits below the
    // largest extended value, about 1.19E4932, which is why 1,2E4932 stands among the rejected
    // texts.
    struct Case {
        QString text;
        long double expected;
    } cases[] = {
        {"30,40", 30.4L},
        {"-30,40", -30.4L},
        {"2,01", 2.01L},
        {"0,63", 0.63L},
        {"1,90", 1.9L},
        {" -1,5 ", -1.5L},
        {",5", 0.5L},
        {"5,", 5.0L},
        {"+2,5E+1", 25.0L},
        {"1E3", 1000.0L},
        {"1e-2", 0.01L},
        {"1,23E03", 1230.0L},
        {"  7  ", 7.0L},
        {"0", 0.0L},
        {"0E99999", 0.0L},
        {QString(10000, '0') + "1,5", 1.5L},
        {"0," + QString(10000, '3'), 1.0L / 3},
        {"1E4932", 1e4932L},
        // Too small for extended precision: the nearest extended value, zero.
        {"1E-99999", 0.0L},
        {"0," + QString(5000, '0') + "1", 0.0L},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.left(40).toStdString());
        // Starts at a value that no case expects, so the cases whose result is zero can't pass on
        // the initial value.
        long double value = -1;
        EXPECT_EQ(ErrorOf([&] { value = StrToFloat(c.text); }), QString());
        // Compared without a tolerance: the reader must give the very same extended value as the
        // compiler gives for the literal, even for ten thousand digits after the comma.
        EXPECT_EQ(value, c.expected);
    }
}

TEST(ConvertStrToFloat, NegativeZeroKeepsItsSign) {
    const long double v = StrToFloat("-0");
    EXPECT_EQ(v, 0.0L);
    // -0 and 0 compare equal, so only signbit() can show that the sign was kept.
    EXPECT_TRUE(std::signbit(v));
}

TEST(ConvertStrToFloat, DenormalRangeGivesTheNearestValue) {
    // 1E-4940 lies below the smallest normal extended value, about 3.36E-4932, and above the
    // smallest denormal, about 3.6E-4951. It must therefore become neither zero nor an error.
    const long double v = StrToFloat("1E-4940");
    EXPECT_GT(v, 0.0L);
    EXPECT_LT(v, std::numeric_limits<long double>::min());
}

// Extended rounding followed by double rounding can land on the wrong double for large or long
// texts; the value read must still store as the double nearest to the text.
TEST(ConvertStrToFloat, StoredIntoDoubleGivesTheNearestDouble) {
    // 9007199254740993 is 2^53 + 1, halfway between two doubles, and must go to the even one,
    // 9007199254740992. 1,7976931348623158E308 is slightly above the largest double but closer to
    // it than to the next step, so it must store as that double and not as infinity.
    const char* cases[] = {
        "30,40",
        "6,62E246",
        "-6,64E27",
        "-5,81E31",
        "-5,12E128",
        "-8,3E26",
        "-7,61E119",
        "0,1000000000000000055511151231257827",
        "9007199254740993",
        "1,7976931348623158E308",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        std::string dotted = text;
        for (char& ch : dotted)
            if (ch == ',') ch = '.';
        EXPECT_EQ(static_cast<double>(StrToFloat(text)), std::strtod(dotted.c_str(), nullptr));
    }
}

TEST(ConvertStrToFloat, RejectedTextsNameThemselves) {
    // Overflow is an error where underflow gives zero: 1e99999 is rejected, 1E-99999 is accepted
    // above. It doesn't take an exponent to overflow, as 5000 nines make a number near 1E5000. The
    // exponent of a thousand nines would itself overflow an int while being read.
    const QString cases[] = {
        "30.40",
        "1.5",
        "",
        " ",
        "-",
        "+",
        ",",
        "-,",
        "E5",
        ",E5",
        "1E",
        "1E+",
        "1E-",
        "1,2,3",
        "1 2",
        "1 ,2",
        "- 1",
        "1E5,0",
        "1E 5",
        "0x10",
        "$10",
        "inf",
        "INF",
        "nan",
        "NAN",
        "1e99999",
        "-1E99999",
        "1,2E4932",
        "1E" + QString(1000, '9'),
        QString(5000, '9'),
        "%1",
        "1,5\t",
        QString("1") + QChar(0),
        QString(QChar(0)),
        QString::fromUtf8("\uFF11"),  // full-width 1
        QString::fromUtf8("один"),
        QString::fromUtf8("1\u066B5"),  // Arabic decimal separator
        QString::fromUtf8("\u00A01"),
    };
    for (const auto& text : cases) {
        SCOPED_TRACE(text.left(40).toStdString());
        EXPECT_EQ(ErrorOf([&] { StrToFloat(text); }), FloatError(text));
    }
}

// ---------------------------------------------------------------------------------------------
// Pos

TEST(ConvertPos, OneBasedFirstOccurrenceOrZero) {
    EXPECT_EQ(Pos(QChar(','), "12,5"), 3);
    EXPECT_EQ(Pos(QChar(','), ",5,"), 1);
    EXPECT_EQ(Pos(QChar(','), "125"), 0);
    EXPECT_EQ(Pos(QChar(','), ""), 0);
    // "5," also stands at position 4, and the first place counts.
    EXPECT_EQ(Pos(QString("5,"), "25,5,"), 2);
    EXPECT_EQ(Pos(QString::fromUtf8("верно"), QString::fromUtf8("Неверно !")), 3);
    EXPECT_EQ(Pos(QString::fromUtf8("Верно"), QString::fromUtf8("Неверно !")), 0);
    EXPECT_EQ(Pos(QString("a"), "A"), 0);
    EXPECT_EQ(Pos(QString("abc"), "ab"), 0);
    // An empty text is never found here, whereas QString::indexOf() answers index 0 for it. A Pos
    // made of indexOf() + 1 alone would give 1.
    EXPECT_EQ(Pos(QString(), "abc"), 0);
}

}  // namespace
