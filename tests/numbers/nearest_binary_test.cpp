// The integer decimal-to-binary rounding against the platform's correctly
// rounded strtod and strtof (in round-to-nearest): random significands and
// exponents over the whole range and beyond, exact ties of both kinds, the
// subnormals and the edges of overflow, and long texts whose cut digits
// decide.
#include "numbers/nearest_binary.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>

#include "engines/scan.h"
#include "random_share.h"

namespace {

constexpr int random_cases = share::random_count(1'000'000, 20);

std::string decimal(std::uint64_t w, long long q) { return std::to_string(w) + "e" + std::to_string(q); }

void expect_both(std::uint64_t w, long long q, int &failures) {
    const std::string text = decimal(w, q);
    const double d = numbers::nearest_double(w, q, false);
    const float f = numbers::nearest_float(w, q, false);
    const double d_want = std::strtod(text.c_str(), nullptr);
    const float f_want = std::strtof(text.c_str(), nullptr);
    if (std::bit_cast<std::uint64_t>(d) != std::bit_cast<std::uint64_t>(d_want) && ++failures < 10)
        ADD_FAILURE() << text << " as a double";
    if (std::bit_cast<std::uint32_t>(f) != std::bit_cast<std::uint32_t>(f_want) && ++failures < 10)
        ADD_FAILURE() << text << " as a float";
}

TEST(NearestBinary, RandomSignificandsAndExponents) {
    std::mt19937_64 rng(1500);
    int failures = 0;
    for (int i = 0; i < random_cases; ++i) {
        const std::uint64_t w = rng() >> (rng() % 64);
        const long long q = static_cast<long long>(rng() % 700) - 360;
        expect_both(w, q, failures);
        // Near the float range too, where the double range is no test.
        expect_both(w, static_cast<long long>(rng() % 110) - 70, failures);
    }
    EXPECT_EQ(failures, 0);
}

TEST(NearestBinary, ExactTiesGoToEven) {
    std::mt19937_64 rng(1501);
    int failures = 0;
    for (int i = 0; i < 20000; ++i) {
        // Halfway between two doubles (two floats): (2m + 1) x 2^(k - 1),
        // as an integer w x 10^0 or, through 5^j, as w x 10^-j.
        const std::uint64_t m53 = (std::uint64_t{1} << 52) | (rng() >> 12);
        const std::uint64_t m24 = (std::uint64_t{1} << 23) | (rng() >> 41);
        for (std::uint64_t m : {m53, m24}) {
            const std::uint64_t odd = 2 * m + 1;
            for (int k = 0; k < 64 && (odd >> (63 - k)) == 0; ++k) expect_both(odd << k, 0, failures);
            std::uint64_t five = 1;
            for (int j = 1; j <= 27; ++j) {
                five *= 5;
                if (odd > UINT64_MAX / five) break;
                expect_both(odd * five, -j, failures);
            }
        }
    }
    EXPECT_EQ(failures, 0);
}

TEST(NearestBinary, EdgesOfTheRange) {
    struct Row {
        std::uint64_t w;
        long long q;
    };
    const Row rows[] = {
        {17976931348623157, 292}, {17976931348623158, 292}, {17976931348623159, 292},
        {1797693134862315807, 290}, {1797693134862315808, 290},  // around the overflow threshold
        {1, 309}, {1, -400}, {1, 100000}, {1, -100000},
        {22250738585072014, -324}, {22250738585072011, -324},    // the least normal double
        {49406564584124654, -340}, {24703282292062328, -340}, {24703282292062327, -340},
        {34028234663852886, 22}, {34028235677973366, 22}, {340282356779733661, 21},
        {11754943508222875, -54}, {14012984643248171, -61}, {7006492321624085, -61}, {7006492321624086, -61},
        {1, 0}, {9007199254740993, 0}, {UINT64_MAX, 0}, {UINT64_MAX, -20}, {UINT64_MAX, 289}, {UINT64_MAX, -343},
        // Either side of where short decimals are rounded without the range
        // and tie checks: 2^50 and 2^24, 10^-22 and 10^0.
        {1, -22}, {1, -23}, {1125899906842624, -22}, {1125899906842625, -22}, {1125899906842624, 0},
        {1125899906842625, 0}, {16777216, -10}, {16777217, -10}, {16777215, -1}, {123456789, 1},
    };
    int failures = 0;
    for (const Row &r : rows) expect_both(r.w, r.q, failures);
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(numbers::nearest_double(0, 5, true)), std::uint64_t{1} << 63);
    EXPECT_EQ(numbers::nearest_double(5, -1, true), -0.5);
}

// Texts of 20 to 60 significant digits: the scan keeps 19 and settles the
// rest with w + 1, or reads the whole text when the two round apart.
TEST(NearestBinary, LongTextsThroughTheScan) {
    std::mt19937_64 rng(1502);
    int failures = 0;
    for (int i = 0; i < random_cases / 10; ++i) {
        std::string t(1, static_cast<char>('1' + rng() % 9));
        const std::size_t n = 20 + static_cast<std::size_t>(rng() % 40);
        while (t.size() < n) t += static_cast<char>('0' + rng() % 10);
        // Runs of nines and zeros make the cut digits decide.
        if (rng() % 3 == 0) t.replace(17 + static_cast<std::size_t>(rng() % 3), std::string::npos, n - 19, rng() % 2 ? '9' : '0');
        t += "e" + std::to_string(static_cast<int>(rng() % 660) - 360);
        const double d = engines::parse_double(t.c_str(), nullptr);
        const float f = engines::parse_float(t.c_str(), nullptr);
        if (std::bit_cast<std::uint64_t>(d) != std::bit_cast<std::uint64_t>(std::strtod(t.c_str(), nullptr)) &&
            ++failures < 10)
            ADD_FAILURE() << t << " as a double";
        if (std::bit_cast<std::uint32_t>(f) != std::bit_cast<std::uint32_t>(std::strtof(t.c_str(), nullptr)) &&
            ++failures < 10)
            ADD_FAILURE() << t << " as a float";
    }
    EXPECT_EQ(failures, 0);
}

}  // namespace
