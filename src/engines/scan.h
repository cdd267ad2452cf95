// The formatted scan of a text, and decimal text to double.  Only decimal
// forms are read: no hexadecimal, no "inf" or "nan".  Nothing here depends on
// the locale or allocates.
#pragma once

namespace engines {

inline constexpr int scan_eof = -1;

// Scans `text` with a format of exactly one conversion, one of
//   "%c"                 char (the first character, white space included)
//   "%hd" "%d"           int16_t     "%hu" "%u"  uint16_t
//   "%ld"                int32_t     "%lu"       uint32_t
//   "%e" .. "%G"         float       "%le" .. "%lG"  double
// and writes exactly that width at target (which need not be aligned);
// nothing is written unless a value is assigned.
//
// Numeric conversions skip leading white space (' ', '\t', '\n', '\v', '\f',
// '\r', whatever the locale) and read the longest prefix that forms a number
// of their kind; the rest of the text is ignored.
//
// Integers are [+-] digits.  A value out of the target's range wraps: the
// digits are accumulated modulo 2^64, negated for "-", and the low 16 or 32
// bits are stored, so "-1" under "%u" stores 65535 and "70000" under "%d"
// stores 4464.  "2.5" under "%d" stores 2, "1,234" stores 1.
//
// The floating conversions all read the forms of parse_double (float ones
// round the text directly to the nearest float, not through a double).
//
// Returns 1 when a value was assigned, 0 when the text does not start with
// one (or the format is not one of the above), scan_eof when the text ends
// before the conversion could start: an empty text, or for the numeric
// conversions a text of white space only.
int scan(const char *text, const char *fmt, void *target);

// What a conversion of scan() stores, for a caller that knows the type of
// its target and so has no format to write: "%c", "%hd" or "%d", "%hu" or
// "%u", "%ld", "%lu", a floating letter, "l" and a floating letter.
enum class ScanTarget : unsigned char { Char, Int16, Uint16, Int32, Uint32, Float, Double };

// scan() of the conversion that stores `kind`.
int scan_into(const char *text, ScanTarget kind, void *target);

// The longest decimal prefix of text (after white space) as the nearest
// double, correctly rounded however many digits it has:
// [+-] digits [. digits] [(e|E) [+-] digits], at least one digit in the
// mantissa; "5." and ".5" are numbers, "." is not, and an exponent marker
// without digits is not part of the number ("1e+" reads 1).  Beyond the
// double range it gives an infinity, below it a signed zero.  *end (if end is
// not null) points past what was read, or at text when nothing was (the value
// is then 0).
double parse_double(const char *text, const char **end);
float parse_float(const char *text, const char **end);

}  // namespace engines
