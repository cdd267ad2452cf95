// The count search of prec for a value whose 16 digits are already known, so
// that vpr generates the digits of a value once for both the count and the
// text.
#pragma once

#include <cstdint>

#include "numbers/number_text.h"
#include "valio/spec.h"

namespace valio {

// The count when no count up to 9 meets the tolerance.
inline constexpr int no_count = 10;

// prec's count for the value at `value`, of the type and under the letter
// that `spec` names.
int prec_of(const void *value, const Spec &spec);

// prec's count for the finite value x whose digits are `digits` and, as one
// integer, `units` (both from sixteen_digits(x, units)), under the conversion
// letter `letter` (one of "eEfFgG").  For a VT_FLOAT value x is the float
// widened, and `single` compares as floats.
int prec_of_digits(double x, const numbers::Digits &digits, std::uint64_t units, char letter,
                   bool single);

// The same from the digits as one integer, `u` from sixteen_units(x).
int prec_of_units(double x, const numbers::SixteenUnits &u, char letter, bool single);

// prec's count under "lf" of the double x whose digits u place their point
// from -9 to 6 (magnitudes from 10^-10 to below 10^6), with the text that
// count gives: x rounded as that text rounds it, as its whole part and nine
// decimals, of which the text shows the first `count`.
struct NineDecimals {
    std::uint64_t whole;
    std::uint32_t decimals;  // below 10^9, the first decimal the most significant
    int count;
};
NineDecimals fixed_nine_decimals(double x, numbers::SixteenUnits u);

}  // namespace valio
