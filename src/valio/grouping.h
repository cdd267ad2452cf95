// The digit-grouping stage of vpr: inserts "," between the groups of three
// digits of the integer part of the printed number.
//
// The stage looks only at the number's own text, the span [begin, begin +
// length) of the text: literal text around it (a unit such as " m2" or
// " in.", or the words before a full spec's "%", as in "Area 51: %lf") holds
// digits and points that belong to no number, so it neither receives commas
// nor decides where the integer part ends.
//
// Where the integer part ends, within the span:
//   - at its last "." when it holds one;
//   - otherwise at its first " E" (an engineering text: mantissa first);
//   - otherwise just after its last decimal digit; no digit, no comma.
// From there the one comma rule (numbers/digit_groups.h), which the fixed
// writer follows too, sets the commas: in every three places towards the
// start of the span, wherever the character before that place is a digit
// '0'..'9'; so no comma follows a sign, a blank, a letter or the start of the
// span, and the leading zeros of a zero-filled field are grouped with the
// other digits.
#pragma once

#include <cstddef>

namespace valio {

// Groups the integer digits of the number text at text[begin, begin + length)
// in place, moving whatever follows it to the right; text has room for cap
// bytes.  A span reaching past the text's end is taken to end there.  When the
// grouped text would not fit in cap bytes the text is left ungrouped: a
// number with only some of its commas would misstate its digits.  Returns
// the number of commas that went in.
std::size_t group_digits(char *text, std::size_t cap, std::size_t begin, std::size_t length);

// The same with the whole text as the number's span.
std::size_t group_digits(char *text, std::size_t cap);

}  // namespace valio
