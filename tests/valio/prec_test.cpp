#include <gtest/gtest.h>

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

#include "engines/format.h"
#include "numbers/number_text.h"
#include "floating_types.h"
#include "random_share.h"
#include "stdio_capture.h"
#include "valio/prec.h"
#include "valio/valio.h"

namespace {

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

struct DoubleCase {
    double value;
    const char *spec;
    int count;
};

TEST(Prec, Doubles) {
    const DoubleCase cases[] = {
        {2.0, "lf", 0},
        {0.1, "lf", 1},
        {1.0 / 3, "lf", 9},
        {123.456, "lf", 3},
        {1e-10, "lf", 0},
        {1e-9, "lf", 9},        // a difference equal to the tolerance misses
        {1e12, "lf", 0},
        {-2.5, "lf", 1},
        {100.0 / 3, "lf", 9},
        {0.0, "lf", 0},
        {-0.0, "lf", 0},
        {0.5, "lf", 1},         // 0 decimals rounds away from zero, to 1
        {1e300, "lf", 0},       // judged on its whole 301-digit text
        // 16 significant digits leave fewer than 9 decimals: every count misses.
        {123456789.123456789, "lf", 10},
        {123.456, "le", 5},
        {123.456, "lg", 6},
        {1.0 / 3, "le", 8},
        {0.1, "le", 0},
        {0.1, "lg", 0},
        {100.0 / 3, "le", 10},
        {100.0 / 3, "lg", 10},
        {0.1, "lF", 1},
        {123.456, "lE", 5},
        {123.456, "lG", 6},
        {0.25, "8.3lf", 2},     // only the letter of the spec counts
        {123.456, "Rate %lf", 5},  // the leftmost floating letter is the "e"
        {inf, "lf", 10},
        {-inf, "le", 10},
        {nan, "lg", 10},
    };
    for (const DoubleCase &c : cases) {
        int count = -1;
        const std::string out = testio::capture_stdout([&] { count = prec(&c.value, c.spec); });
        EXPECT_EQ(count, c.count) << c.value << " \"" << c.spec << '"';
        EXPECT_EQ(out, "") << c.value << " \"" << c.spec << '"';
    }
}

struct FloatCase {
    float value;
    const char *spec;
    int count;
};

TEST(Prec, FloatsCompareAsFloats) {
    const FloatCase cases[] = {
        {0.1f, "f", 1},
        {1.0f / 3, "f", 8},     // the double 1/3 needs 9
        {1e-9f, "f", 0},        // the float nearest 1e-9 lies below it
        {2.0f, "f", 0},
        {0.1f, "e", 0},
        {123.456f, "g", 6},
        {std::numeric_limits<float>::infinity(), "f", 10},
    };
    for (const FloatCase &c : cases) {
        EXPECT_EQ(prec(&c.value, c.spec), c.count) << c.value << " \"" << c.spec << '"';
    }
}

// The definition itself: format the value with each count in turn and read
// the text back with the C library.
int naive_prec(double value, bool single, char letter) {
    for (int count = 0; count <= 9; ++count) {
        char fmt[8];
        std::snprintf(fmt, sizeof fmt, "%%.%d%s%c", count, single ? "" : "l", letter);
        char text[512];  // the longest fixed text of a double has 320 characters
        const int length = engines::format(text, sizeof text, fmt, value);
        if (length < 0 || static_cast<std::size_t>(length) >= sizeof text) std::abort();
        double back = std::strtod(text, nullptr);
        if (single) back = static_cast<double>(static_cast<float>(back));
        if (std::fabs(value - back) < 1e-9) return count;
    }
    return 10;
}

// Values of every kind prec meets: any bit pattern, any magnitude, short
// decimals that stop the search early, and values a hair from the tolerance.
class Values {
public:
    explicit Values(std::uint64_t seed) : rng_(seed) {}

    double next_double() {
        switch (pick(4)) {
        case 0: return any_bits();
        case 1: return sign() * std::pow(10.0, uniform(-15, 22));
        case 2: return short_decimal();
        default: return short_decimal() + sign() * 1e-9 * (1 + uniform(-1e-6, 1e-6));
        }
    }
    float next_float() {
        if (pick(4) == 0) {
            float f;
            do {
                const auto bits = static_cast<std::uint32_t>(rng_());
                std::memcpy(&f, &bits, sizeof f);
            } while (!std::isfinite(f));
            return f;
        }
        double d;
        do d = next_double(); while (!(std::fabs(d) < FLT_MAX));
        return static_cast<float>(d);
    }
    char letter() { return "eEfFgG"[pick(6)]; }

private:
    unsigned pick(unsigned n) { return static_cast<unsigned>(rng_() % n); }
    double uniform(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng_); }
    double sign() { return pick(2) ? -1.0 : 1.0; }
    double any_bits() {
        double d;
        do {
            const std::uint64_t bits = rng_();
            std::memcpy(&d, &bits, sizeof d);
        } while (!std::isfinite(d));
        return d;
    }
    double short_decimal() {
        const double whole = std::floor(uniform(0, 1e7));
        return sign() * whole / std::pow(10.0, pick(10));
    }
    std::mt19937_64 rng_;
};

constexpr int random_values = share::random_count(1'000'000, 5);

// What the random comparison takes for each type: its values, its spec of
// a conversion letter, and the seed that picks them.
template <class T>
struct Random;

template <>
struct Random<double> {
    static constexpr std::uint64_t seed = 20261222;
    static double next(Values &values) { return values.next_double(); }
    static std::string spec(char letter) { return {'l', letter}; }
};

template <>
struct Random<float> {
    static constexpr std::uint64_t seed = 19700101;
    static float next(Values &values) { return values.next_float(); }
    static std::string spec(char letter) { return {letter}; }
};

template <class T>
class PrecOnRandom : public testing::Test {};

TYPED_TEST_SUITE(PrecOnRandom, testtypes::Floating);

TYPED_TEST(PrecOnRandom, AgreesWithTheDefinition) {
    using R = Random<TypeParam>;
    constexpr bool single = std::is_same_v<TypeParam, float>;
    Values values(R::seed);
    int mismatches = 0;
    for (int i = 0; i < random_values; ++i) {
        const TypeParam x = R::next(values);
        const std::string spec = R::spec(values.letter());
        const int expected = naive_prec(static_cast<double>(x), single, spec.back());
        const int got = prec(&x, spec.c_str());
        if (got != expected && ++mismatches <= 10) {
            ADD_FAILURE() << std::hexfloat << x << " \"" << spec << "\": " << got
                          << ", the definition gives " << expected;
        }
    }
    EXPECT_EQ(mismatches, 0) << "of " << random_values;
}

// Under "lf" a double of magnitude 1e-10 to 1e7 is settled from its ninth
// decimal and the run of zeros or nines before it: values whose decimals end
// or turn to nines there, a unit of the ninth decimal either way, and a few
// units in the last place beside them.
// prec(x, "lf") against the definition for values from `value_near`, each moved
// by up to two units in the last place either way and given a random sign.
template <class Value>
void expect_definition_near(std::uint64_t seed, Value value_near) {
    std::mt19937_64 rng(seed);
    int mismatches = 0, checked = 0;
    for (int i = 0; i < random_values / 10; ++i) {
        double x = value_near(rng);
        for (int k = static_cast<int>(rng() % 3); k > 0; --k) x = std::nextafter(x, rng() % 2 ? 0.0 : 1e300);
        if (rng() % 2) x = -x;
        ++checked;
        const int expected = naive_prec(x, false, 'f');
        const int got = prec(&x, "lf");
        if (got != expected && ++mismatches <= 10)
            ADD_FAILURE() << std::hexfloat << x << ": " << got << ", the definition gives " << expected;
    }
    EXPECT_EQ(mismatches, 0) << "of " << checked;
}

// Short decimals with a unit of the ninth or tenth decimal added or taken off.
double near_the_ninth_decimal(std::mt19937_64 &rng) {
    const auto whole = static_cast<double>(rng() % 100000000u);
    const double x = whole / std::pow(10.0, static_cast<double>(rng() % 17));
    return x + static_cast<double>(static_cast<int>(rng() % 5) - 2) * (rng() % 2 ? 1e-9 : 1e-10);
}

TEST(Prec, AgreesWithTheDefinitionAtTheNinthDecimal) {
    expect_definition_near(20261223, near_the_ninth_decimal);
}

// The count and text that the engineering stage takes for its mantissa: the
// count is the definition's, and the whole part and the first `count` of the
// nine decimals are the fixed text of that count, rounding carries included.
TEST(Prec, NineDecimalsAreTheTextOfTheCount) {
    std::mt19937_64 rng(20270103);
    int mismatches = 0, checked = 0;
    for (int i = 0; i < random_values / 10; ++i) {
        double x = near_the_ninth_decimal(rng);
        // Halves of the ninth decimal's unit, where the text rounds away.
        if (rng() % 4 == 0) x += 5e-10;
        for (int k = static_cast<int>(rng() % 3); k > 0; --k) x = std::nextafter(x, rng() % 2 ? 0.0 : 1e300);
        if (rng() % 2) x = -x;
        const numbers::SixteenUnits u = numbers::sixteen_units(x);
        if (u.point < -9 || u.point > 6) continue;
        ++checked;
        const valio::NineDecimals got = valio::fixed_nine_decimals(x, u);
        const int count = naive_prec(x, false, 'f');
        char format[8], want[64], decimals[16];
        std::snprintf(format, sizeof format, "%%.%dlf", count);
        engines::format(want, sizeof want, format, x);
        std::snprintf(decimals, sizeof decimals, "%09u", static_cast<unsigned>(got.decimals));
        std::string text = (std::signbit(x) ? "-" : "") + std::to_string(got.whole);
        if (got.count > 0) text += "." + std::string(decimals, static_cast<std::size_t>(got.count));
        if ((got.count != count || text != want) && ++mismatches <= 10)
            ADD_FAILURE() << std::hexfloat << x << ": count " << got.count << ", \"" << text
                          << "\"; the definition gives " << count << ", \"" << want << '"';
    }
    EXPECT_EQ(mismatches, 0) << "of " << checked;
}

// Under "lf" a double from 1e6 on is settled from the last of its 16 digits
// and the run of zeros or nines before it: values whose 16 digits end in
// such a run and a last digit of each kind, and a few units in the last
// place beside them.
TEST(Prec, AgreesWithTheDefinitionAtTheSixteenthDigit) {
    expect_definition_near(20270102, [](std::mt19937_64 &rng) {
        const int run = static_cast<int>(rng() % 9);
        std::string digits = std::to_string(1 + rng() % 9999999);
        digits.append(static_cast<std::size_t>(run), rng() % 2 ? '9' : '0');
        digits += static_cast<char>('0' + rng() % 10);
        const int point = 7 + static_cast<int>(rng() % 18);  // magnitudes 1e6 to 1e24
        return std::strtod((digits + "e" + std::to_string(point - static_cast<int>(digits.size()))).c_str(), nullptr);
    });
}

}  // namespace
