// Fixed-point numbers of 288 bits, for the few results a double-double
// cannot settle: a real number to 2^-256, in integer arithmetic, so that
// every target gives the same bits whatever its floating-point unit.
#pragma once

#include <cstdint>

namespace floating {

// A multiple of 2^-256 as a 288-bit two's-complement integer of such
// units: 32 bits of integer part, sign included, and 256 of fraction.
struct Fixed {
    static constexpr int limbs = 9;
    static constexpr int fraction_bits = 256;
    std::uint32_t limb[limbs]{};  // the least significant first
};

// d exactly: |d| below 2^31 and d a multiple of 2^-256 (every double from
// 2^-203 up, and the multiples of 2^-256 below).
Fixed fixed(double d);
Fixed fixed(std::int32_t n);

// Sums and differences are exact (modulo 2^288).
Fixed operator+(const Fixed &a, const Fixed &b);
Fixed operator-(const Fixed &a, const Fixed &b);
Fixed negated(const Fixed &a);

bool is_negative(const Fixed &a);
bool is_zero(const Fixed &a);
// Whether |a| exceeds this many units of 2^-256.
bool exceeds(const Fixed &a, std::uint32_t units);

// a b rounded down to a multiple of 2^-256, for a, b >= 0 and a b below 2^31.
Fixed product(const Fixed &a, const Fixed &b);
// a n exactly, for a n within the range.
Fixed product(const Fixed &a, std::uint32_t n);
// a / d rounded down, for a >= 0 and d > 0.
Fixed quotient(const Fixed &a, std::uint32_t d);
// n / d rounded down, for 0 <= n < d < 2^62.
Fixed fraction(std::uint64_t n, std::uint64_t d);

}  // namespace floating
