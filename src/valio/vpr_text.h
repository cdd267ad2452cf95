// The text vpr makes of a value before its stages, by either of its two
// routes.  The short route serves a floating spec without "%": the value's
// digits are generated once for both prec's count and the text, and the
// rebuilt format is never parsed, since it is known to be "%.", the count,
// "l" for a double, the conversion letter and the suffix.  The general route
// formats through the (checked) format and serves every spec.
#pragma once

#include <cfloat>
#include <cstddef>
#include <cstdint>

#include "console/format.h"
#include "valio/engineering.h"

namespace valio {

// The text buffer is larger than the 39 characters callers keep to, so that a
// value of a floating spec without "%" always prints whole.  Its longest text:
// "-", the 309 integer digits of DBL_MAX, ".", 10 decimals (prec's 10) and the
// 13 characters of suffix that "%.10lf" leaves of the format's 19 (a count of
// 9 or less trades a decimal for one more suffix character), then a comma for
// every three integer digits after the first.
inline constexpr std::size_t longest_fixed_double = 1 + (DBL_MAX_10_EXP + 1) + 1 + 10;
inline constexpr std::size_t longest_rebuilt_suffix = format_capacity - 1 - 6;
inline constexpr std::size_t most_commas = DBL_MAX_10_EXP / 3;
inline constexpr std::size_t value_text_capacity =
    longest_fixed_double + longest_rebuilt_suffix + most_commas + 1;
static_assert(DBL_MAX_10_EXP == 308, "64-bit IEEE double");
static_assert(value_text_capacity == 437);
static_assert(value_text_capacity >= text_capacity);

// What the routes return besides a length.
inline constexpr int refused = -1;      // vpr prints "vpr ERROR" instead
inline constexpr int not_covered = -2;  // the short route leaves it to the general one

// Both write the text of the value at `value` for `spec`, whose code
// (cf(spec)) is `code`, into text (cap bytes, always terminated), and where
// the number lies in it into `number`.  They return the length of the whole
// text, which is cap or more when it was cut, or `refused` when the format
// would not fit the format buffer or would take the value as another type.
//
// The general route leaves the format it used in fmt.
int general_text(char *text, std::size_t cap, char (&fmt)[format_capacity],
                 const void *value, const char *spec, std::int8_t code,
                 con::Field &number);

// The short route gives the same bytes for a VT_FLOAT or VT_DOUBLE value
// with a spec without "%"; it returns `not_covered` for any other spec and
// for infinities and NaN.
int bare_floating_text(char *text, std::size_t cap, const void *value,
                       const char *spec, std::int8_t code, con::Field &number);

}  // namespace valio
