// The decimal writer and the division by powers of ten that the digit path
// leans on, against plain arithmetic.
#include "numbers/decimal_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "random_share.h"

namespace {

TEST(DecimalText, LengthAndDigitsOfEveryMagnitude) {
    std::mt19937_64 rng(1503);
    for (int i = 0; i < share::random_count(200'000); ++i) {
        const std::uint64_t n = rng() >> (rng() % 64);
        for (std::uint64_t v : {n, n + 1, n - 1}) {
            char out[numbers::decimal_digits_max + 1] = {};
            *numbers::write_decimal(out, v) = '\0';
            ASSERT_EQ(out, std::to_string(v));
            ASSERT_EQ(numbers::decimal_length(v), std::to_string(v).size());
        }
    }
    for (std::uint64_t p : numbers::powers_of_ten) {
        EXPECT_EQ(numbers::decimal_length(p - 1), std::to_string(p - 1).size());
        EXPECT_EQ(numbers::decimal_length(p), std::to_string(p).size());
    }
}

// Around every power of ten, and where the digits fall into two or three
// runs of eight whose lower runs are zeros or below 10^7: random values all
// but never land there.
TEST(DecimalText, DigitsWhereTheirRunsBegin) {
    std::vector<std::uint64_t> values = {0, 18446744073709551615u};
    for (std::uint64_t p : numbers::powers_of_ten)
        for (std::uint64_t v : {p - 1, p, p + 1, p + 12345678, p + 99999999})
            values.push_back(v);
    for (std::uint64_t v : values) {
        char out[numbers::decimal_digits_max + 1] = {};
        *numbers::write_decimal(out, v) = '\0';
        EXPECT_EQ(out, std::to_string(v));
    }
    char out[numbers::decimal_digits_max + 1] = {};
    *numbers::write_decimal(out, 10000000000000000u + 12345678) = '\0';
    EXPECT_STREQ(out, "10000000012345678");
}

TEST(DecimalText, SplitAtAPowerOfTenIsTheDivision) {
    std::mt19937_64 rng(1504);
    constexpr std::uint64_t limit = std::uint64_t{1} << 54;
    for (int k = 1; k <= 16; ++k) {
        const std::uint64_t p = numbers::powers_of_ten[k];
        auto check = [&](std::uint64_t v) {
            const numbers::PowerOfTenSplit s = numbers::split_at_power_of_ten(v, k);
            ASSERT_EQ(s.quotient, v / p) << v << " / 10^" << k;
            ASSERT_EQ(s.remainder, v % p) << v << " % 10^" << k;
        };
        for (int i = 0; i < share::random_count(100'000); ++i) check(rng() % limit);
        // Just below and at each multiple near the ends, where an
        // approximate quotient would slip.
        for (std::uint64_t m : {std::uint64_t{1}, std::uint64_t{7}, (limit - 1) / p}) {
            check(m * p);
            check(m * p - 1);
        }
        check(limit - 1);
        check(0);
    }
}

// The word of eight digits splits its lanes without a carry between them:
// every value whose lanes hold their largest or smallest digits, and a
// stride through the rest.
TEST(DecimalText, EightDigitsOfOneWord) {
    const auto check = [](std::uint32_t v) {
        char out[9];
        numbers::write_eight_digits(out, v);
        char want[16];
        std::snprintf(want, sizeof want, "%08u", static_cast<unsigned>(v));
        ASSERT_EQ(std::string(out, 8), std::string(want, 8)) << v;
    };
    for (std::uint32_t v = 0; v < 100000000u; v += 9973) check(v);
    for (std::uint32_t high = 0; high < 10000; high += 1111)
        for (std::uint32_t low : {0u, 1u, 9u, 99u, 999u, 9999u, 5000u, 1234u})
            check(high * 10000 + low);
    check(99999999u);
}

// Exactly n digits with their leading zeros, and nothing written past the
// eighth byte or past n digits, whichever ends later.
TEST(DecimalText, ExactDigitsWriteOnlyTheirWords) {
    std::mt19937_64 rng(1505);
    for (int n = 1; n <= 16; ++n) {
        const std::uint64_t limit = numbers::powers_of_ten[n];
        for (std::uint64_t v : {std::uint64_t{0}, std::uint64_t{1}, limit - 1, limit / 10, rng() % limit, rng() % limit}) {
            char out[32];
            std::memset(out, '#', sizeof out);
            const char *end = numbers::write_exact_digits(out, v, n);
            ASSERT_EQ(end, out + n);
            char want[32];
            std::snprintf(want, sizeof want, "%0*llu", n, static_cast<unsigned long long>(v));
            ASSERT_EQ(std::string(out, static_cast<std::size_t>(n)), want) << v << " in " << n;
            const std::size_t written = n > 8 ? static_cast<std::size_t>(n) : 8;
            ASSERT_EQ(std::string(out + written, sizeof out - written), std::string(sizeof out - written, '#'));
        }
    }
}

}  // namespace
