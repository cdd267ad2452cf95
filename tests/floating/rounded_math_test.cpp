#include "floating/rounded_math.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "random_share.h"

namespace {

using floating::rounded_asin;
using floating::rounded_cos;
using floating::rounded_log10;

// Each expected value is the correctly rounded one.  The rows marked
// "near a tie" lie within a few thousandths of a unit of the midpoint
// between two doubles; glibc's x86-64 functions round them the other way.
TEST(RoundedMath, TableOfArguments) {
    struct Row {
        const char *why;
        double (*f)(double);
        double x, result;
    } rows[] = {
        {"asin 1 is pi/2", rounded_asin, 1, 0x1.921fb54442d18p+0},
        {"asin -1", rounded_asin, -1, -0x1.921fb54442d18p+0},
        {"asin just below 1", rounded_asin, 0x1.fffffffffffffp-1, 0x1.921fb50442d18p+0},
        {"asin 1/2 is pi/6", rounded_asin, 0.5, 0x1.0c152382d7366p-1},
        {"asin just above 1/2", rounded_asin, 0x1.0000000000001p-1, 0x1.0c152382d7367p-1},
        {"asin of a small value is the value", rounded_asin, 0x1p-26, 0x1p-26},
        {"asin of a denormal", rounded_asin, -DBL_TRUE_MIN, -DBL_TRUE_MIN},
        {"asin near a tie", rounded_asin, -0x1.492b37fb9201cp-3, -0x1.4a9a512dfcde5p-3},
        {"asin near a tie, below 1/2", rounded_asin, 0x1.ddea148bbbe4p-4, 0x1.df016502ecbfbp-4},
        {"asin near a tie, above 1/2", rounded_asin, 0x1.663b22f013c88p-1, 0x1.8cc45555b46e7p-1},
        {"asin near a tie, above 1/2 up", rounded_asin, 0x1.800c2e51b120dp-1, 0x1.b2479c312278dp-1},
        // Within a few millionths of a unit of a tie: they need every bit
        // of the double-double evaluation.
        {"asin within 2e-8 units of a tie", rounded_asin, 0x1.14442b2a232cfp-16, 0x1.14442b2a58cc8p-16},
        {"asin within 5e-7 units of a tie", rounded_asin, 0x1.55aecbc4b664p-5, 0x1.55c82d72deca2p-5},
        {"asin within 6e-7 units of a tie", rounded_asin, -0x1.fcd659fc90282p-11, -0x1.fcd65f38c0603p-11},
        {"cos within 2e-6 units of a tie", rounded_cos, 0x1.00913dc597033p-5, 0x1.ffbfb8a4df18cp-1},
        {"cos within 2e-8 units of a tie, near pi/4", rounded_cos, 0x1.91ef3366c7cadp-1, 0x1.6a2c3189a87f6p-1},
        {"cos within 2e-6 units of a tie, above 0.79", rounded_cos, -0x1.73d7799616b19p+0, 0x1.e362abf3b4a83p-4},
        {"cos within 3e-6 units of a tie, below 0.79", rounded_cos, -0x1.bd751a08fa219p-3, 0x1.f3efb30fb4af7p-1},
        {"cos 0", rounded_cos, 0, 1},
        {"cos of a small value is 1", rounded_cos, -0x1p-27, 1},
        {"cos of the double nearest pi/2", rounded_cos, 0x1.921fb54442d18p+0, 0x1.1a62633145c07p-54},
        {"cos just beyond pi/2 is negative", rounded_cos, 0x1.921fb54442d19p+0, -0x1.72cece675d1fdp-53},
        {"cos where the two methods meet", rounded_cos, 0.79, 0x1.685e69c8569afp-1},
        {"cos near a tie", rounded_cos, -0x1.907aac2e37e82p-2, 0x1.d95724bd5f159p-1},
        {"cos near a tie, above 0.79", rounded_cos, 0x1.3177a44477f97p+0, 0x1.798160b299187p-2},
        {"cos near a tie, small", rounded_cos, 0x1.5b6978ca35c25p-5, 0x1.ff8a26bf68b89p-1},
        {"log10 1", rounded_log10, 1, 0},
        {"log10 of a power of ten", rounded_log10, 1e22, 22},
        {"log10 just below 10", rounded_log10, 0x1.3ffffffffffffp+3, 0x1.fffffffffffffp-1},
        {"log10 of the largest double", rounded_log10, DBL_MAX, 0x1.34413509f79ffp+8},
        {"log10 of the smallest denormal", rounded_log10, DBL_TRUE_MIN, -0x1.434e6420f4374p+8},
        {"log10 just above 1/sqrt 2", rounded_log10, 0x1.6a09e667f3bcdp-1, -0x1.34413509f79fep-3},
        {"log10 just below 1/sqrt 2", rounded_log10, 0x1.6a09e667f3bccp-1, -0x1.34413509f7ap-3},
        // Within units of a power of ten, where glibc's log10 rounds to the
        // integer or away from it the other way.
        {"log10 five units below 1000", rounded_log10, 0x1.f3ffffffffffbp+9, 0x1.7ffffffffffffp+1},
        {"log10 near 10^-6", rounded_log10, 0x1.0c6f7a0b5ed88p-20, -0x1.8000000000001p+2},
        {"log10 near 10^12", rounded_log10, 0x1.d1a94a1ffffefp+39, 0x1.7ffffffffffffp+3},
        {"log10 near 10^14", rounded_log10, 0x1.6bcc41e8ffff3p+46, 0x1.cp+3},
    };
    for (const Row &r : rows) {
        volatile double x = r.x;  // not folded by the compiler
        double got = r.f(x);
        EXPECT_EQ(got, r.result) << r.why << ": " << std::hexfloat << got;
        EXPECT_EQ(std::signbit(got), std::signbit(r.result)) << r.why;
    }
    EXPECT_TRUE(std::signbit(rounded_asin(-0.0)));
}

// Outside their domains, and for NaNs, the functions give the C library's
// result: NaN beyond the arcsine's [-1, 1], the C library's cosine beyond 2,
// and the logarithm's poles and infinities.
TEST(RoundedMath, OutsideTheDomainsTheCLibrarysResult) {
    using F = double (*)(double);
    const F c_asin = [](double v) { return std::asin(v); };
    const F c_cos = [](double v) { return std::cos(v); };
    const F c_log10 = [](double v) { return std::log10(v); };
    struct Row {
        F f, c;
        double x;
    } rows[] = {
        {rounded_asin, c_asin, 0x1.0000000000001p+0}, {rounded_asin, c_asin, -HUGE_VAL},
        {rounded_asin, c_asin, NAN},                   {rounded_cos, c_cos, 0x1.0000000000001p+1},
        {rounded_cos, c_cos, -3},                      {rounded_cos, c_cos, 1e300},
        {rounded_cos, c_cos, HUGE_VAL},                {rounded_cos, c_cos, -NAN},
        {rounded_log10, c_log10, 0.0},                 {rounded_log10, c_log10, -0.0},
        {rounded_log10, c_log10, -DBL_TRUE_MIN},       {rounded_log10, c_log10, HUGE_VAL},
        {rounded_log10, c_log10, -HUGE_VAL},           {rounded_log10, c_log10, NAN},
    };
    for (const Row &r : rows) {
        volatile double x = r.x;
        const double got = r.f(x), want = r.c(x);
        EXPECT_TRUE(got == want || (std::isnan(got) && std::isnan(want))) << std::hexfloat << x << ": " << got;
        EXPECT_EQ(std::signbit(got), std::signbit(want)) << std::hexfloat << x;
    }
}

// The arguments the hard-case search (tools/hard_cases.sh) found nearest a
// midpoint between two doubles in each region it covers, with the distance
// of the true value from it in units of the last place (mpmath at 200
// digits): those within about 2^-27 of a unit are beyond what the double-double
// estimate can settle.  The arcsine is odd and the cosine even, so each row
// holds for -x too.
TEST(RoundedMath, HardestArgumentsOfTheSearch) {
    struct Row {
        double (*f)(double);
        double x, result;
    } rows[] = {
        // asin x = x + x^3/6 + ...: where the sum crosses a midpoint x + (n + 1/2) units, 2^-26 <=
        // x < 2^-15.
        {rounded_asin, 0x1.7137449123ef6p-26, 0x1.7137449123ef7p-26},  // 2^-55.5
        {rounded_asin, 0x1.522bffce02485p-19, 0x1.522bffce03d1bp-19},  // 2^-55.1
        {rounded_asin, 0x1.51c4b960778f5p-23, 0x1.51c4b9607790dp-23},  // 2^-55.0
        {rounded_asin, 0x1.ab4d373bb9c21p-19, 0x1.ab4d373bbcdbcp-19},  // 2^-53.9
        {rounded_asin, 0x1.860db11c8df3bp-16, 0x1.860db11d24debp-16},  // 2^-53.8
        {rounded_asin, 0x1.a0b1709cc13cbp-24, 0x1.a0b1709cc13d6p-24},  // 2^-53.6
        {rounded_asin, 0x1.9a15c667f5cb6p-17, 0x1.9a15c66821a40p-17},  // 2^-53.6
        {rounded_asin, 0x1.4f747439b3489p-25, 0x1.4f747439b348ap-25},  // 2^-53.4
        // cos x = 1 - x^2/2 + ...: where it crosses a midpoint 1 - (n + 1/2) 2^-53, 2^-27 <= x <
        // 2^-14.5.
        {rounded_cos, 0x1.37b1311fb4936p-22, 0x1.ffffffffffe85p-1},  // 2^-54.6
        {rounded_cos, 0x1.5e5c1cd6c4e6fp-22, 0x1.ffffffffffe21p-1},  // 2^-54.2
        {rounded_cos, 0x1.26851b567579fp-19, 0x1.fffffffffab4bp-1},  // 2^-54.0
        {rounded_cos, 0x1.6a09e667f3bcdp-27, 0x1.fffffffffffffp-1},  // 2^-53.8
        {rounded_cos, 0x1.6a09e667f3bccp-27, 0x1.0000000000000p+0},  // 2^-53.3
        {rounded_cos, 0x1.7ac17fe99c6d1p-21, 0x1.ffffffffff73fp-1},  // 2^-53.3
        {rounded_cos, 0x1.fe37aca5d1efcp-17, 0x1.ffffffff01c78p-1},  // 2^-53.0
        {rounded_cos, 0x1.012b5104d296ep-20, 0x1.fffffffffefdbp-1},  // 2^-52.9
        // asin near 1: the 2^24 doubles below 1.
        {rounded_asin, 0x1.fffffffab123fp-1, 0x1.921d677696893p+0},  // 2^-28.0
        {rounded_asin, 0x1.fffffff7056a9p-1, 0x1.921cb62b7d9f9p+0},  // 2^-24.5
        // cos within 2^24 doubles of pi/2, where the result is pi/2 - x and its rounding the bits
        // of pi.
        {rounded_cos, 0x1.921fb54442919p+0, 0x1.ffa34c4c6628cp-43},  // 2^-8.2
        // cos(pi/2 - r) = r - r^3/6 + ...: where it crosses a midpoint, 2^-28 <= r < 2^-16.
        {rounded_cos, 0x1.921f97760c4b2p+0, 0x1.dce368664584dp-20},  // 2^-40.6
        {rounded_cos, 0x1.92209a8bcce70p+0, -0x1.ca8f142ab9deep-17},  // 2^-37.8
        // log10 within 2^15 doubles of each power of ten from 10^-323 to 10^308.
        {rounded_log10, 0x1.15d847ad01026p+548, 0x1.4a0000000000cp+7},  // 2^-26.5
        {rounded_log10, 0x1.1297872da152fp-515, -0x1.35fffffffffc4p+7},  // 2^-23.4
        {rounded_log10, 0x1.c3d79c9b8d896p-725, -0x1.b400000000012p+7},  // 2^-23.2
        {rounded_log10, 0x1.0624dd2f1563cp-10, -0x1.80000000011c2p+1},  // 2^-23.0
        // log10 within 2^28 doubles of 1 on each side, where the result is small; the first two
        // lie nearer a midpoint than the estimate's error bound, and the fixed point decides them.
        {rounded_log10, 0x1.ffffffe32e6f5p-1, -0x1.908125ba18a87p-30},  // 2^-28.7
        {rounded_log10, 0x1.ffffffe2b8bacp-1, -0x1.96e4f2b54ae83p-30},  // 2^-27.5
        {rounded_log10, 0x1.fffffff0d2544p-1, -0x1.a5e1a0aa1391fp-31},  // 2^-26.5
        {rounded_log10, 0x1.00000003e6796p+0, 0x1.b1a1bdb4757c1p-32},  // 2^-24.2
    };
    for (const Row &r : rows) {
        volatile double x = r.x;
        EXPECT_EQ(r.f(x), r.result) << std::hexfloat << x;
        if (r.f == rounded_log10) continue;
        x = -r.x;
        EXPECT_EQ(r.f(x), r.f == rounded_asin ? -r.result : r.result) << std::hexfloat << x;
    }
}

// glibc's long double functions carry more bits than a double and are
// accurate to about a unit of their own; mingw-w64's are not, and elsewhere
// long double may be double itself.
#if LDBL_MANT_DIG >= 64 && defined(__GLIBC__)
// The nearest double to the long double reference, unless the reference is
// too close to a midpoint between two doubles for its own few units of
// error to tell which side the true value is on.
bool nearest_double(long double reference, double &nearest) {
    nearest = static_cast<double>(reference);
    long double unit = std::nextafter(std::fabs(nearest), INFINITY) - std::fabs(nearest);
    long double offset = std::fabs(reference - nearest) / unit;  // at most 1/2
    return offset < 0.499L;
}

std::uint64_t state = 0x853C49E6748FEA9BULL;
double uniform() {  // in [0, 1)
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<double>(state >> 11) * 0x1p-53;
}

// Arguments spread over the domains the iteration uses: uniform, and
// logarithmically towards 0, and (for the arcsine) towards 1.
double argument(int i, double top) {
    double u = uniform();
    switch (i % 3) {
    case 0: return top * u;
    case 1: return top * std::ldexp(1 + u, -static_cast<int>(uniform() * 40) - 1);
    default: return top - std::ldexp(u, -static_cast<int>(uniform() * 50));
    }
}

// Against the C library's long double functions, which carry more bits
// than a double: every argument whose result is not within a thousandth of
// a unit of a tie must round to the reference's nearest double.
TEST(RoundedMath, RoundsAsTheLongDoubleReference) {
    constexpr int count = share::random_count(40000);
    int skipped = 0;
    for (int i = 0; i < count; ++i) {
        double x = argument(i, 1);
        if ((i & 4) != 0) x = -x;
        double want = 0;
        if (!nearest_double(std::asin(static_cast<long double>(x)), want)) ++skipped;
        else ASSERT_EQ(rounded_asin(x), want) << std::hexfloat << "asin " << x;

        double c = argument(i, 0x1.921fb54442d19p+0);
        if ((i & 4) != 0) c = -c;
        if (!nearest_double(std::cos(static_cast<long double>(c)), want)) ++skipped;
        else ASSERT_EQ(rounded_cos(c), want) << std::hexfloat << "cos " << c;
    }
    EXPECT_LT(skipped, count / 20);  // the reference decided nearly every case
}

// The logarithm over the whole range, and within units of the powers of ten
// where the libraries round differently.
TEST(RoundedMath, Log10RoundsAsTheLongDoubleReference) {
    constexpr int count = share::random_count(40000);
    int skipped = 0;
    for (int i = 0; i < count; ++i) {
        double x = 0;
        if ((i & 1) != 0) {
            x = std::ldexp(1 + uniform(), static_cast<int>(uniform() * 2098) - 1074);
        } else {
            x = std::pow(10.0, static_cast<int>(uniform() * 630) - 323);
            for (int steps = static_cast<int>(uniform() * 17) - 8; steps != 0; steps += steps < 0 ? 1 : -1)
                x = std::nextafter(x, steps < 0 ? 0 : INFINITY);
        }
        double want = 0;
        if (!nearest_double(std::log10(static_cast<long double>(x)), want)) ++skipped;
        else ASSERT_EQ(rounded_log10(x), want) << std::hexfloat << "log10 " << x;
    }
    EXPECT_LT(skipped, count / 20);
}
#endif

TEST(RoundedMath, OutsideTheDomainsTheLibraryAnswers) {
    EXPECT_TRUE(std::isnan(rounded_asin(1.5)));
    EXPECT_TRUE(std::isnan(rounded_asin(NAN)));
    volatile double three = 3.0;
    EXPECT_EQ(rounded_cos(three), std::cos(three));
}

}  // namespace
