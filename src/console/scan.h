// The formatted scan of a text, and decimal text to double.  Only decimal
// forms are read: no hexadecimal, no "inf" or "nan".
#pragma once

namespace con {

inline constexpr int scan_eof = -1;

// Scans `text` with a format of exactly one conversion, one of
//   "%c"                 char (the first character, white space included)
//   "%hd" "%d"           int16_t     "%hu" "%u"  uint16_t
//   "%ld"                int32_t     "%lu"       uint32_t
//   "%e" .. "%G"         float       "%le" .. "%lG"  double
// and writes exactly that width at target.  Numeric conversions skip leading
// white space and read the longest prefix that forms a number of their kind.
// Returns 1 when a value was assigned, 0 when the text does not start with
// one (or the format is not one of the above), scan_eof when the text ends
// before the conversion could start.
int scan(const char *text, const char *fmt, void *target);

// The longest decimal prefix of text (after white space) as the nearest
// double: [+-] digits [. digits] [(e|E) [+-] digits], at least one digit in
// the mantissa.  Beyond the double range it gives an infinity, below it a
// signed zero.  *end (if end is not null) points past what was read, or at
// text when nothing was.
double parse_double(const char *text, const char **end);
float parse_float(const char *text, const char **end);

}  // namespace con
