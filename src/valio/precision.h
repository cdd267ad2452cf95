// The count search of prec for a value whose 16 digits are already known, so
// that vpr generates the digits of a value once for both the count and the
// text.
#pragma once

#include <cstdint>

#include "console/number_text.h"

namespace valio {

// prec's count for the finite value x whose digits are `digits` and, as one
// integer, `units` (both from sixteen_digits(x, units)), under the conversion
// letter `letter` (one of "eEfFgG").  For a VT_FLOAT value x is the float
// widened, and `single` compares as floats.
int prec_of_digits(double x, const con::Digits &digits, std::uint64_t units, char letter,
                   bool single);

}  // namespace valio
