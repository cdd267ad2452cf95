// The double or float nearest to a decimal value w x 10^q, ties to even.
// Worked out in integers from a 128-bit product with a power of five, so the
// result depends on nothing but w and q: not on the rounding mode the caller
// left set, and no floating-point exception is raised.  Beyond the range
// the result is an infinity, below it zero.
//
// With w shifted so that its top bit is set and T the 128 leading bits of
// 5^q, the top bits of w x T hold the binary significand of w x 10^q, and
// 10^q's power of two comes from q x log2(10).  When the bits just below the kept
// ones are all ones the product may lie a carry away from the true one, and
// the second half of T's product settles it.  For w below 2^64 and q from
// -342 to 308 this is always enough to round correctly; an exact tie is
// possible only where 5^|q| is small enough for w x 10^q to be one, which
// limits the tie test to a few q.  Defined here, inline, since every number
// read goes through it and a call costs a good part of its work.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>

#include "numbers/always_inline.h"
#include "numbers/leading_zeros.h"
#include "numbers/pow5_table.h"
#include "numbers/uint128.h"

namespace numbers {
namespace detail {

struct Binary64 {
    using Float = double;
    using Bits = std::uint64_t;
    static constexpr int mantissa_bits = 52;
    static constexpr int exponent_bias = 1023;
    static constexpr int infinite_exponent = 0x7ff;
    // Below 10^-342 even 10^19 - 1 rounds to zero, above 10^308 even 1
    // is beyond the range.
    static constexpr int min_decimal_exponent = -342;
    static constexpr int max_decimal_exponent = 308;
    static constexpr int min_tie_exponent = -4;
    static constexpr int max_tie_exponent = 23;
};

struct Binary32 {
    using Float = float;
    using Bits = std::uint32_t;
    static constexpr int mantissa_bits = 23;
    static constexpr int exponent_bias = 127;
    static constexpr int infinite_exponent = 0xff;
    static constexpr int min_decimal_exponent = -65;
    static constexpr int max_decimal_exponent = 38;
    static constexpr int min_tie_exponent = -17;
    static constexpr int max_tie_exponent = 10;
};

static_assert(Binary64::min_decimal_exponent >= pow5_min_exponent &&
              Binary64::max_decimal_exponent <= pow5_max_exponent);

// floor(q x log2(10)) for |q| up to a few thousand: 217706 / 2^16 is
// log2(10) to within 2^-17.
constexpr int binary_exponent_of_ten(int q) { return (217706 * q) >> 16; }

// w x 10^q's leading bits, for w above 0 and q within the table: m holds
// the binary significand and its rounding bit (shift bits down from the
// top of high), power2 the biased binary exponent, and high and low what
// the test for an exact tie needs.
struct Scaled {
    std::uint64_t m, high, low;
    int shift, power2;
};

template <class F>
VALIO_ALWAYS_INLINE Scaled scaled(std::uint64_t w, int q) {
    const int lz = leading_zeros(w);
    w <<= lz;
    const Pow5 &t = pow5_table[q - pow5_min_exponent];
    const u128::U128 first = u128::product(w, t.high);
    Scaled s{0, u128::high64(first), u128::low64(first), 0, 0};
    // The bits below the significand, its rounding bit and one more.
    constexpr std::uint64_t below = ~std::uint64_t{0} >> (F::mantissa_bits + 3);
    if ((s.high & below) == below) {
        const std::uint64_t carry_in = u128::high64(u128::product(w, t.low));
        s.low += carry_in;
        if (s.low < carry_in) ++s.high;
    }
    const int upper = static_cast<int>(s.high >> 63);
    s.shift = upper + 64 - F::mantissa_bits - 3;
    s.m = s.high >> s.shift;
    s.power2 = binary_exponent_of_ten(q) + 63 + upper - lz + F::exponent_bias;
    return s;
}

// The bits of a normal value from its significand and rounding bit m,
// rounded up on that bit, and its biased exponent: a carry out of the
// significand makes the next power of two.
template <class F>
VALIO_ALWAYS_INLINE std::uint64_t normal_bits(std::uint64_t m, int power2) {
    m += m & 1;
    m >>= 1;
    if (m >= (std::uint64_t{2} << F::mantissa_bits)) {
        m >>= 1;
        ++power2;
    }
    m &= ~(std::uint64_t{1} << F::mantissa_bits);
    return m | (static_cast<std::uint64_t>(power2) << F::mantissa_bits);
}

// Whether w x 10^q is a short decimal, w from 1 to 2^50 (2^24 for a float)
// and q from -22 to 0, as people type them: its value is then normal, and
// never lies halfway between two floating values, as that needs 5^-q to
// divide w, which leaves w / 5^-q x 2^q, short enough to be one of them.
// So it is rounded with nothing to check of range or ties.  The bound on w
// keeps the 16 and 17 digits of a round-trip text apart, as the branch is
// cheap only while predictable.
template <class F>
constexpr bool is_short_decimal(std::uint64_t w, long long q) {
    constexpr std::uint64_t w_max = std::uint64_t{1} << std::min(F::mantissa_bits + 1, 50);
    return w - 1 < w_max && static_cast<unsigned long long>(q + 22) <= 22;
}

// The magnitude's bits of a short decimal: exponent field and fraction.
template <class F>
VALIO_ALWAYS_INLINE std::uint64_t short_magnitude(std::uint64_t w, int q) {
    const Scaled s = scaled<F>(w, q);
    return normal_bits<F>(s.m, s.power2);
}

// The magnitude's bits: exponent field and fraction.
template <class F>
VALIO_ALWAYS_INLINE std::uint64_t nearest_magnitude(std::uint64_t w, long long q_wide) {
    if (is_short_decimal<F>(w, q_wide)) return short_magnitude<F>(w, static_cast<int>(q_wide));
    constexpr std::uint64_t infinity = std::uint64_t{F::infinite_exponent} << F::mantissa_bits;
    if (w == 0 || q_wide < F::min_decimal_exponent) return 0;
    if (q_wide > F::max_decimal_exponent) return infinity;
    const int q = static_cast<int>(q_wide);
    Scaled s = scaled<F>(w, q);
    if (s.power2 <= 0) {
        // Subnormal: shift down to the least exponent, then round; a carry
        // into the hidden bit makes the least normal value.
        if (-s.power2 + 1 >= 64) return 0;
        std::uint64_t m = s.m >> (-s.power2 + 1);
        m += m & 1;
        m >>= 1;
        const std::uint64_t power2 = m < (std::uint64_t{1} << F::mantissa_bits) ? 0 : 1;
        return m | (power2 << F::mantissa_bits);
    }
    // Rounding up on the rounding bit is right unless the value lies exactly
    // halfway, with an even significand below it.
    if (s.low <= 1 && q >= F::min_tie_exponent && q <= F::max_tie_exponent && (s.m & 3) == 1 &&
        (s.m << s.shift) == s.high)
        s.m &= ~std::uint64_t{1};
    return std::min(normal_bits<F>(s.m, s.power2), infinity);
}

template <class F>
typename F::Float with_sign(std::uint64_t magnitude, bool negative) {
    constexpr int sign_bit = 8 * sizeof(typename F::Bits) - 1;
    const std::uint64_t sign = negative ? std::uint64_t{1} << sign_bit : 0;
    return std::bit_cast<typename F::Float>(static_cast<typename F::Bits>(magnitude | sign));
}

template <class F>
bool nearest_cut(std::uint64_t w, long long q, bool negative, typename F::Float &out) {
    const std::uint64_t down = nearest_magnitude<F>(w, q);
    if (nearest_magnitude<F>(w + 1, q) != down) return false;
    out = with_sign<F>(down, negative);
    return true;
}

}  // namespace detail

// For any w below 2^64, exactly as it stands.
inline double nearest_double(std::uint64_t w, long long q, bool negative) {
    return detail::with_sign<detail::Binary64>(detail::nearest_magnitude<detail::Binary64>(w, q), negative);
}

inline float nearest_float(std::uint64_t w, long long q, bool negative) {
    return detail::with_sign<detail::Binary32>(detail::nearest_magnitude<detail::Binary32>(w, q), negative);
}

// For a short decimal (is_short_decimal above), as a reader that knows its
// text is one calls it: nothing is checked.
inline double nearest_short_double(std::uint64_t w, int q, bool negative) {
    return detail::with_sign<detail::Binary64>(detail::short_magnitude<detail::Binary64>(w, q), negative);
}

// For a significand cut to w, with nonzero digits left out after it: the
// nearest value when both w and w + 1 give it, else false.
inline bool nearest_double_cut(std::uint64_t w, long long q, bool negative, double &out) {
    return detail::nearest_cut<detail::Binary64>(w, q, negative, out);
}

inline bool nearest_float_cut(std::uint64_t w, long long q, bool negative, float &out) {
    return detail::nearest_cut<detail::Binary32>(w, q, negative, out);
}

}  // namespace numbers
