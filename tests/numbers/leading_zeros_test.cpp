// The leading-zero count against the standard one, on every bit length and
// on the words between: on x86-64 the same test run on a processor without
// LZCNT (an emulator's older model) checks the BSR reading of its bytes.
#include "numbers/leading_zeros.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <random>

namespace {

TEST(LeadingZeros, EveryBitLengthAndTheWordsBetween) {
    std::mt19937_64 rng(1601);
    for (int top = 0; top < 64; ++top) {
        const std::uint64_t bit = std::uint64_t{1} << top;
        for (const std::uint64_t w : {bit, bit | (bit - 1), bit | (rng() & (bit - 1))})
            EXPECT_EQ(numbers::leading_zeros(w), std::countl_zero(w)) << w;
    }
}

}  // namespace
