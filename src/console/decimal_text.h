// Decimal digits of integers, the one writer behind every integer the
// library prints, and the one test for a decimal digit: exactly '0'..'9',
// whatever the locale.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>

namespace con {

constexpr bool is_decimal_digit(char c) { return c >= '0' && c <= '9'; }

// 2^64 - 1 has 20 digits.
inline constexpr std::size_t decimal_digits_max = std::numeric_limits<std::uint64_t>::digits10 + 1;
static_assert(decimal_digits_max == 20);

// The number of decimal digits of n; 1 for 0.
constexpr std::size_t decimal_length(std::uint64_t n) {
    std::size_t k = 1;
    for (; n >= 10; n /= 10) ++k;
    return k;
}

// Writes the decimal digits of n, most significant first, without a sign or
// a terminator; returns the end.
inline char *write_decimal(char *out, std::uint64_t n) {
    char *end = out + decimal_length(n);
    char *p = end;
    do {
        *--p = static_cast<char>('0' + n % 10);
        n /= 10;
    } while (n != 0);
    return end;
}

}  // namespace con
