#include "valio/engineering.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <type_traits>

#include "floating/fp_environment.h"
#include "numbers/nearest_binary.h"
#include "valio/valio.h"

#include "floating_types.h"
#include "random_share.h"

namespace {

using valio::engineering;
using valio::text_capacity;

struct Result {
    std::string text;
    std::size_t number_length;
};

Result of_double(double x, const char *suffix = "") {
    char text[text_capacity];
    std::size_t n = engineering(&x, VT_DOUBLE, suffix, text);
    return {text, n};
}

Result of_float(float x, const char *suffix = "") {
    char text[text_capacity];
    std::size_t n = engineering(&x, VT_FLOAT, suffix, text);
    return {text, n};
}

double double_of_bits(std::uint64_t bits) {
    double x;
    std::memcpy(&x, &bits, sizeof x);
    return x;
}

float float_of_bits(std::uint32_t bits) {
    float x;
    std::memcpy(&x, &bits, sizeof x);
    return x;
}

// Values on the edges of the steps: the mantissa rounding to single, the
// logarithm rounding up to the next power of ten, the smallest magnitudes.
TEST(Engineering, PlacesTheEdgesOfTheSteps) {
    struct Row {
        double x;
        const char *text;
        const char *why;
    };
    const Row rows[] = {
        {std::nextafter(1000.0, 0.0), "1000 E0", "log10 rounds to 3; m ends just below 1000"},
        {1e24, "1000 E21", "the double nearest 1e24 lies below it"},
        {std::nextafter(1.0, 0.0), "1000 E-3", ""},
        {1.0, "1 E0", ""},
        {DBL_MAX, "179.769313486 E306", ""},
        {1e-300, "1 E-300", ""},
        {DBL_MIN, "22.250738585 E-309", "10^308 is still a double"},
        // The scale 10^308 as a double; the long double 10^308 would give
        // "81.663920916 E-309" here.
        {0x1.d5c80628ecfe8p-1021, "81.663920917 E-309", "the last double scale"},
        {0x1p-1024, "5.562684646 E-309", "10^309, the first long double scale"},
        {std::nextafter(DBL_MIN, 0.0), "22.250738585 E-309", "the largest subnormal"},
        {1e-310, "100 E-312", "10^310 is not a double"},
        // The scale 10^210 is the double above it, as x86-64's pow gives it;
        // the nearest double, below it, would give "1000 E-213".
        {0x1.50a6110d6a9b7p-698, "1 E-210", "a unit below the double nearest 1e-210"},
        {4.9406564584124654e-324, "4.940656458 E-324", "the smallest subnormal"},
        {-4.9406564584124654e-324, "-4.940656458 E-324", ""},
    };
    for (const Row &r : rows) EXPECT_EQ(of_double(r.x).text, r.text) << r.x << " " << r.why;

    struct FloatRow {
        float x;
        const char *text;
    };
    const FloatRow float_rows[] = {
        {65536.0f, "65.535995 E3"},     // 6.5536 and then 65.536 round to single
        {12345.678f, "12.345677 E3"},   // stored as 12345.677734375
        {1e12f, "1000 E9"},             // 999999995904: m rounds up to 10 at step 4
        {std::nextafter(1e12f, 0.0f), "999.99994 E9"},
        {FLT_MAX, "340.28235 E36"},
        {FLT_MIN, "11.754943 E-39"},
        {1.4e-45f, "1.4012985 E-45"},  // the smallest float subnormal
        {-0.1f, "-100 E-3"},
    };
    for (const FloatRow &r : float_rows)
        EXPECT_EQ(of_float(r.x).text, r.text) << r.x;
}

// Values the steps cannot place get fixed texts, whatever their bits: NaNs
// with either sign, quiet or signalling, and zeros of either sign.
TEST(Engineering, ValuesWithoutAPlace) {
    struct Row {
        std::uint64_t bits;
        const char *text;
    };
    const Row rows[] = {
        {0x0000000000000000, "0 E0"},
        {0x8000000000000000, "0 E0"},  // -0.0: zero prints without a sign
        {0x7ff0000000000000, "inf"},
        {0xfff0000000000000, "-inf"},
        {0x7ff8000000000000, "nan"},
        {0xfff8000000000000, "nan"},
        {0x7ff0000000000001, "nan"},  // signalling
        {0xffffffffffffffff, "nan"},
    };
    for (const Row &r : rows) {
        Result got = of_double(double_of_bits(r.bits), " m");
        EXPECT_EQ(got.text, std::string(r.text) + " m") << std::hex << r.bits;
        EXPECT_EQ(got.number_length, std::strlen(r.text)) << std::hex << r.bits;
    }

    struct FloatRow {
        std::uint32_t bits;
        const char *text;
    };
    const FloatRow float_rows[] = {
        {0x00000000, "0 E0"}, {0x80000000, "0 E0"}, {0x7f800000, "inf"},
        {0xff800000, "-inf"}, {0x7fc00000, "nan"},  {0x7f800001, "nan"},
    };
    for (const FloatRow &r : float_rows)
        EXPECT_EQ(of_float(float_of_bits(r.bits)).text, r.text) << std::hex << r.bits;
}

TEST(Engineering, OtherCodesLeaveTheTextAlone) {
    char text[text_capacity] = "12";
    std::int32_t value = 12;
    EXPECT_EQ(engineering(&value, VT_LONG, "", text), 0u);
    EXPECT_STREQ(text, "12");
}

// The suffix is text: "%%" reads "%", as it does in a format, and no other
// "%" is ever taken for a conversion.
TEST(Engineering, SuffixIsLiteralText) {
    struct Row {
        const char *suffix;
        const char *text;
    };
    const Row rows[] = {
        {"", "12.345678 E3"},
        {" mm", "12.345678 E3 mm"},
        {"\n", "12.345678 E3\n"},
        {" 5%% off", "12.345678 E3 5% off"},
        {" %d %s %n %", "12.345678 E3 %d %s %n %"},
        {"%%%", "12.345678 E3%%"},
    };
    for (const Row &r : rows) {
        Result got = of_double(12345.678, r.suffix);
        EXPECT_EQ(got.text, r.text) << r.suffix;
        EXPECT_EQ(got.number_length, 12u) << r.suffix;
    }
}

// The number always fits the text buffer; a suffix is kept whole when the text
// buffer holds it, however long a format it would have needed, and otherwise
// cut at the capacity.  Neither buffer is written past its end.
TEST(Engineering, SuffixAndCapacities) {
    constexpr std::size_t guard = 16;
    const char *suffix = " kilometres per hour, give or take";  // 34 characters
    const double x = -1.602176634e-19;
    const std::string number = "-160.2176634 E-21";

    struct Row {
        std::size_t text_cap;
        std::string text;
    };
    const Row rows[] = {
        {text_capacity, (number + suffix).substr(0, text_capacity - 1)},
        {64, number + suffix},
        {number.size() + 1, number},
        {number.size() + 2, number + " "},
    };
    for (const Row &r : rows) {
        char text[64 + guard];
        std::memset(text, '#', sizeof text);
        std::size_t n = engineering(&x, VT_DOUBLE, suffix, text, r.text_cap);
        EXPECT_EQ(text, r.text) << r.text_cap;
        EXPECT_EQ(n, number.size());
        for (std::size_t i = r.text_cap; i < sizeof text; ++i)
            ASSERT_EQ(text[i], '#') << "text written at " << i << ", capacity " << r.text_cap;
    }
}

// A capacity too small for the number cuts the number too, terminated; a
// capacity of 0 leaves the text alone.  The suffix never gets in, and nothing
// is written at or past text_cap.
TEST(Engineering, SmallCapacitiesCutTheNumber) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    struct Row {
        double value;
        std::size_t text_cap;
        const char *text;  // "#" for untouched
    };
    const Row rows[] = {
        {-1.602176634e-19, 17, "-160.2176634 E-2"},  // one short of "-160.2176634 E-21"
        {-1.602176634e-19, 1, ""},
        {-inf, 4, "-in"},
        {inf, 1, ""},
        {std::nan(""), 2, "n"},
        {12345.678, 0, "#"},
    };
    for (const Row &r : rows) {
        char text[32];
        std::memset(text, '#', sizeof text);
        text[sizeof text - 1] = '\0';
        std::size_t whole = 99;
        const std::size_t n = engineering(&r.value, VT_DOUBLE, " m", text, r.text_cap, nullptr,
                                          r.text_cap == 0 ? nullptr : &whole);
        const std::string kept(text, std::strlen(r.text));
        EXPECT_EQ(kept, r.text) << r.value << " in " << r.text_cap;
        EXPECT_EQ(n, r.text_cap == 0 ? 0 : std::strlen(r.text)) << r.value << " in " << r.text_cap;
        if (r.text_cap > 0) {
            EXPECT_EQ(whole, std::strlen(r.text)) << "the suffix does not fit";
            EXPECT_EQ(text[r.text_cap - 1], '\0') << r.value << " in " << r.text_cap;
        }
        for (std::size_t i = r.text_cap; i + 1 < sizeof text; ++i)
            ASSERT_EQ(text[i], '#') << "text written at " << i << ", capacity " << r.text_cap;
    }
}

// --- Over many values ------------------------------------------------------

constexpr int random_values = share::random_count(1'000'000, 50);

struct Tally {
    long values = 0, finite = 0, subnormal = 0, zeros = 0, specials = 0, thousands = 0;
    double worst_ulps = 0;  // read-back error beyond what the text may miss by, in units of m's last place
};

// Checks one engineering text against the value it was made from: a mantissa
// of 1 to below 1000 (or exactly "1000", printed without decimals), an
// exponent that is a multiple of three, and a text that reads back to the
// value within what the mantissa's width and its printed decimals allow.
template <class T>
void check(T x, Tally &tally) {
    constexpr bool single = std::is_same_v<T, float>;
    char text[text_capacity];
    // The program stops on these three; the stage must raise none of them,
    // whatever the value, NaNs and infinities included.
    floating::fp_clear(FE_ALL_EXCEPT);
    std::size_t n = engineering(&x, single ? VT_FLOAT : VT_DOUBLE, "", text);
    ASSERT_EQ(floating::fp_raised(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW), 0)
        << "a floating-point stop for " << x;
    ++tally.values;
    ASSERT_EQ(std::strlen(text), n) << text;
    ASSERT_LE(n, 21u) << text;

    if (std::isnan(x)) {
        ASSERT_STREQ(text, "nan");
        ++tally.specials;
        return;
    }
    if (std::isinf(x)) {
        ASSERT_STREQ(text, x < 0 ? "-inf" : "inf");
        ++tally.specials;
        return;
    }
    if (x == 0) {
        ASSERT_STREQ(text, "0 E0");
        ++tally.zeros;
        return;
    }
    ++tally.finite;
    if (std::fpclassify(x) == FP_SUBNORMAL) ++tally.subnormal;

    const char *blank = std::strstr(text, " E");
    ASSERT_NE(blank, nullptr) << text;
    const std::string mantissa(static_cast<const char *>(text), blank);
    char *end;
    const long e = std::strtol(blank + 2, &end, 10);
    ASSERT_EQ(*end, '\0') << text;
    ASSERT_EQ(e % 3, 0) << text;
    ASSERT_EQ(mantissa[0] == '-', std::signbit(x)) << text;

    const double d = std::fabs(std::strtod(mantissa.c_str(), nullptr));
    const bool thousand = mantissa == "1000" || mantissa == "-1000";
    ASSERT_GE(d, 1.0) << text << " for " << x;
    ASSERT_TRUE(d < 1000 || thousand) << text << " for " << x;
    if (thousand) ++tally.thousands;

    // The mantissa the value calls for, to long double precision; 10^-e in
    // two factors, as it overflows where long double is double (or a pair).
    const long double wanted = std::fabs(static_cast<long double>(x)) *
                               std::pow(10.0L, static_cast<long double>(-e / 2)) *
                               std::pow(10.0L, static_cast<long double>(-e - -e / 2));
    const double ulp = std::nextafter(static_cast<T>(d), std::numeric_limits<T>::infinity()) -
                       static_cast<T>(d);
    const double error = static_cast<double>(std::fabs(static_cast<long double>(d) - wanted));
    // Up to four roundings of m to its width (the product, three times ten),
    // and the error allowed to the printed text: 1e-9 for a double, the
    // rounding back to the float for a float.
    const double allowed = single ? 4 * ulp : 1e-9 + 4 * ulp;
    ASSERT_LE(error, allowed) << text << " for " << x;
    const double beyond = (error - (single ? 0 : 1e-9)) / ulp;
    if (beyond > tally.worst_ulps) tally.worst_ulps = beyond;
}

void report(const char *what, const char *error_unit, const Tally &t) {
    std::printf("%s: %ld values (%ld finite, %ld subnormal, %ld zeros, %ld inf/nan), "
                "%ld printed as 1000, worst read-back error %.2f %s\n",
                what, t.values, t.finite, t.subnormal, t.zeros, t.specials, t.thousands,
                t.worst_ulps, error_unit);
}

// What the property takes for each type: a generator of its bit patterns,
// the decimal exponents of its range, and the values at its ends.
template <class T>
struct Property;

template <>
struct Property<double> {
    using Bits = std::mt19937_64;
    static double of(Bits &bits) { return double_of_bits(bits()); }
    static double power_of_ten(const char *text) { return std::strtod(text, nullptr); }
    static constexpr int least_power = -324, greatest_power = 308;
    static constexpr double ends[] = {0.0, -0.0, DBL_MIN, DBL_MAX, DBL_TRUE_MIN, 0x0.fffffffffffffp-1022};
    static constexpr const char *name = "doubles", *error_unit = "ulp of m beyond 1e-9";
};

template <>
struct Property<float> {
    using Bits = std::mt19937;
    static float of(Bits &bits) { return float_of_bits(static_cast<std::uint32_t>(bits())); }
    static float power_of_ten(const char *text) { return std::strtof(text, nullptr); }
    static constexpr int least_power = -45, greatest_power = 38;
    static constexpr float ends[] = {0.0f, -0.0f, FLT_MIN, FLT_MAX, FLT_TRUE_MIN};
    static constexpr const char *name = "floats", *error_unit = "ulp of m";
};

template <class T>
class EngineeringProperty : public testing::Test {};
TYPED_TEST_SUITE(EngineeringProperty, testtypes::Floating);

// Every bit pattern is equally likely, so every exponent is too: subnormals,
// zeros, infinities and NaNs all turn up.  Added to them, each power of ten
// of the range with its two neighbours, where the logarithm rounds.
TYPED_TEST(EngineeringProperty, HoldsForEveryKindOfValue) {
    using P = Property<TypeParam>;
    constexpr TypeParam up = std::numeric_limits<TypeParam>::infinity();
    Tally tally;
    typename P::Bits bits(20261222);
    for (int i = 0; i < random_values && !this->HasFatalFailure(); ++i)
        check(P::of(bits), tally);
    for (int k = P::least_power; k <= P::greatest_power && !this->HasFatalFailure(); ++k) {
        char power[16];
        std::snprintf(power, sizeof power, "1e%d", k);
        const TypeParam p = P::power_of_ten(power);
        for (TypeParam x : {std::nextafter(p, TypeParam{0}), p, std::nextafter(p, up)})
            for (TypeParam signed_x : {x, -x}) check(signed_x, tally);
    }
    for (TypeParam x : P::ends) check(x, tally);
    report(P::name, P::error_unit, tally);
}

}  // namespace

namespace {

// The engineering stage scales by 10^-e without calling pow: by the double
// nearest 10^k, worked out in integers, and one unit higher for the two k
// where the C library's pow rounds up.  The mantissas, and so the texts, are
// those of pow(10.0, k) for every k the stage uses: values from 1e-23 to
// 1e-22 and from 1e-210 to 1e-209 are scaled by those two.  The pow meant is
// x86-64 glibc's on a processor with fused multiply-add; without it glibc
// gives another 10^126, and other C libraries differ in many more.
#if defined(__x86_64__) && defined(__GLIBC__)
TEST(Engineering, ScaleIsTheCLibrarysPowerOfTen) {
    if (!__builtin_cpu_supports("fma")) GTEST_SKIP() << "glibc's pow without fused multiply-add";
    for (int k = -308; k <= 308; ++k) {
        const double nearest = numbers::nearest_double(1, k, false);
        const double scale = k == 23 || k == 210 ? std::nextafter(nearest, INFINITY) : nearest;
        EXPECT_EQ(scale, std::pow(10.0, static_cast<double>(k))) << "10^" << k;
    }
}
#endif

}  // namespace
