// The digits of every floating value we print.
//
// A value is first rounded to 16 significant decimal digits (correctly, from
// its exact binary value, ties to even), and that digit string is then rounded
// half away from zero to the digits a conversion asks for; positions past the
// 16th significant digit print as 0.  Example: 0.001953125 has the 16 digits
// 1953125000000000 x 10^-2 (0.1953125...e-2); kept to 8 decimals the digit
// after the last kept one is a 5, so it rounds away from zero: "0.00195313".
#pragma once

#include <cstdint>

namespace numbers {

// The significant digits every printed floating value is rounded to first.
inline constexpr int significant_digits = 16;

// A finite value as 16 significant digits: value = 0.d[0]d[1]...d[15] x 10^point.
// Zero has all digits '0' and point 1.
struct Digits {
    char d[significant_digits];
    int point;
    bool negative;  // the sign bit, so -0.0 is negative too
};

// The 16 significant digits of a finite value, rounded as described above.
Digits sixteen_digits(double value);
// The same, also giving the digits as one integer, d[0]d[1]...d[15] (from
// 10^15 to below 10^16, or 0 for zero), which the digit generation has at
// hand anyway.
Digits sixteen_digits(double value, std::uint64_t &units);
Digits sixteen_digits(long double value);

// The same digits as one integer (0 for zero) with the point and the sign,
// without the digit string, for writers that work from the integer.
struct SixteenUnits {
    std::uint64_t units;
    int point;
    bool negative;
};
SixteenUnits sixteen_units(double value);

// floor(log10(a)) for a positive finite double a from 2^-40 to below 2^54,
// read from its binade without generating digits; false, leaving exp10 as it
// was, outside that range or within about 2^-40 of its size of a power of
// ten, where a caller that rounds the logarithm must look closer.
bool plain_decimal_exponent(double a, int &exp10);

// The digit string of `u`, for the writers that need one.
Digits digits_of(const SixteenUnits &u);

// Rounds `digits` half away from zero so that it keeps `count` significant
// digits (count may be 0 or negative: the value then rounds to 0 or to one
// unit of the position kept).  Digits past `count` become '0'; a carry out of
// the first digit raises point by one.  Returns false when the result is zero.
bool round_half_away(Digits &digits, int count);

}  // namespace numbers
