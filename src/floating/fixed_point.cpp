/*
 * Carries out arithmetic on signed fixed-point numbers held as 32-bit limbs, lowest first, in
 * two's complement with the top limb as the integer part. Conversions build a value from a double
 * or an integer, and a double's sign is applied last through negated(). Sums and negation wrap
 * modulo the full width, so subtraction is just an addition of the negated operand. Products and
 * quotients treat the limbs as unsigned, so their operands must not be negative, and they round
 * down.
 */
#include "floating/fixed_point.h"

#include <bit>

namespace floating {
namespace {

constexpr int limb_bits = 32;

Fixed from_magnitude(std::uint64_t magnitude, int shift) {
    Fixed f;
    // magnitude 2^shift with shift >= 0: at most three limbs are touched.
    const int first = shift / limb_bits, offset = shift % limb_bits;
    const std::uint64_t low = magnitude << offset;
    // A shift by 64 is undefined, so offset 0 takes its own branch.
    const std::uint64_t high = offset == 0 ? 0 : magnitude >> (64 - offset);
    const std::uint64_t parts[3] = {low & 0xffffffffu, low >> 32, high};
    for (int i = 0; i < 3 && first + i < Fixed::limbs; ++i)
        f.limb[first + i] = static_cast<std::uint32_t>(parts[i]);
    return f;
}

}  // namespace

Fixed fixed(double d) {
    const auto bits = std::bit_cast<std::uint64_t>(d);
    const auto biased = static_cast<int>((bits >> 52) & 0x7ff);
    std::uint64_t mantissa = bits & ((std::uint64_t{1} << 52) - 1);
    if (biased != 0) mantissa |= std::uint64_t{1} << 52;
    // d = mantissa 2^(exponent), that is mantissa 2^(exponent + 256) units.
    const int exponent = (biased == 0 ? 1 : biased) - 1075;
    // For 1.0 the mantissa is 2^52 and the shift 204, so limb 6 and offset 12: the single bit
    // lands in the third part, limb 8, as the integer 1.
    int shift = exponent + Fixed::fraction_bits;
    if (shift < 0) {  // below 2^-203 only a multiple of 2^-256 (or 0) is allowed
        // Bits below one unit are cut off the magnitude, before the sign; shifts of 64 or more
        // would be undefined and give 0.
        mantissa = shift > -64 ? mantissa >> -shift : 0;
        shift = 0;
    }
    const Fixed magnitude = mantissa == 0 ? Fixed{} : from_magnitude(mantissa, shift);
    return (bits >> 63) != 0 ? negated(magnitude) : magnitude;
}

Fixed fixed(std::int32_t n) {
    Fixed f;
    f.limb[Fixed::limbs - 1] = static_cast<std::uint32_t>(n);
    return f;
}

Fixed operator+(const Fixed &a, const Fixed &b) {
    Fixed s;
    std::uint64_t carry = 0;
    for (int i = 0; i < Fixed::limbs; ++i) {
        const std::uint64_t t = std::uint64_t{a.limb[i]} + b.limb[i] + carry;
        s.limb[i] = static_cast<std::uint32_t>(t);
        carry = t >> limb_bits;
    }
    return s;
}

Fixed negated(const Fixed &a) {
    Fixed n;
    // Two's complement is the inverted limbs plus one; for zero the carry runs out of the top and
    // the result is zero again.
    std::uint64_t carry = 1;
    for (int i = 0; i < Fixed::limbs; ++i) {
        const std::uint64_t t = std::uint64_t{static_cast<std::uint32_t>(~a.limb[i])} + carry;
        n.limb[i] = static_cast<std::uint32_t>(t);
        carry = t >> limb_bits;
    }
    return n;
}

Fixed operator-(const Fixed &a, const Fixed &b) { return a + negated(b); }

bool is_negative(const Fixed &a) { return (a.limb[Fixed::limbs - 1] >> 31) != 0; }

bool is_zero(const Fixed &a) {
    for (std::uint32_t l : a.limb)
        if (l != 0) return false;
    return true;
}

// Compares the magnitude strictly: a value of exactly `units` does not exceed it.
bool exceeds(const Fixed &a, std::uint32_t units) {
    const Fixed m = is_negative(a) ? negated(a) : a;
    for (int i = 1; i < Fixed::limbs; ++i)
        if (m.limb[i] != 0) return true;
    return m.limb[0] > units;
}

Fixed product(const Fixed &a, const Fixed &b) {
    // The full 576-bit product, of which the bits from 2^256 up are kept.
    std::uint32_t full[2 * Fixed::limbs]{};
    for (int i = 0; i < Fixed::limbs; ++i) {
        std::uint64_t carry = 0;
        for (int j = 0; j < Fixed::limbs; ++j) {
            // Cannot overflow: (2^32 - 1)^2 + 2 (2^32 - 1) is exactly 2^64 - 1.
            const std::uint64_t t = full[i + j] + std::uint64_t{a.limb[i]} * b.limb[j] + carry;
            full[i + j] = static_cast<std::uint32_t>(t);
            carry = t >> limb_bits;
        }
        full[i + Fixed::limbs] = static_cast<std::uint32_t>(carry);
    }
    Fixed p;
    constexpr int dropped = Fixed::fraction_bits / limb_bits;
    for (int i = 0; i < Fixed::limbs; ++i) p.limb[i] = full[i + dropped];
    return p;
}

Fixed product(const Fixed &a, std::uint32_t n) {
    Fixed p;
    std::uint64_t carry = 0;
    for (int i = 0; i < Fixed::limbs; ++i) {
        const std::uint64_t t = std::uint64_t{a.limb[i]} * n + carry;
        p.limb[i] = static_cast<std::uint32_t>(t);
        carry = t >> limb_bits;
    }
    return p;
}

Fixed quotient(const Fixed &a, std::uint32_t d) {
    Fixed q;
    std::uint64_t rest = 0;
    for (int i = Fixed::limbs - 1; i >= 0; --i) {
        // rest < d keeps each partial quotient within 32 bits; d must not be 0.
        const std::uint64_t t = (rest << limb_bits) | a.limb[i];
        q.limb[i] = static_cast<std::uint32_t>(t / d);
        rest = t % d;
    }
    return q;
}

// Needs n < d, so that the quotient is below 1, and d at most 2^63, so that doubling the rest
// cannot overflow. For 1/3 the rests 2, 4, 2, 4 give the bits 0101...
Fixed fraction(std::uint64_t n, std::uint64_t d) {
    // Long division, one bit of the quotient a step, from 2^-1 down.
    Fixed q;
    std::uint64_t rest = n;
    for (int bit = Fixed::fraction_bits - 1; bit >= 0; --bit) {
        rest <<= 1;
        if (rest >= d) {
            rest -= d;
            q.limb[bit / limb_bits] |= std::uint32_t{1} << (bit % limb_bits);
        }
    }
    return q;
}

}  // namespace floating
