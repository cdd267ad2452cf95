// The decimal writer and the division by powers of ten that the digit path
// leans on, against plain arithmetic.
#include "console/decimal_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

namespace {

TEST(DecimalText, LengthAndDigitsOfEveryMagnitude) {
    std::mt19937_64 rng(1503);
    for (int i = 0; i < 200000; ++i) {
        const std::uint64_t n = rng() >> (rng() % 64);
        for (std::uint64_t v : {n, n + 1, n - 1}) {
            char out[con::decimal_digits_max + 1] = {};
            *con::write_decimal(out, v) = '\0';
            ASSERT_EQ(out, std::to_string(v));
            ASSERT_EQ(con::decimal_length(v), std::to_string(v).size());
        }
    }
    for (std::uint64_t p : con::powers_of_ten) {
        EXPECT_EQ(con::decimal_length(p - 1), std::to_string(p - 1).size());
        EXPECT_EQ(con::decimal_length(p), std::to_string(p).size());
    }
}

TEST(DecimalText, SplitAtAPowerOfTenIsTheDivision) {
    std::mt19937_64 rng(1504);
    constexpr std::uint64_t limit = std::uint64_t{1} << 54;
    for (int k = 1; k <= 16; ++k) {
        const std::uint64_t p = con::powers_of_ten[k];
        auto check = [&](std::uint64_t v) {
            const con::PowerOfTenSplit s = con::split_at_power_of_ten(v, k);
            ASSERT_EQ(s.quotient, v / p) << v << " / 10^" << k;
            ASSERT_EQ(s.remainder, v % p) << v << " % 10^" << k;
        };
        for (int i = 0; i < 100000; ++i) check(rng() % limit);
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

}  // namespace
