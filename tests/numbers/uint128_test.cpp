// The 128-bit helpers: known values for whichever form the target uses, and
// the portable form against the compiler's own 128-bit type where there is one.
#include "numbers/uint128.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "random_share.h"

namespace {

namespace u128 = numbers::u128;
namespace portable = numbers::u128::portable;
using numbers::u128::Halves;

// All 64 bits set, 2^64 - 1: the largest operand, and the value at which a carry between the
// halves is hardest to get right.
constexpr std::uint64_t kMax = ~std::uint64_t{0};

// Brings a value of whichever form the target selects to a plain pair of 64-bit halves, so one
// expected literal and one comparison serve both that form and the portable one.
Halves halves_of(u128::U128 v) { return {u128::high64(v), u128::low64(v)}; }

// Each product is known in advance and checked twice, through the selected form and through the
// portable one, so a mistake common to both forms would still show.
TEST(Uint128, Products) {
    struct Case {
        std::uint64_t a, b;
        Halves expected;
    } cases[] = {
        {0, kMax, {0, 0}},
        {kMax, 1, {0, kMax}},
        {kMax, kMax, {kMax - 1, 1}},  // (2^64 - 1)^2 = 2^128 - 2^65 + 1
        {std::uint64_t{1} << 63, 2, {1, 0}},
        {0xffffffffu, 0xffffffffu, {0, 0xfffffffe00000001u}},
        // Every middle-column carry: 2^32 + (2^32 - 1) squared.
        {0x1ffffffffu, 0x1ffffffffu, {0x3, 0xfffffffc00000001u}},
        // The largest product of the digit path: (2^53 - 1) x 5^27.
        {(std::uint64_t{1} << 53) - 1, 7450580596923828125u, {0xcecb8f27f4200, 0x8c3a386c05eff863u}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(halves_of(u128::product(c.a, c.b)), c.expected) << c.a << " x " << c.b;
        EXPECT_EQ(portable::product(c.a, c.b), c.expected) << c.a << " x " << c.b;
    }
}

// The operands give a product with bits set in both halves, so bits that cross the middle, or fail
// to, change the result.
TEST(Uint128, ShiftsAndLowBits) {
    const u128::U128 v = u128::product(0x0123456789abcdefu, 0xfedcba9876543210u);
    const Halves h = halves_of(v);
    // The counts sit around the edges of a half. At 0 and 64, moving bits across by a shift of 64
    // - n or n would shift a 64-bit word by 64, which C++ leaves undefined, so those counts need
    // care of their own. At n = 100, shifting left and back leaves the low 28 bits.
    for (int n : {0, 1, 31, 63, 64, 65, 100, 127}) {
        const Halves left = halves_of(u128::shifted_left(v, n));
        const Halves right = halves_of(u128::shifted_right(v, n));
        // Shifting back restores what was not pushed out.
        EXPECT_EQ(halves_of(u128::shifted_right(u128::shifted_left(v, n), n)),
                  halves_of(u128::low_bits(v, 128 - n))) << n;
        EXPECT_EQ(portable::shifted_left(h, n), left) << n;
        EXPECT_EQ(portable::shifted_right(h, n), right) << n;
    }
    // A shift by exactly 64 moves one half whole into the other's place and clears the half it
    // left.
    EXPECT_EQ(halves_of(u128::shifted_right(v, 64)), (Halves{0, h.hi}));
    EXPECT_EQ(halves_of(u128::shifted_left(v, 64)), (Halves{h.lo, 0}));
    EXPECT_EQ(halves_of(u128::low_bits(v, 0)), (Halves{0, 0}));
    EXPECT_EQ(halves_of(u128::low_bits(v, 4)), (Halves{0, h.lo & 0xf}));
    EXPECT_EQ(halves_of(u128::low_bits(v, 64)), (Halves{0, h.lo}));
    // 68 bits are the whole low half and the lowest 4 bits of the high one.
    EXPECT_EQ(halves_of(u128::low_bits(v, 68)), (Halves{h.hi & 0xf, h.lo}));
    EXPECT_EQ(halves_of(u128::low_bits(v, 128)), h);
    EXPECT_EQ(halves_of(u128::power_of_two(0)), (Halves{0, 1}));
    EXPECT_EQ(halves_of(u128::power_of_two(127)), (Halves{std::uint64_t{1} << 63, 0}));
    for (int n : {0, 4, 64, 68, 128}) EXPECT_EQ(portable::low_bits(h, n), halves_of(u128::low_bits(v, n))) << n;
}

TEST(Uint128, Comparisons) {
    // small is 3 x 2^64 - 3, halves {2, 2^64 - 3}; large is 2^66, halves {4, 0}. The smaller
    // number has the larger low half, so comparing low halves first would give the wrong answer.
    const u128::U128 small = u128::product(kMax, 3), large = u128::shifted_left(u128::from64(1), 66);
    EXPECT_TRUE(u128::less(small, large));
    EXPECT_FALSE(u128::less(large, small));
    // The order is strict: a value is not less than itself.
    EXPECT_FALSE(u128::less(small, small));
    EXPECT_TRUE(u128::equal(small, small));
    EXPECT_FALSE(u128::equal(small, large));
    // The high halves decide before the low ones.
    EXPECT_TRUE(portable::less({0, kMax}, {1, 0}));
    EXPECT_FALSE(portable::less({1, 0}, {0, kMax}));
    // With equal high halves the low ones decide.
    EXPECT_TRUE(portable::less({1, 4}, {1, 5}));
}

// n / d for a quotient that fits 64 bits, with the remainder.
TEST(Uint128, Quotients) {
    // Every case keeps n = q x d + r with r < d, and the high half of n below d, which is what
    // makes q fit 64 bits. For the last one, dividing by 2^60 leaves the top 68 bits as q,
    // 0x123456789a, and the low 60 as r.
    struct Case {
        Halves n;
        std::uint64_t d, q, r;
    } cases[] = {
        {{0x0, 0x11}, 0x5, 0x3, 0x2},
        {{0x0, kMax}, 0x1, kMax, 0x0},
        {{kMax - 1, 0x1}, kMax, kMax, 0x0},         // (2^64 - 1)^2 / (2^64 - 1)
        {{kMax - 1, kMax}, kMax, kMax, kMax - 1},   // the largest remainder
        {{0x1, 0x0}, 0x2, 0x8000000000000000, 0x0},
        {{0x7fffffffffffffff, kMax}, 0x8000000000000000, kMax, 0x7fffffffffffffff},
        // Divisors whose top digit makes an estimated quotient digit too
        // large, so that the corrections are taken.
        {{0x80000000fffffffe, 0x0}, 0x80000000ffffffff, 0xfffffffffffffffe, 0x1fffffffe},
        {{0x7fffffff00000000, 0x100000000}, 0x8000000000000001, 0xfffffffdfffffffe, 0x300000002},
        {{0x7fffffffffffffff, 0xffffffff00000000}, 0x800000000000ffff, 0xfffffffffffe0002, 0xfffc0002},
        // Small divisors, shifted far to normalise.
        {{0x0, 9999999999999999}, 100000000, 99999999, 99999999},
        {{0x123456789, 0xabcdef0123456789}, 0x1000000000000000, 0x123456789a, 0xbcdef0123456789},
    };
    for (const Case &c : cases) {
        // Separate remainders, so neither form can pass on what the other stored.
        std::uint64_t r = 0, pr = 0;
        EXPECT_EQ(u128::quotient(u128::joined(c.n.hi, c.n.lo), c.d, r), c.q) << c.n.hi << ":" << c.n.lo << " / " << c.d;
        EXPECT_EQ(r, c.r) << c.n.hi << ":" << c.n.lo << " / " << c.d;
        EXPECT_EQ(portable::quotient(c.n, c.d, pr), c.q) << c.n.hi << ":" << c.n.lo << " / " << c.d;
        EXPECT_EQ(pr, c.r) << c.n.hi << ":" << c.n.lo << " / " << c.d;
    }
}

#if defined(__SIZEOF_INT128__)
// Random operands of every bit length, the portable form against the native.
TEST(Uint128, PortableAgreesWithNative) {
    namespace native = numbers::u128::native;
    // A fixed seed repeats the same operands on each run, so a failure can be reproduced.
    std::mt19937_64 rng(20261222);
    // Draws a width from 1 to 64 and keeps that many top bits of a second draw; width 8 shifts by
    // 56 and gives 0 to 255. The shift stays within 0 to 63. Plain 64-bit draws would almost never
    // be small.
    auto operand = [&rng] {
        const int bits = static_cast<int>(rng() % 64) + 1;
        return rng() >> (64 - bits);
    };
    for (int i = 0; i < share::random_count(200'000); ++i) {
        // Setting the lowest bit keeps the divisor from being zero, for the division and for the %
        // below.
        const std::uint64_t a = operand(), b = operand(), d = operand() | 1;
        // From 0 to 127, so a shift by the full 128 is never asked for.
        const int n = static_cast<int>(rng() % 128);
        const native::U128 p = native::product(a, b);
        const Halves h{native::high64(p), native::low64(p)};
        ASSERT_EQ(portable::product(a, b), h) << a << " x " << b;
        const native::U128 l = native::shifted_left(p, n), r = native::shifted_right(p, n);
        ASSERT_EQ(portable::shifted_left(h, n), (Halves{native::high64(l), native::low64(l)})) << n;
        ASSERT_EQ(portable::shifted_right(h, n), (Halves{native::high64(r), native::low64(r)})) << n;
        const native::U128 m = native::low_bits(p, n);
        ASSERT_EQ(portable::low_bits(h, n), (Halves{native::high64(m), native::low64(m)})) << n;
        // Comparing p with its own shifted copy gives equality when n is 0, and either order
        // otherwise, since the shift can push the top bits out.
        ASSERT_EQ(portable::less(h, {native::high64(l), native::low64(l)}), native::less(p, l));
        // A dividend below d x 2^64, so that the quotient fits.
        const Halves dividend{h.hi % d, h.lo};
        std::uint64_t nr = 0, pr = 0;
        const std::uint64_t nq = native::quotient(native::joined(dividend.hi, dividend.lo), d, nr);
        ASSERT_EQ(portable::quotient(dividend, d, pr), nq) << dividend.hi << ":" << dividend.lo << " / " << d;
        ASSERT_EQ(pr, nr) << dividend.hi << ":" << dividend.lo << " / " << d;
    }
}
#endif

}  // namespace
