// Unsigned 128-bit integers for the exact steps of the number path: the full
// product of two 64-bit integers, shifts, the bits below a shift, and the
// division of a 128-bit integer by a 64-bit one.  Where the compiler has
// unsigned __int128 the helpers are that type's operators, so 64-bit targets
// keep their speed; elsewhere (32-bit targets) the same contracts are kept
// with two 64-bit halves.  Both forms are always compiled, so the portable
// one is tested against the native one wherever the native one exists.
#pragma once

#include <cstdint>

namespace numbers::u128 {

// Two 64-bit halves: the value is hi x 2^64 + lo.
struct Halves {
    std::uint64_t hi;
    std::uint64_t lo;
    constexpr bool operator==(const Halves &) const = default;  // GCOVR_EXCL_BR_LINE: the defaulted comparison's short cut
};

namespace portable {

using U128 = Halves;

constexpr U128 from64(std::uint64_t v) { return {0, v}; }
constexpr U128 joined(std::uint64_t hi, std::uint64_t lo) { return {hi, lo}; }
constexpr std::uint64_t low64(U128 v) { return v.lo; }
constexpr std::uint64_t high64(U128 v) { return v.hi; }

// The exact product a x b, from four 32 x 32 -> 64-bit products.
constexpr U128 product(std::uint64_t a, std::uint64_t b) {
    const std::uint64_t a_lo = a & 0xffffffffu, a_hi = a >> 32;
    const std::uint64_t b_lo = b & 0xffffffffu, b_hi = b >> 32;
    const std::uint64_t ll = a_lo * b_lo, lh = a_lo * b_hi;
    const std::uint64_t hl = a_hi * b_lo, hh = a_hi * b_hi;
    // The middle column: at most 3 x (2^32 - 1), no overflow.
    const std::uint64_t mid = (ll >> 32) + (lh & 0xffffffffu) + (hl & 0xffffffffu);
    return {hh + (lh >> 32) + (hl >> 32) + (mid >> 32), (mid << 32) | (ll & 0xffffffffu)};
}

// v shifted by n bits, 0 <= n < 128; bits shifted past either end are lost.
constexpr U128 shifted_left(U128 v, int n) {
    if (n == 0) return v;
    if (n >= 64) return {v.lo << (n - 64), 0};
    return {(v.hi << n) | (v.lo >> (64 - n)), v.lo << n};
}
constexpr U128 shifted_right(U128 v, int n) {
    if (n == 0) return v;
    if (n >= 64) return {0, v.hi >> (n - 64)};
    return {v.hi >> n, (v.lo >> n) | (v.hi << (64 - n))};
}

// The n lowest bits of v, 0 <= n <= 128.
constexpr U128 low_bits(U128 v, int n) {
    if (n >= 128) return v;
    if (n >= 64) return {n == 64 ? 0 : v.hi & ((std::uint64_t{1} << (n - 64)) - 1), v.lo};
    return {0, n == 0 ? 0 : v.lo & ((std::uint64_t{1} << n) - 1)};
}

// 2^n, 0 <= n < 128.
constexpr U128 power_of_two(int n) { return shifted_left(from64(1), n); }

constexpr bool less(U128 a, U128 b) { return a.hi != b.hi ? a.hi < b.hi : a.lo < b.lo; }
constexpr bool equal(U128 a, U128 b) { return a == b; }

// n / d and n % d, for d > 0 and a quotient that fits 64 bits (high64(n) < d):
// long division in base 2^32 with the divisor normalised, two digits of
// quotient each estimated from the top digits and corrected at most twice.
constexpr std::uint64_t quotient(U128 n, std::uint64_t d, std::uint64_t &remainder) {
    int s = 0;
    while ((d << s >> 63) == 0) ++s;  // d > 0, so this stops by s = 63
    d <<= s;
    const U128 un = shifted_left(n, s);  // high64(n) < d keeps every bit
    const std::uint64_t d1 = d >> 32, d0 = d & 0xffffffffu;
    const std::uint64_t u1 = un.lo >> 32, u0 = un.lo & 0xffffffffu;

    // One base-2^32 digit of the quotient of (top x 2^32 + next) by d, where
    // top < d: returns the digit and leaves the remainder in top.
    auto digit = [d, d1, d0](std::uint64_t &top, std::uint64_t next) {
        std::uint64_t q = top / d1, r = top % d1;
        while (q >> 32 != 0 || q * d0 > ((r << 32) | next)) {
            --q;
            r += d1;
            if (r >> 32 != 0) break;
        }
        top = ((top << 32) | next) - q * d;  // exact modulo 2^64, and below d
        return q;
    };
    std::uint64_t top = un.hi;
    const std::uint64_t q1 = digit(top, u1);
    const std::uint64_t q0 = digit(top, u0);
    remainder = top >> s;
    return (q1 << 32) | q0;
}

}  // namespace portable

#if defined(__SIZEOF_INT128__)

namespace native {

__extension__ using U128 = unsigned __int128;

constexpr U128 from64(std::uint64_t v) { return v; }
constexpr U128 joined(std::uint64_t hi, std::uint64_t lo) { return static_cast<U128>(hi) << 64 | lo; }
constexpr std::uint64_t low64(U128 v) { return static_cast<std::uint64_t>(v); }
constexpr std::uint64_t high64(U128 v) { return static_cast<std::uint64_t>(v >> 64); }
constexpr U128 product(std::uint64_t a, std::uint64_t b) { return static_cast<U128>(a) * b; }
constexpr U128 shifted_left(U128 v, int n) { return v << n; }
constexpr U128 shifted_right(U128 v, int n) { return v >> n; }
constexpr U128 low_bits(U128 v, int n) { return n >= 128 ? v : v & ((U128{1} << n) - 1); }
constexpr U128 power_of_two(int n) { return U128{1} << n; }
constexpr bool less(U128 a, U128 b) { return a < b; }
constexpr bool equal(U128 a, U128 b) { return a == b; }
constexpr std::uint64_t quotient(U128 n, std::uint64_t d, std::uint64_t &remainder) {
    remainder = static_cast<std::uint64_t>(n % d);
    return static_cast<std::uint64_t>(n / d);
}

}  // namespace native

using namespace native;

#else

using namespace portable;

#endif

}  // namespace numbers::u128
