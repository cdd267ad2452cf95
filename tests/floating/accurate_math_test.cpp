#include "floating/accurate_math.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstdint>
#include <string>

#include "floating/fixed_point.h"

namespace {

using floating::accurate_cosine;
using floating::accurate_log10;
using floating::accurate_sine;
using floating::Fixed;
using floating::fixed;

// A fixed-point value from its 72 hexadecimal digits, the most significant
// first (two's complement, as mpmath's value times 2^256 rounded down).
Fixed from_hex(const std::string &digits) {
    Fixed f;
    for (int i = 0; i < Fixed::limbs; ++i) {
        const std::string limb = digits.substr(digits.size() - 8 * static_cast<std::size_t>(i + 1), 8);
        f.limb[i] = static_cast<std::uint32_t>(std::stoul(limb, nullptr, 16));
    }
    return f;
}

// Against mpmath at 200 digits: every result within the bound the decisions
// rely on, at the ends of each domain, across the logarithm's split at
// sqrt 2, and where the cosine and the logarithm are small beside their
// terms (near pi/2 and 1).  The logarithm's exact decision is reached
// through these alone: no argument found lies near enough a midpoint.
TEST(AccurateMath, WithinItsBoundOfTheReference) {
    struct Row {
        const char *what;
        Fixed got;
        const char *want;
    } rows[] = {
        {"sine 0x1.921fb54442d18p+0", accurate_sine(fixed(0x1.921fb54442d18p+0)), "00000000fffffffffffffffffffffffffff64418bd3ad15c062b16317b19d57a85b19946"},
        {"sine 0x1p+0", accurate_sine(fixed(0x1p+0)), "00000000d76aa47848677020c6e9e909c50f3c3289e511132f518b4defb6ca5fd6c649bd"},
        {"sine 0x1.6p+0", accurate_sine(fixed(0x1.6p+0)), "00000000fb1bceb0c9b4ead652d58325155cbe308d8d882bd5150b795339e368d0854536"},
        {"sine 0x1.51c4b9607790dp-23", accurate_sine(fixed(0x1.51c4b9607790dp-23)), "00000000000002a38972c0ef1e90000000000037f3b4682a30ee50304e2dd28a4347b9cd"},
        {"cosine 0x1p+1", accurate_cosine(fixed(0x1p+1)), "ffffffff957766a2b237ed6f3341d4d12353ca25f2ee7cbc8516396d07f5f1a41f8dfb31"},
        {"cosine 0x1.921fb54442d18p+0", accurate_cosine(fixed(0x1.921fb54442d18p+0)), "000000000000000000000469898cc51701b839a252049c11067ea04ddaff9c03d05618aa"},
        {"cosine 0x1.921fb54442d19p+0", accurate_cosine(fixed(0x1.921fb54442d19p+0)), "fffffffffffffffffffff469898cc51701b839a252049c121822f8c24d13aa2ef874a955"},
        {"cosine 0x1p-27", accurate_cosine(fixed(0x1p-27)), "00000000fffffffffffffe00000000000000aaaaaaaaaaaaaa93e93e93e93e93eadeadea"},
        {"cosine 0x1.37b1311fb4936p-22", accurate_cosine(fixed(0x1.37b1311fb4936p-22)), "00000000fffffffffff42400000000000014d179618f0158cd85c50adc8560e3fb35199c"},
        {"log10 0x0.0000000000001p-1022", accurate_log10(0x0.0000000000001p-1022), "fffffebcb19bdf0bc8c1a0fae8e2e61be7b2daf6deb4b234bc98aabcbfe8d7c87442aad8"},
        {"log10 0x1.fffffffffffffp+1023", accurate_log10(0x1.fffffffffffffp+1023), "00000134413509f79fef2da5a350b33a574eb5ba6123594b7103d6d0c7bdf42c3af66935"},
        {"log10 1e22", accurate_log10(1e22), "000000160000000000000000000000000000000000000000000000000000000000000000"},
        {"log10 0x1.0000000000001p+0", accurate_log10(0x1.0000000000001p+0), "0000000000000000000006f2dec549b9435512b4b307b34f8a89277a56b082f9a90a4e9a"},
        {"log10 0x1.fffffffffffffp-1", accurate_log10(0x1.fffffffffffffp-1), "fffffffffffffffffffffc86909d5b235e2bc56d06c1cec3cd1d43bc0adfa6bca22ed2e4"},
        {"log10 0x1.6a09e667f3bccp+0", accurate_log10(0x1.6a09e667f3bccp+0), "00000000268826a13ef3fb1fed6ccc3527d5ac4766c5d4bf2013dbdb747f049946e200a3"},
        {"log10 0x1.6a09e667f3bcdp+0", accurate_log10(0x1.6a09e667f3bcdp+0), "00000000268826a13ef40009c753b70a35cedb98732aedb3b609c6ba1944088854f8946f"},
        {"log10 0x1.6a09e667f3bcdp-1", accurate_log10(0x1.6a09e667f3bcdp-1), "ffffffffd977d95ec10c043d7f8f0a34301092dc5fd455511420cd155414d0f4f912628a"},
        {"log10 0x1.999999999999ap-4", accurate_log10(0x1.999999999999ap-4), "ffffffff00000000000001bcb7b1526e50dfb0fb54b082b8aaa762c0d36eff068e8e7032"},
        {"log10 0x1.0624dd2f1563cp-10", accurate_log10(0x1.0624dd2f1563cp-10), "fffffffcfffffffffdc7b000003facb3c3eb31cb35cc997aac9c34b8e02ed3824595ebf4"},
    };
    for (const Row &r : rows) {
        const Fixed error = r.got - from_hex(r.want);
        EXPECT_FALSE(floating::exceeds(error, floating::accurate_error_units)) << r.what;
    }
}

TEST(FixedPoint, RoundsDownAndKeepsSigns) {
    // 1/3 rounded down, and three of it one unit short of 1.
    const Fixed third = floating::quotient(fixed(1), 3);
    EXPECT_TRUE(floating::is_zero(floating::product(third, 3u) + fixed(0x1p-256) - fixed(1)));
    EXPECT_TRUE(floating::is_zero(floating::fraction(1, 3) - third));
    // (1 - 2^-256)^2 is 1 - 2^-255 + 2^-512, rounded down to 1 - 2^-255.
    const Fixed almost_one = fixed(1) - fixed(0x1p-256);
    EXPECT_TRUE(floating::is_zero(floating::product(almost_one, almost_one) - fixed(1) + fixed(0x1p-255)));
    // A double with bits in every limb it touches, and its negation.
    const double d = -0x1.23456789abcdfp+30;
    EXPECT_TRUE(floating::is_negative(fixed(d)));
    EXPECT_TRUE(floating::is_zero(fixed(d) + fixed(-d)));
    EXPECT_TRUE(floating::is_zero(fixed(-0.0)));
    EXPECT_FALSE(floating::exceeds(fixed(-0x1p-244), 4096));
    EXPECT_TRUE(floating::exceeds(fixed(-0x1.002p-244), 4096));
}

}  // namespace
