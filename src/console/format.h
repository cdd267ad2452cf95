// The formatted print: the conversions d i u c s e E f F g G and %%, the
// flags "-+ #0", width and precision (also "*"), and the size letters h, l, L,
// as the C standard defines them, except that every floating digit comes from
// number_text.h.  It is our own so that output is the same on every platform
// and in every locale.
//
// Every function returns the length of the whole text (which may exceed what
// a buffer could hold), or -1 for a format it does not support; a buffer of
// capacity cap > 0 is always terminated and never written past cap bytes.
#pragma once

#include <cstdarg>
#include <cstddef>

namespace con {

int format(char *buf, std::size_t cap, const char *fmt, ...)
    __attribute__((format(printf, 3, 4)));
int vformat(char *buf, std::size_t cap, const char *fmt, std::va_list ap);

// To standard output (through output.h).
int print(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
int vprint(const char *fmt, std::va_list ap);

// One value whose type is known only at run time.  format_arg() refuses
// (returns -1, leaving the buffer empty) a format that would read anything but
// this one value as the type it is: a second conversion, a conversion of
// another type or size, or an incomplete conversion.
struct Arg {
    enum Kind { Int, Long, Double, String } kind;
    union {
        long i;          // Int (an int's range) and Long; signedness follows the conversion
        double d;
        const char *s;
    };
};
int format_arg(char *buf, std::size_t cap, const char *fmt, const Arg &arg);

}  // namespace con
