// The library's numbers do not follow the caller's rounding mode: under each
// of the four modes vin and the scan store the nearest value (ties to even)
// and vpr and prec give the texts and counts of round-to-nearest; the
// caller's mode is left as it was, and no call raises the exceptions the
// program stops on.
#include <gtest/gtest.h>

#include <bit>
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "floating/fp_environment.h"
#include "floating/rounding_guard.h"
#include "engines/scan.h"
#include "number_reference.h"
#include "stdio_capture.h"
#include "valio/valio.h"

namespace {

struct Mode {
    int mode;
    const char *name;
};
constexpr Mode modes[] = {{FE_TONEAREST, "to nearest"},
                          {FE_UPWARD, "upward"},
                          {FE_DOWNWARD, "downward"},
                          {FE_TOWARDZERO, "toward zero"}};
constexpr int stop_flags = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;

// Runs fn under `mode` and puts round-to-nearest back; fails when fn left
// another mode or raised a stopping exception.
template <class Fn>
void under(const Mode &m, Fn &&fn) {
    floating::fp_clear(FE_ALL_EXCEPT);
    ASSERT_EQ(std::fesetround(m.mode), 0);
    fn();
    const int left = std::fegetround();
    const int raised = floating::fp_raised(stop_flags);
    std::fesetround(FE_TONEAREST);
    EXPECT_EQ(left, m.mode) << "the caller's mode " << m.name << " was not left as it was";
    EXPECT_EQ(raised, 0) << "under " << m.name;
}

// The decimal text of mantissa x 2^exp2, exactly.
std::string exact_text(std::uint64_t mantissa, int exp2) {
    int point = 0;
    std::string d = ref::exact_digits(mantissa, exp2, point);
    if (point <= 0) return "0." + std::string(static_cast<std::size_t>(-point), '0') + d;
    if (static_cast<std::size_t>(point) >= d.size())
        return d + std::string(static_cast<std::size_t>(point) - d.size(), '0');
    return d.substr(0, static_cast<std::size_t>(point)) + "." + d.substr(static_cast<std::size_t>(point));
}

// Texts where the mode would show: ties halfway between two neighbours of
// 17 to 35 digits (the even one wins), the texts one unit of their last digit
// off a tie, the ends of the range, subnormals, and random short forms.
// `bits` is the significand width of the target type.
std::vector<std::string> texts(int bits, int tie_min_exp, int tie_max_exp) {
    std::vector<std::string> t = {
        "0.1", "-0.1", "0.2", "0.3", "1.1", "2.675", "1e23", "8.589973e9", "1e-5",
        "9007199254740993", "9007199254740995", "0.1000000000000000055511151231257827",
        "1.7976931348623157e308", "1.7976931348623158e308", "-1.7976931348623158e308",
        "1.7976931348623159e308", "1e309", "-1e400",
        "2.2250738585072014e-308", "2.2250738585072011e-308", "4.9406564584124654e-324",
        "2.4703282292062328e-324", "2.4703282292062327e-324", "1e-400",
        "3.4028234663852886e38", "3.4028235677973366e38", "3.4028236e38", "1.17549435e-38",
        "1.4e-45", "7.006492321624085e-46", "7.006492321624086e-46", "1e-50",
        "0.333333333333333333333333333333333", "123456789012345678901234567890"};
    std::mt19937_64 rng(15);
    const std::uint64_t top = std::uint64_t{1} << (bits - 1);
    for (int exp2 = tie_min_exp; exp2 <= tie_max_exp; ++exp2) {
        const std::uint64_t m = top | (rng() & (top - 1));
        const std::string tie = exact_text(2 * m + 1, exp2 - 1);
        t.push_back(tie);
        t.push_back(tie + "000000001");
        std::string below = tie;
        // The tie ends in 5: one unit of its last digit below it.
        below.back() = '4';
        t.push_back(below + "99");
    }
    for (int i = 0; i < 200; ++i) {
        const std::uint64_t digits = rng() % 100000000000000000u;
        const int exponent = static_cast<int>(rng() % 80) - 40;
        t.push_back(std::to_string(digits) + "e" + std::to_string(exponent));
        t.push_back("-0." + std::to_string(rng() % 1000000000u));
    }
    return t;
}

template <class T>
std::uint64_t bits_of(T v) {
    if constexpr (sizeof(T) == 4) return std::bit_cast<std::uint32_t>(v);
    else return std::bit_cast<std::uint64_t>(v);
}

TEST(NearestRounding, ScansStoreTheNearestValueInEveryMode) {
    const std::vector<std::string> d_texts = texts(53, 1, 64);
    const std::vector<std::string> f_texts = texts(24, -20, 90);
    // Round-to-nearest in the platform's own conversion is the reference.
    std::vector<double> d_want;
    for (const std::string &t : d_texts) d_want.push_back(std::strtod(t.c_str(), nullptr));
    std::vector<float> f_want;
    for (const std::string &t : f_texts) f_want.push_back(std::strtof(t.c_str(), nullptr));
    for (const Mode &m : modes) {
        under(m, [&] {
            for (std::size_t i = 0; i < d_texts.size(); ++i) {
                double d = 0;
                ASSERT_EQ(engines::scan(d_texts[i].c_str(), "%lf", &d), 1);
                EXPECT_EQ(bits_of(d), bits_of(d_want[i])) << d_texts[i] << " under " << m.name;
            }
            for (std::size_t i = 0; i < f_texts.size(); ++i) {
                float f = 0;
                ASSERT_EQ(engines::scan(f_texts[i].c_str(), "%f", &f), 1);
                EXPECT_EQ(bits_of(f), bits_of(f_want[i])) << f_texts[i] << " under " << m.name;
            }
        });
    }
}

TEST(NearestRounding, VinStoresTheNearestValueAndItsDefaultInEveryMode) {
    struct Row {
        const char *answer, *spec;
        double dflt;
    };
    const Row rows[] = {
        {"0.1\n", "lf", 2.0},     {"0.1\n", "f", 2.0},   {"2.675\n", "lf", 2.0},
        {"9007199254740993\n", "lf", 0}, {"16777217\n", "f", 0},
        {"\n", "f", 0.1},         {"\n", "f", 1e300},    {"\n", "f", -1e300},
        {"\n", "f", 3.4028235677973366e38}, {"\n", "lf", 0.1}, {"\n", "d", -2.9},
    };
    for (const Row &row : rows) {
        alignas(8) unsigned char want[8] = {}, got[8] = {};
        testio::StdinFeed nearest_feed(row.answer);
        const std::string shown = testio::capture_stdout([&] { vin("v", want, row.spec, row.dflt, ""); });
        for (const Mode &m : modes) {
            std::memset(got, 0, sizeof got);
            std::string out;
            under(m, [&] {
                testio::StdinFeed feed(row.answer);
                out = testio::capture_stdout([&] { vin("v", got, row.spec, row.dflt, ""); });
            });
            EXPECT_EQ(out, shown) << row.answer << row.spec << " under " << m.name;
            EXPECT_EQ(std::memcmp(got, want, sizeof got), 0) << row.answer << row.spec << " under " << m.name;
        }
    }
}

// Values where a mode would move a digit or a count: short decimals and their
// neighbours, ties of a low decimal, thirds, random bit patterns (subnormals,
// infinities and NaNs among them) and the ends of the range.
std::vector<double> values(int n) {
    std::vector<double> v = {0.0, -0.0, 0.1, 0.5, 2.0, 1.0 / 3, 100.0 / 3, 123.456, 0.001953125,
                             9.9999999995, 999.5, -2.5, 1e-9, 1e-10, 12345.678, 999999.9999999999,
                             1.602176634e-19, 1e300, std::numeric_limits<double>::max(),
                             std::numeric_limits<double>::denorm_min(),
                             std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::quiet_NaN(),
                             std::numeric_limits<double>::signaling_NaN(),
                             // its upper half, the float of the single specs, a signalling NaN
                             std::bit_cast<double>(std::uint64_t{0x7fa0000000000000})};
    std::mt19937_64 rng(1515);
    for (int i = 0; i < n; ++i) {
        const double decimal = static_cast<double>(rng() % 100000000) / std::pow(10.0, static_cast<double>(rng() % 12));
        v.push_back(decimal);
        v.push_back(std::nextafter(decimal, 0.0));
        v.push_back(-std::nextafter(decimal, 1e300));
        v.push_back((static_cast<double>(rng() % 1000000) + 0.5) / std::pow(10.0, static_cast<double>(rng() % 8)));
        v.push_back(std::bit_cast<double>(rng()));
        v.push_back(std::pow(10.0, static_cast<double>(rng() % 24000) / 1000 - 12));
    }
    return v;
}

constexpr const char *double_specs[] = {"lf", "le", "lg", "lE", "lG", "%.3lf", "%le", "%g e"};
constexpr const char *float_specs[] = {"f", "e", "g", "%.2f", "%E"};

// Everything vpr prints, and every count prec finds, for all values under
// every spec.
std::string printed(const std::vector<double> &v) {
    return testio::capture_stdout([&] {
        for (double x : v) {
            const float f = std::bit_cast<float>(static_cast<std::uint32_t>(std::bit_cast<std::uint64_t>(x) >> 32));
            for (const char *spec : double_specs) {
                vpr("", &x, spec);
                std::printf("|%d\n", prec(&x, spec));
            }
            for (const char *spec : float_specs) {
                vpr("", &f, spec);
                std::printf("|%d\n", prec(&f, spec));
            }
        }
        std::fflush(stdout);
    });
}

TEST(NearestRounding, VprAndPrecGiveTheTextsOfRoundToNearestInEveryMode) {
    const std::vector<double> v = values(400);
    const std::string want = printed(v);
    for (const Mode &m : modes) {
        std::string got;
        under(m, [&] { got = printed(v); });
        EXPECT_TRUE(got == want) << "the texts differ under " << m.name;
    }
}

TEST(NearestRounding, PutsTheCallersModeBack) {
    for (const Mode &m : modes) {
        ASSERT_EQ(std::fesetround(m.mode), 0);
        {
            floating::NearestRounding nearest;
            EXPECT_EQ(std::fegetround(), FE_TONEAREST);
        }
        EXPECT_EQ(std::fegetround(), m.mode);
        std::fesetround(FE_TONEAREST);
    }
}

}  // namespace
