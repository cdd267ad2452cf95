// The two roundings of number_text.h, checked against an exact expansion.
#include "numbers/number_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "number_reference.h"
#include "random_share.h"

namespace {

constexpr int kScale = share::random_divisor(10);

std::string digits_of(const numbers::Digits &d) { return std::string(d.d, 16); }

// The reference's 16 digits and point for a value.
template <class T>
std::pair<std::string, int> reference(T v) {
    ref::Sixteen s = ref::sixteen(v);
    return {s.d, s.point};
}

TEST(SixteenDigits, KnownValues) {
    struct Case {
        double value;
        const char *digits;
        int point;
        bool negative;
    } cases[] = {
        {0.001953125, "1953125000000000", -2, false},  // the worked example
        {1.0, "1000000000000000", 1, false},
        {-123.456, "1234560000000000", 3, true},
        {0.1, "1000000000000000", 0, false},           // 0.1000000000000000055...
        {2.0 / 3, "6666666666666666", 0, false},       // 0.66666666666666662966...
        {1e23, "9999999999999999", 23, false},         // 99999999999999991611392
        {0x1.dcd65p+100, "2361183241434823", 31, false},  // 2^71 x 10^9: nine zeros below the digits kept
        {3.5762786865234375e-07, "3576278686523438", -6, false},  // a tie, odd: up
        {1.1920928955078125e-07, "1192092895507812", -6, false},  // a tie, even: down
        {9007199254740993.0, "9007199254740992", 16, false},     // 2^53, exact in 16 digits
        {18014398509481996.0, "1801439850948200", 17, false},    // carry through the 9s
        {DBL_MAX, "1797693134862316", 309, false},
        {DBL_MIN, "2225073858507201", -307, false},
        {5e-324, "4940656458412465", -323, false},    // the least subnormal
        {0.0, "0000000000000000", 1, false},
        {-0.0, "0000000000000000", 1, true},          // the sign bit is kept
    };
    for (const auto &c : cases) {
        numbers::Digits d = numbers::sixteen_digits(c.value);
        EXPECT_EQ(digits_of(d), c.digits) << c.value;
        EXPECT_EQ(d.point, c.point) << c.value;
        EXPECT_EQ(d.negative, c.negative) << c.value;
    }
}

// Uniform over the bit patterns of finite doubles, so every exponent and
// subnormals are covered.
TEST(SixteenDigits, MatchesExactReferenceOverAllDoubles) {
    std::mt19937_64 rng(20261222);
    const int count = 50000 / kScale;
    int checked = 0;
    while (checked < count) {
        std::uint64_t bits = rng();
        double v;
        std::memcpy(&v, &bits, sizeof v);
        if (!std::isfinite(v)) continue;
        ++checked;
        auto [digits, point] = reference(v);
        numbers::Digits d = numbers::sixteen_digits(v);
        ASSERT_EQ(digits_of(d), digits) << v;
        ASSERT_EQ(d.point, point) << v;
        ASSERT_EQ(d.negative, std::signbit(v)) << v;
    }
}

// Powers of ten and their neighbours: the decimal exponent changes there, and
// the common magnitudes take a different path from the rest.
TEST(SixteenDigits, MatchesExactReferenceAroundPowersOfTen) {
    for (int k = -330; k <= 310; ++k) {
        double p = std::pow(10.0, k);
        if (!std::isfinite(p)) continue;
        double around[] = {p, std::nextafter(p, 0.0), std::nextafter(p, HUGE_VAL),
                           std::nextafter(std::nextafter(p, 0.0), 0.0), p * 0.5, p * 5, p * 9.999999999999999};
        for (double v : around) {
            if (!std::isfinite(v) || v == 0) continue;
            auto [digits, point] = reference(v);
            numbers::Digits d = numbers::sixteen_digits(v);
            ASSERT_EQ(digits_of(d), digits) << v;
            ASSERT_EQ(d.point, point) << v;
        }
    }
}

// The first and last significands of every binade of the common magnitudes
// and just past them, where the decimal exponent is read from a table; the
// digits as one integer (sixteen_units) agree with the digit text.
TEST(SixteenDigits, MatchesExactReferenceAtBinadeEdges) {
    for (std::uint64_t biased = 975; biased <= 1085; ++biased)
        for (std::uint64_t fraction : {std::uint64_t{0}, std::uint64_t{1}, std::uint64_t{2},
                                       (std::uint64_t{1} << 52) - 2, (std::uint64_t{1} << 52) - 1}) {
            const double v = std::bit_cast<double>(biased << 52 | fraction);
            auto [digits, point] = reference(v);
            const numbers::Digits d = numbers::sixteen_digits(v);
            ASSERT_EQ(digits_of(d), digits) << v;
            ASSERT_EQ(d.point, point) << v;
            const numbers::SixteenUnits u = numbers::sixteen_units(-v);
            ASSERT_EQ(u.units, std::stoull(digits)) << v;
            ASSERT_EQ(u.point, point) << v;
            ASSERT_TRUE(u.negative) << v;
        }
}

// The decimal exponent read from the binade is floor(log10) of the exact
// value wherever it answers, and it declines near every power of ten: at each
// power and a few units in the last place either way, and at random values.
TEST(PlainDecimalExponent, IsTheExactExponentAwayFromPowersOfTen) {
    const auto exact_exponent = [](double v) {
        int e2 = 0;
        const double fraction = std::frexp(v, &e2);
        int point = 0;
        ref::exact_digits(static_cast<std::uint64_t>(std::ldexp(fraction, 53)), e2 - 53, point);
        return point - 1;
    };
    std::vector<double> values;
    for (int k = -12; k <= 16; ++k) {
        double p = std::pow(10.0, k), below = p, above = p;
        values.push_back(p);
        for (int i = 0; i < 3; ++i) values.push_back(below = std::nextafter(below, 0.0));
        for (int i = 0; i < 3; ++i) values.push_back(above = std::nextafter(above, HUGE_VAL));
        ASSERT_FALSE(numbers::plain_decimal_exponent(p, k)) << "10^" << k << " is a power of ten";
    }
    // The first and last doubles of each binade, whose neighbours' binades
    // may hold a power of ten.
    for (int e = -40; e <= 53; ++e) {
        values.push_back(std::ldexp(1.0, e));
        values.push_back(std::nextafter(std::ldexp(1.0, e + 1), 0.0));
    }
    std::mt19937_64 rng(1506);
    std::uniform_real_distribution<double> exponent(-13, 17);
    for (int i = 0; i < 200000 / kScale; ++i) values.push_back(std::pow(10.0, exponent(rng)));
    int answered = 0;
    for (double v : values) {
        int e = 12345;
        if (!numbers::plain_decimal_exponent(v, e)) {
            ASSERT_EQ(e, 12345);
            continue;
        }
        ++answered;
        ASSERT_EQ(e, exact_exponent(v)) << std::hexfloat << v;
        ASSERT_GT(std::fabs(std::log10(v) - std::round(std::log10(v))), 1e-13) << std::hexfloat << v;
    }
    EXPECT_GT(answered, 180000 / kScale);  // all but the ends of the range and a hair around each power
}

// Exact ties of the first rounding are common among dyadic values with 17
// significant digits; both neighbours of each must go to the even one.
TEST(SixteenDigits, MatchesExactReferenceOnDyadicTies) {
    for (int k = 1; k < 20000 / kScale; k += 2)
        for (int e = -60; e < 20; ++e) {
            double v = std::ldexp(static_cast<double>(k), e);
            auto [digits, point] = reference(v);
            numbers::Digits d = numbers::sixteen_digits(v);
            ASSERT_EQ(digits_of(d), digits) << v;
            ASSERT_EQ(d.point, point) << v;
        }
}

// The digits as one integer agree with the digit text on both paths of the
// generation (the common magnitudes and the rest) and for zero.
TEST(SixteenDigits, UnitsAreTheDigitsAsOneInteger) {
    std::mt19937_64 rng(5);
    std::vector<double> values = {0.0, -0.0, 1e-12, 9.999999999999999e15, 1e16, 5e-324, DBL_MAX};
    for (int i = 0; i < 20000; ++i) {
        values.push_back(std::bit_cast<double>(rng()));
        values.push_back(std::ldexp(static_cast<double>(rng() >> 11), static_cast<int>(rng() % 100) - 80));
    }
    for (double v : values) {
        if (!std::isfinite(v)) continue;
        std::uint64_t units = 1;
        const numbers::Digits d = numbers::sixteen_digits(v, units);
        const numbers::Digits plain = numbers::sixteen_digits(v);
        ASSERT_EQ(digits_of(d), digits_of(plain)) << v;
        ASSERT_EQ(d.point, plain.point) << v;
        ASSERT_EQ(units, std::stoull(digits_of(d))) << v;
    }
}

TEST(SixteenDigitsLong, KnownValues) {
    struct Case {
        long double value;
        const char *digits;
        int point;
    } cases[] = {
        {0.001953125L, "1953125000000000", -2},
        {0.1L, "1000000000000000", 0},
        {1.0L / 3, "3333333333333333", 0},
#if LDBL_MANT_DIG > 53
        {2.0L / 3, "6666666666666667", 0},  // 0.6666666666666666666847...: 17th digit 6
#else
        {2.0L / 3, "6666666666666666", 0},  // long double is double: 0.66666666666666662966...
#endif
#if LDBL_MAX_EXP == 16384  // the 80-bit and the 128-bit formats
        {1e4000L, "1000000000000000", 4001},
        {LDBL_MAX, "1189731495357232", 4933},
        {LDBL_MIN, "3362103143112094", -4931},
#endif
#if LDBL_MANT_DIG == 64
        {LDBL_TRUE_MIN, "3645199531882475", -4950},  // 2^-16445, the least subnormal
#elif LDBL_MANT_DIG == 113
        {LDBL_TRUE_MIN, "6475175119438025", -4965},  // 2^-16494, the least subnormal
#elif LDBL_MANT_DIG == 53  // long double is double
        {LDBL_MAX, "1797693134862316", 309},
        {LDBL_TRUE_MIN, "4940656458412465", -323},
#endif
        {18446744073709551615.0L, "1844674407370955", 20},  // 2^64 - 1: 17th digit 1
        {0.0L, "0000000000000000", 1},
    };
    for (const auto &c : cases) {
        numbers::Digits d = numbers::sixteen_digits(c.value);
        EXPECT_EQ(digits_of(d), c.digits) << static_cast<double>(c.value);
        EXPECT_EQ(d.point, c.point) << static_cast<double>(c.value);
    }
    EXPECT_TRUE(numbers::sixteen_digits(-0.0L).negative);
    EXPECT_TRUE(numbers::sixteen_digits(-LDBL_MIN).negative);
}

// Ties and near-ties need exact arithmetic: a long double with 64 bits of
// significand lands exactly on 17-digit ties far more often than chance would
// suggest when built from short decimals times powers of two.
TEST(SixteenDigitsLong, MatchesExactReference) {
    std::mt19937_64 rng(42);
    auto check = [](long double v) {
        auto [digits, point] = reference(v);
        numbers::Digits d = numbers::sixteen_digits(v);
        ASSERT_EQ(digits_of(d), digits) << static_cast<double>(v);
        ASSERT_EQ(d.point, point) << static_cast<double>(v);
    };
    // Every exponent range, subnormals included.
    using limits = std::numeric_limits<long double>;
    std::uniform_int_distribution<int> wide(limits::min_exponent - limits::digits, limits::max_exponent - 1);
    for (int i = 0; i < 300 / kScale; ++i) {
        long double v = std::ldexp(static_cast<long double>(rng() | (std::uint64_t{1} << 63)), wide(rng) - 63);
        check(v);
    }
    // Moderate magnitudes, many of them.
    std::uniform_int_distribution<int> narrow(-200, 200);
    for (int i = 0; i < 20000 / kScale; ++i) {
        long double v = std::ldexp(static_cast<long double>(rng() | (std::uint64_t{1} << 63)), narrow(rng) - 63);
        check(v);
    }
    // Significands past 64 bits, where long double has them (113 bits on
    // 64-bit Arm); elsewhere the sum rounds to the format's own.
    for (int i = 0; i < 20000 / kScale; ++i) {
        const long double top = static_cast<long double>(rng() | (std::uint64_t{1} << 63));
        check(std::ldexp(top + std::ldexp(static_cast<long double>(rng()), -64), narrow(rng) - 63));
    }
    // Exact ties at the 17th digit: k x 5 x 10^-17 scaled into [0.1, 1) read
    // exactly only when short; use dyadic values with 17 digits instead.
    for (int k = 1; k < 4000 / kScale; k += 2)
        for (int e = -60; e < -10; ++e) check(std::ldexp(static_cast<long double>(k), e));
}

TEST(RoundHalfAway, Counts) {
    struct Case {
        const char *digits;
        int point;
        int count;
        const char *rounded;
        int rounded_point;
        bool nonzero;
    } cases[] = {
        {"1953125000000000", -2, 6, "1953130000000000", -2, true},   // 5 at the cut: away
        {"1953124999999999", -2, 6, "1953120000000000", -2, true},   // below it: down
        {"9999999999500000", 1, 10, "1000000000000000", 2, true},    // carry out of the first digit
        {"9999999999400000", 1, 10, "9999999999000000", 1, true},
        {"1234567890123456", 3, 16, "1234567890123456", 3, true},    // all 16 kept
        {"1234567890123456", 3, 40, "1234567890123456", 3, true},
        {"5000000000000000", 0, 0, "1000000000000000", 1, true},     // count 0: one unit above
        {"4999999999999999", 0, 0, "0000000000000000", 0, false},    // count 0: zero
        {"9000000000000000", -3, -1, "0000000000000000", -3, false}, // negative count: zero
        {"0000000000000000", 1, 3, "0000000000000000", 1, false},    // zero stays zero
        {"1500000000000000", 2, 1, "2000000000000000", 2, true},
        {"2500000000000000", 2, 1, "3000000000000000", 2, true},     // not to even
    };
    for (const auto &c : cases) {
        numbers::Digits d{};
        std::memcpy(d.d, c.digits, 16);
        d.point = c.point;
        bool nonzero = numbers::round_half_away(d, c.count);
        EXPECT_EQ(digits_of(d), c.rounded) << c.digits << " to " << c.count;
        EXPECT_EQ(d.point, c.rounded_point) << c.digits << " to " << c.count;
        EXPECT_EQ(nonzero, c.nonzero) << c.digits << " to " << c.count;
    }
}

}  // namespace
