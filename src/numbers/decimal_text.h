// Decimal digits of integers, the one writer behind every integer the
// library prints, and the one test for a decimal digit: exactly '0'..'9',
// whatever the locale.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

#include "numbers/byte_order.h"
#include "numbers/uint128.h"

namespace numbers {

constexpr bool is_decimal_digit(char c) { return c >= '0' && c <= '9'; }

// 2^64 - 1 has 20 digits.
inline constexpr std::size_t decimal_digits_max = std::numeric_limits<std::uint64_t>::digits10 + 1;
static_assert(decimal_digits_max == 20);

// 10^k for k from 0 to 19.
inline constexpr std::uint64_t powers_of_ten[decimal_digits_max] = {
    1u, 10u, 100u, 1000u, 10000u, 100000u, 1000000u, 10000000u, 100000000u, 1000000000u,
    10000000000u, 100000000000u, 1000000000000u, 10000000000000u, 100000000000000u,
    1000000000000000u, 10000000000000000u, 100000000000000000u, 1000000000000000000u,
    10000000000000000000u};

// The number of decimal digits of n; 1 for 0.  The bit length gives the
// digit count or one less (1233 / 4096 is just above log10(2)), and one
// comparison settles it.
constexpr std::size_t decimal_length(std::uint64_t n) {
    static_assert(sizeof(std::uint64_t) * 8 * 1233 >> 12 < decimal_digits_max);
    const auto bits = static_cast<std::size_t>(std::bit_width(n | 1));
    const std::size_t below = (bits * 1233) >> 12;
    return below + ((n | 1) >= powers_of_ten[below] ? 1 : 0);
}

// v / 10^k and v % 10^k for v below 2^54 (every integer of 16 digits) and
// k from 1 to 16, by a multiplication and a shift, since a division by a
// number known only at run time costs tens of cycles.  With l the bit length
// of 10^k, the multiplier is the least integer not below 2^(63 + l) / 10^k,
// which fits 64 bits; its excess over the exact quotient is below 10^k, so
// over any v below 2^54 the product errs by less than 2^(54 + l) / 2^(63 + l)
// of one unit of the quotient and never reaches the next one.
struct PowerOfTenSplit {
    std::uint64_t quotient, remainder;
};

namespace detail {

struct Reciprocal {
    std::uint64_t multiplier;
    int shift;  // after taking the high 64 bits of the product
};

constexpr std::array<Reciprocal, 17> reciprocals_of_ten = [] {
    std::array<Reciprocal, 17> t{};
    std::uint64_t p = 1;
    for (std::size_t k = 1; k < t.size(); ++k) {
        p *= 10;
        const int l = static_cast<int>(std::bit_width(p));
        std::uint64_t rest = 0;
        const std::uint64_t q = u128::quotient(u128::power_of_two(63 + l), p, rest);
        t[k] = {q + (rest != 0 ? 1 : 0), l - 1};
    }
    return t;
}();

}  // namespace detail

inline PowerOfTenSplit split_at_power_of_ten(std::uint64_t v, int k) {
    const detail::Reciprocal &r = detail::reciprocals_of_ten[static_cast<std::size_t>(k)];
    const std::uint64_t q = u128::high64(u128::product(v, r.multiplier)) >> r.shift;
    return {q, v - q * powers_of_ten[static_cast<std::size_t>(k)]};
}

// v (below 2^54) with its last `dropped` digits (1 to 16) rounded off half
// away from zero, the one rule every printed text keeps to: the digits kept,
// one more where the dropped ones make half a unit of the last kept digit or
// more (so the kept digits may reach the next power of ten), what was dropped,
// and whether it rounded up.
struct RoundedOff {
    std::uint64_t kept, dropped;
    bool up;
};

inline RoundedOff rounded_off(std::uint64_t v, int dropped) {
    const PowerOfTenSplit split = split_at_power_of_ten(v, dropped);
    const bool up = split.remainder >= powers_of_ten[static_cast<std::size_t>(dropped)] - split.remainder;
    return {split.quotient + (up ? 1u : 0u), split.remainder, up};
}


// The eight digits of v (below 10^8) as the bytes of one word, the first
// digit in the lowest byte, so that storing the word writes them in order.
// The halves, then the quarters, then the single digits are split in
// parallel lanes of the word: v / 10000 and v % 10000 in 32-bit lanes, each
// split by 100 in 16-bit lanes, each of those by 10 in bytes.  The
// reciprocals are exact over each lane's range (10486 / 2^20 below 10^4,
// 103 / 2^10 below 100), and no lane's product reaches the next lane.
inline std::uint64_t eight_digit_chars(std::uint32_t v) {
    const std::uint64_t halves = (v / 10000) | (std::uint64_t{v % 10000} << 32);
    const std::uint64_t hundreds = ((halves * 10486) >> 20) & 0x0000007F0000007Fu;
    const std::uint64_t quarters = hundreds | ((halves - hundreds * 100) << 16);
    const std::uint64_t tens = ((quarters * 103) >> 10) & 0x000F000F000F000Fu;
    const std::uint64_t digits = tens | ((quarters - tens * 10) << 8);
    return digits | 0x3030303030303030u;
}

// Writes v (below 10^8) as exactly eight digits.
inline void write_eight_digits(char *p, std::uint32_t v) {
    store_little64(p, eight_digit_chars(v));
}

// Writes v (below 10^n) as exactly n digits, n from 1 to 16, and returns
// their end.  The digits go out as whole words, so up to 8 - n bytes past
// the end may be written too: the caller has room for them and writes over
// them or ignores them.
inline char *write_exact_digits(char *p, std::uint64_t v, int n) {
    constexpr std::uint64_t ten8 = 100000000u;
    const int high = n > 8 ? n - 8 : n;  // the digits of the first word
    const std::uint64_t first = n > 8 ? v / ten8 : v;
    const std::uint64_t chars = eight_digit_chars(static_cast<std::uint32_t>(first)) >> (8 * (8 - high));
    store_little64(p, chars);
    if (n > 8) write_eight_digits(p + high, static_cast<std::uint32_t>(v % ten8));
    return p + n;
}

// The decimal digits of n at the end of the digit_runs_length bytes at
// `digits`, most significant first; returns where they start.  Eight digits at a time: n is split into up to
// three runs of eight, and the leading zeros of the first run are passed
// over.
inline constexpr std::size_t digit_runs_length = std::size_t{3} * 8;
inline const char *decimal_digits(std::uint64_t n, char *digits) {
    constexpr std::uint64_t ten8 = 100000000u;
    const auto low = static_cast<std::uint32_t>(n % ten8);
    const std::uint64_t rest = n / ten8;
    write_eight_digits(digits + 16, low);
    if (rest != 0) {
        write_eight_digits(digits + 8, static_cast<std::uint32_t>(rest % ten8));
        if (rest >= ten8) write_eight_digits(digits, static_cast<std::uint32_t>(rest / ten8));
    }
    return digits + digit_runs_length - decimal_length(n);
}

// Writes the decimal digits of n, most significant first, without a sign or
// a terminator; returns the end.
inline char *write_decimal(char *out, std::uint64_t n) {
    char digits[digit_runs_length];
    const char *first = decimal_digits(n, digits);
    const auto length = static_cast<std::size_t>(digits + digit_runs_length - first);
    std::memcpy(out, first, length);
    return out + length;
}

}  // namespace numbers
