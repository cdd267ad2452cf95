// The formatted print: the conversions d i u c s e E f F g G and %%, the
// flags "-+ #0", width and precision (also "*"), and the size letters h, l, L,
// as the C standard defines them, except that every floating digit comes from
// number_text.h.  It is our own so that output is the same on every platform
// and in every locale.
//
// Every function returns the length of the whole text (which may exceed what
// a buffer could hold), or -1 for a format it does not support; a buffer of
// capacity cap > 0 is always terminated and never written past cap bytes, and
// a caller sees that its text was cut when the result is >= cap.  Whenever
// the result is -1, a buffer of capacity cap > 0 is left empty.
//
// Unsupported (-1): size letters other than h (d i u), l (d i u and the floating conversions) and
// L (floating conversions), doubled size letters, any other conversion
// letter (x o p n a ...), a "%" with flags, width or precision before the
// second "%", a conversion cut off by the end of the format, a width or
// precision that does not fit an int, and a text longer than INT_MAX.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>

#include "console/sink.h"
#include "numbers/number_text.h"

// The compiler checks the arguments against the C standard's conversions; on
// Windows plain "printf" would mean its C library's, where "%Lf" takes a double.
#if defined(__MINGW32__)
#define CON_PRINTF_LIKE(fmt, first) __attribute__((format(gnu_printf, fmt, first)))
#else
#define CON_PRINTF_LIKE(fmt, first) __attribute__((format(printf, fmt, first)))
#endif

namespace engines {

int format(char *buf, std::size_t cap, const char *fmt, ...)
    CON_PRINTF_LIKE(3, 4);
int vformat(char *buf, std::size_t cap, const char *fmt, std::va_list ap);

// To standard output (through output.h), in pieces, so the text has no
// length limit.  Also -1 when standard output could not be written.  The
// text before a refused conversion has gone out already: what reached
// standard output cannot be taken back.
int print(const char *fmt, ...) CON_PRINTF_LIKE(1, 2);
int vprint(const char *fmt, std::va_list ap);
// The same into a sink (sink.h): -1 also when it could not be written.
int vprint(console::Sink &dest, const char *fmt, std::va_list ap);

// One value whose type is known only at run time.  format_arg() refuses
// (returns -1, the buffer left empty as for every -1) a format that would read anything but
// this one value as the type it is: a second conversion, a conversion of
// another type or size, a "*" width or precision, or an incomplete
// conversion.  The value fits:
//   Int     d i u c, with no size letter or h
//   Long    d i u with l
//   Double  e E f F g G with no size letter or l
//   String  s with no size letter
// A format without any conversion (only text and "%%") prints its text.
struct Arg {
    enum Kind { Int, Long, Double, String } kind;
    union {
        std::int64_t i;  // Int (an int's range) and Long; signedness follows the conversion
        double d;
        const char *s;
    };
};

// Where the conversion's output (its padding included) lies in the whole
// text: bytes [begin, begin + length).  Both are zero when the format has no
// conversion.
struct Field {
    std::size_t begin, length;
};

// How a format starts: with text, in which a "%" opens the conversion, or
// with the conversion itself, its "%" left out, as a bare conversion spec is
// written: "hd x" formats as "%hd x" would.
enum class Opening : bool { Percent, Bare };

int format_arg(char *buf, std::size_t cap, const char *fmt, const Arg &arg,
               Field *field = nullptr, Opening opening = Opening::Percent);
// The same to standard output, or into a sink, in pieces, so the text has no
// length limit.
int print_arg(const char *fmt, const Arg &arg, Opening opening = Opening::Percent);
int print_arg(console::Sink &dest, const char *fmt, const Arg &arg, Opening opening = Opening::Percent);

// The text of the single conversion "%.<precision><conv>" (conv one of
// "eEfFgG", no flags, no width) of value, whose 16 digits (for a finite
// value) are already known, as sixteen_digits(value, units) gives them: the
// same bytes, result and buffer contract as format() of that conversion,
// without a format to parse or digits to generate again.
int format_floating(char *buf, std::size_t cap, char conv, int precision, double value,
                    numbers::Digits digits, std::uint64_t units);

// The text of "%.<decimals>f" of the finite double whose 16 digits are `u`
// (from sixteen_units), with a comma between every group of three integer
// digits when `grouped` (numbers/digit_groups.h): the same bytes, result and
// cut as format() of that conversion gives, commas aside, from the one fixed
// writer (numbers/fixed_text.h), without a format to parse; -1, with nothing
// written, for decimals below 0.  Unlike format(), it may also write bytes of
// buf past the terminator, up to cap (buf is the caller's scratch): short
// digits go out as whole words.
int format_fixed(char *buf, std::size_t cap, const numbers::SixteenUnits &u, int decimals, bool grouped);

}  // namespace engines
