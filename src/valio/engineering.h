// The engineering-notation stage of vpr: rewrites the text of a floating value
// as a mantissa of 1 to below 1000, a blank, "E" and an exponent that is a
// multiple of three, followed by the spec suffix: 12345.678 reads
// "12.345678 E3".  Everything is computed again from the value; nothing of the
// text it replaces is read.
//
// The mantissa m of a VT_FLOAT value is a float and rounds to single precision
// at every step, that of a VT_DOUBLE value a double; each product is formed in
// long double (64-bit significand) and rounded when stored into m.  m carries
// the fewest decimals with which it reads back within 1e-9 (prec with "f" or
// "lf").  When m lies so little below 1000 that no decimal is needed, it
// prints as "1000" (999999.9999999999 gives "1000 E3"); with a float, whose
// product can round up to 10 exactly, m can also be 1000 itself (the float
// nearest 1e12, 999999995904, gives "1000 E9").
//
// Values the steps cannot place:
//   - zero, -0.0 included: "0 E0", no sign;
//   - magnitudes below 1e-308 (the subnormal doubles): placed like the others,
//     the scale being taken in long double where 10^-e would leave the double
//     range, so m is 1 to below 1000 and e a multiple of three down to -324;
//   - infinities: "inf" and "-inf"; not-a-number: "nan", whatever its sign.
// Each is followed by the suffix like a number.  They are recognised by their
// bits, so no operation on them raises a floating-point exception.
//
// The suffix is literal text in which "%%" stands for "%", as it would in a
// format; any other "%" is copied as it is, never taken as a conversion.
#pragma once

#include <cstddef>
#include <cstdint>

#include "numbers/number_text.h"

namespace valio {

inline constexpr std::size_t text_capacity = 40;  // 39 characters and the terminator

// Rewrites text (of text_cap bytes) for the VT_FLOAT or VT_DOUBLE value at
// `value`.  Returns the length of the number's text, which starts the text and
// ends before the suffix: the span the grouping stage may touch.  From
// text_capacity on the number always fits; what does not fit, the suffix (or
// below that capacity the number too), is cut at the capacity, never written
// past it.  Any other code, or a capacity of 0, leaves text as it was and
// returns 0.  `known`, when given, are the value's digits (widened, for a
// float) as numbers::sixteen_units gives them, which the stage would otherwise
// generate; `text_length`, when given, receives the length of the whole
// text, suffix included.
std::size_t engineering(const void *value, std::int8_t code, const char *suffix,
                        char *text, std::size_t text_cap = text_capacity,
                        const numbers::SixteenUnits *known = nullptr,
                        std::size_t *text_length = nullptr);

}  // namespace valio
