#include "floating/accurate_math.h"

#include <bit>

namespace floating {
namespace {

// The alternating series first - first z/d(1) + first z^2/(d(1) d(2)) - ...
// with d(k) = (2k + offset - 1)(2k + offset), for z <= 4 formed to within a
// unit of 2^-256: sin (offset 1, first y <= 1.6) and cos (offset 0, first
// 1).  Each term is the last times z, then divided by d(k), both rounded
// down, so its error is its share z / d(k) of the last term's error, plus
// (last term + 1) / d(k) + 1 <= 2 units.  That share is at most 2/3 of it
// but for the cosine's first term (z / 2 <= 2 of the exact 1 before it):
// no term is off by more than 6 units.  The terms fall below one unit
// within 40 (1.6^57 / 57! and 4^31 / 62! are below 2^-256): at most
// 40 x 6 units from the terms kept, and 18 from the tail left out.
Fixed alternating_series(const Fixed &first, const Fixed &z, std::uint32_t offset) {
    Fixed term = first, sum = first;
    for (std::uint32_t k = 1; !is_zero(term); ++k) {
        term = quotient(product(term, z), (2 * k + offset - 1) * (2 * k + offset));
        sum = (k % 2 == 1) ? sum - term : sum + term;
    }
    return sum;
}

// log10 2 and 1 / ln 10, rounded down to 2^-256.
constexpr Fixed log10_of_2{{0x5be631e5, 0xc52f3793, 0xa1e8f9a4, 0x13569862, 0x05be48bc,
                            0x47c4acd6, 0x7de7fbcc, 0x4d104d42, 0x00000000}};
constexpr Fixed one_over_ln10{{0x7bc7529e, 0x1d1f96a2, 0x22e4d101, 0x1f71a301, 0xd699ee19,
                               0x9aadd557, 0x9b9438ca, 0x6f2dec54, 0x00000000}};

// atanh t = t + t^3/3 + t^5/5 + ... for 0 <= t < 0.172 formed to a unit,
// to 106 units: z = t^2 is formed to 2 units, each power to 2 (its share of
// the last power's error, z < 0.03 of it, and 1.4 units), each term to 2;
// the powers fall below one unit within 52 terms (z < 2^-5), and the tail
// left out is below 3 units.
Fixed inverse_tanh(const Fixed &t) {
    const Fixed z = product(t, t);
    Fixed power = t, sum = t;
    for (std::uint32_t k = 1; !is_zero(power); ++k) {
        power = product(power, z);
        sum = sum + quotient(power, 2 * k + 1);
    }
    return sum;
}

}  // namespace

Fixed accurate_sine(const Fixed &y) { return alternating_series(y, product(y, y), 1); }

Fixed accurate_cosine(const Fixed &x) { return alternating_series(fixed(1), product(x, x), 0); }

// log10 x = k log10 2 + 2 atanh((m - 1) / (m + 1)) / ln 10 for x = m 2^k,
// 1/sqrt 2 <= m < sqrt 2.  With m = n / one for an integer n and a power of
// two one, (m - 1) / (m + 1) is (n - one) / (n + one), a quotient of
// integers, rounded down to 2^-256.  Errors: k log10 2 to |k| <= 1074 units,
// 2 atanh to 212 and its product by 1 / ln 10 to 95 more: below 1400 units.
Fixed accurate_log10(double x) {
    const auto bits = std::bit_cast<std::uint64_t>(x);
    const auto biased = static_cast<int>(bits >> 52);
    constexpr std::uint64_t hidden = std::uint64_t{1} << 52;
    std::uint64_t n = bits & (hidden - 1);
    int k = 0;  // x = n 2^(k - 52) with hidden <= n < 2 hidden
    if (biased == 0) {
        k = -1022;
        for (; n < hidden; n <<= 1) --k;
    } else {
        n |= hidden;
        k = biased - 1023;
    }
    std::uint64_t one = hidden;
    if (n > 0x16a09e667f3bcc) {  // 2^52 sqrt 2, rounded down
        one = 2 * hidden;
        ++k;
    }
    const bool below_one = n < one;
    const Fixed t = below_one ? fraction(one - n, one + n) : fraction(n - one, n + one);
    Fixed log = product(product(inverse_tanh(t), 2u), one_over_ln10);
    if (below_one) log = negated(log);
    const Fixed k_part = product(log10_of_2, static_cast<std::uint32_t>(k < 0 ? -k : k));
    return k < 0 ? log - k_part : log + k_part;
}

}  // namespace floating
