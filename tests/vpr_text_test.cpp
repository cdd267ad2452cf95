// vpr's short route for a floating spec without "%" against its general
// route (the rebuilt format through format_arg): the same text, length and
// number span, byte for byte, whatever the value.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

#include "valio/valio.h"
#include "valio/vpr_text.h"

namespace {

using valio::value_text_capacity;

struct Text {
    int length;
    con::Field number;
    std::string bytes;  // the buffer up to its terminator
};

Text general(const void *value, const char *spec, std::size_t cap) {
    char text[value_text_capacity];
    char fmt[valio::format_capacity];
    con::Field number{};
    std::memset(text, 'x', sizeof text);
    const int n = valio::general_text(text, cap, fmt, value, spec, cf(spec), number);
    return {n, number, std::string(text)};
}

Text bare(const void *value, const char *spec, std::size_t cap) {
    char text[value_text_capacity];
    con::Field number{};
    std::memset(text, 'x', sizeof text);
    const int n = valio::bare_floating_text(text, cap, value, spec, cf(spec), number);
    return {n, number, n == valio::not_covered ? std::string() : std::string(text)};
}

// Values of every kind a caller passes: random bit patterns (subnormals,
// infinities and NaNs among them), short decimals as an operator types
// them, and those nudged by an ulp or two or placed on a rounding tie of a
// low decimal, where the two roundings of the digits decide.
std::vector<double> doubles(std::mt19937_64 &rng, int n) {
    std::vector<double> v = {0.0, -0.0, 0.5, 2.0, 0.1, 1e-9, 1e-10, 1.0 / 3, 100.0 / 3, 123.456,
                             0.001953125, 9.9999999995, 999.5, -2.5, 1e300, -1e-300,
                             std::numeric_limits<double>::max(), std::numeric_limits<double>::denorm_min(),
                             std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()};
    for (int i = 0; i < n; ++i) {
        v.push_back(std::bit_cast<double>(rng()));
        const double whole = static_cast<double>(rng() % 100000000);
        const double decimal = whole / std::pow(10.0, static_cast<double>(rng() % 12));
        v.push_back(rng() & 1 ? -decimal : decimal);
        v.push_back(std::nextafter(decimal, rng() & 1 ? 0.0 : 1e300));
        const double tie = (whole + 0.5) / std::pow(10.0, static_cast<double>(rng() % 10));
        v.push_back(std::nextafter(tie, rng() & 1 ? 0.0 : 1e300));
        v.push_back(tie);
    }
    return v;
}

std::vector<float> floats(std::mt19937_64 &rng, int n) {
    std::vector<float> v = {0.0f, -0.0f, 0.1f, 1.0f / 3, 1e-9f, 16777216.0f,
                            std::numeric_limits<float>::max(), std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()};
    for (int i = 0; i < n; ++i) {
        v.push_back(std::bit_cast<float>(static_cast<std::uint32_t>(rng())));
        const double decimal =
            static_cast<double>(rng() % 1000000) / std::pow(10.0, static_cast<double>(rng() % 8));
        v.push_back(static_cast<float>(rng() & 1 ? -decimal : decimal));
    }
    return v;
}

// Each floating letter, with prefixes that are dropped and suffixes that are
// kept: a line feed, a unit, and suffixes of the longest length that always
// fits the format buffer, of one more (which fits a count of 9 but not 10,
// so that the count decides the refusal), and of one more again (never).
const char *const double_specs[] = {
    "lf", "lF", "le", "lE", "lg", "lG", "8.3lf", "Lg", "-+ #0le",
    "lf\n", "le m", "lg kg/m2", "lf 123456789012", "lf 1234567890123", "le 12345678901234",
};
const char *const float_specs[] = {
    "f", "F", "e", "E", "g", "G", "8.3f", "hlg", "+e",
    "f\n", "e m", "g kg/m2", "f 1234567890123", "e 12345678901234", "g 123456789012345",
};

// Caps: the text buffer, the callers' 40, and one that cuts most texts.
constexpr std::size_t caps[] = {value_text_capacity, valio::text_capacity, 7};

template <class T>
void expect_same_texts(const std::vector<T> &values, const char *const (&specs)[15]) {
    for (const T &x : values) {
        for (const char *spec : specs) {
            for (std::size_t cap : caps) {
                const Text fast = bare(&x, spec, cap);
                const Text slow = general(&x, spec, cap);
                using Bits = std::conditional_t<sizeof(T) == 8, std::uint64_t, std::uint32_t>;
                auto where = [&] {
                    return "spec \"" + std::string(spec) + "\" cap " + std::to_string(cap) +
                           " bits " + std::to_string(std::bit_cast<Bits>(x));
                };
                if (!std::isfinite(x)) {
                    EXPECT_EQ(fast.length, valio::not_covered) << where();
                    continue;
                }
                ASSERT_EQ(fast.length, slow.length) << where();
                ASSERT_EQ(fast.bytes, slow.bytes) << where();
                ASSERT_EQ(fast.number.begin, slow.number.begin) << where();
                ASSERT_EQ(fast.number.length, slow.number.length) << where();
            }
        }
    }
}

TEST(VprText, ShortRouteMatchesTheRebuiltFormatForDoubles) {
    std::mt19937_64 rng(20261222);
    expect_same_texts(doubles(rng, 4000), double_specs);
}

TEST(VprText, ShortRouteMatchesTheRebuiltFormatForFloats) {
    std::mt19937_64 rng(3);
    expect_same_texts(floats(rng, 8000), float_specs);
}

// Both routes refuse a rebuilt format beyond the format buffer, and the
// short one only where the count makes it too long.
TEST(VprText, RefusalDependsOnTheCount) {
    const double third = 100.0 / 3, two = 2.0;  // counts 10 and 0 under "le"
    const char *spec = "le 1234567890123";        // "%.0le" and 14 more: 19
    EXPECT_EQ(bare(&third, spec, value_text_capacity).length, valio::refused);
    EXPECT_EQ(general(&third, spec, value_text_capacity).length, valio::refused);
    const Text fits = bare(&two, spec, value_text_capacity);
    EXPECT_EQ(fits.bytes, "2e+00 1234567890123");
    EXPECT_EQ(fits.number.length, 5u);
}

// The short route leaves every other spec to the general one.
TEST(VprText, ShortRouteTakesOnlyFiniteFloatingValuesOfSpecsWithoutPercent) {
    const double x = 1.5;
    const std::int16_t i = 7;
    char text[value_text_capacity];
    con::Field number{};
    EXPECT_EQ(valio::bare_floating_text(text, sizeof text, &x, "%lf", VT_DOUBLE, number),
              valio::not_covered);
    EXPECT_EQ(valio::bare_floating_text(text, sizeof text, &x, "%.3lf m", VT_DOUBLE, number),
              valio::not_covered);
    EXPECT_EQ(valio::bare_floating_text(text, sizeof text, &i, "d", VT_INT, number),
              valio::not_covered);
    EXPECT_EQ(valio::bare_floating_text(text, sizeof text, &x, "lf", VT_DOUBLE, number), 3);
    EXPECT_STREQ(text, "1.5");
}

}  // namespace
