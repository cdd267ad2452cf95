/* valio: console value routines.
 *
 * Prompt for a typed value with a default (vin), print a value in the form a
 * conversion spec selects (vpr), with the least decimals that represent a
 * floating value (prec), engineering notation for texts with an exponent and
 * comma grouping of integer digits.  cf classifies a spec.
 *
 * Values have fixed widths whatever the platform's own sizes: VT_INT and
 * VT_UINT are 16 bits, VT_LONG and VT_ULONG 32 bits (int16_t, uint32_t, ...
 * at the caller's side).
 */
#ifndef VALIO_H
#define VALIO_H

#include <stddef.h>
#include <stdint.h>
#include <stdio.h>

/* The version of this header; valio_version() gives that of the library
 * that runs.  A minor version adds names and changes none. */
#define VALIO_VERSION_MAJOR 1
#define VALIO_VERSION_MINOR 1
#define VALIO_VERSION_PATCH 0

#ifdef __cplusplus
extern "C" {
#endif

/* "MAJOR.MINOR.PATCH" of the library that runs, such as "1.1.0". */
const char *valio_version(void);

enum {
    VT_CHAR = 0,    /* int8_t (signed character) */
    VT_STRING = 1,  /* zero-terminated text */
    VT_SHORT = 2,   /* int16_t */
    VT_USHORT = 3,  /* uint16_t */
    VT_INT = 4,     /* int16_t */
    VT_UINT = 5,    /* uint16_t */
    VT_LONG = 6,    /* int32_t */
    VT_ULONG = 7,   /* uint32_t */
    VT_FLOAT = 8,   /* float, IEEE single */
    VT_DOUBLE = 9   /* double, IEEE double */
};

/* The type code a conversion spec names, or a negative code (-1 or -3) after
 * printing the line "cf ERROR" when it names none (a null spec gives -1).  The whole spec counts,
 * literal text included, each letter once, with its case: "c" gives VT_CHAR
 * and then "s" VT_STRING; otherwise "d"/"i" set VT_INT, "u" VT_UINT and any
 * of "eEfFgG" VT_FLOAT, each overriding the last; "h" then subtracts 2, and
 * "l"/"L" adds 1 to VT_FLOAT and 2 to anything else.  So "lf" is VT_DOUBLE,
 * "hd" VT_SHORT, "%lf sec" VT_CHAR and "l" alone VT_STRING. */
int8_t valio_cf(const char *spec);

/* The least count n from 0 to 9 for which the floating value at `value`,
 * printed with "%.n" ("%.nl" for VT_DOUBLE) and the spec's leftmost letter of
 * "eEfFgG", reads back to within less than 1e-9 of the value; 10 when no count
 * up to 9 does.  The value is a float when cf(spec) is VT_FLOAT (the text read
 * back is then narrowed to a float too) and a double otherwise.  The count is
 * decimals for f/F, digits after the mantissa's point for e/E and significant
 * digits for g/G.
 *
 * Texts follow the 16-significant-digit rule of every printed number, so a
 * value of about 1e7 and more can miss the tolerance at every count and give
 * 10 (123456789.123456789 under "lf" does).  A trial text is never cut: 1e300
 * under "lf" gives 0, as its whole 301-digit text reads back exactly.
 * Infinities and NaNs give 10, as no text reads back within the tolerance of
 * them; so does a spec without any floating letter, and a null value or
 * spec.  Prints nothing unless cf does (a null spec prints "cf ERROR"). */
int valio_prec(const void *value, const char *spec);

/* Prints the value at `value` (for VT_STRING the text itself) as `spec`
 * selects, after "name = " when name is not empty (never null).  The name, like every text
 * printed, is printed as it is: a "%" in it is no conversion.
 *
 * The value is read at its type's width (VT_INT as int16_t, VT_ULONG as
 * uint32_t, ...).  A spec holding "%" is the format; otherwise the format is
 * "%" and the spec, except that a floating spec becomes "%.", the count prec
 * finds, "l" for VT_DOUBLE, its conversion letter and what follows it ("lf"
 * with 2.0 prints "2", "8.3lf" with 0.25 prints "0.25").  A floating text
 * holding "e" or "E" is rewritten in engineering notation, and the integer
 * digits of types above VT_USHORT are grouped with commas.  When the spec
 * holds a line feed and the text does not, one is printed after it.
 *
 * Instead of the value, only the line "vpr ERROR" is printed:
 * - for a null name or value;
 * - after cf's own line for an unrecognised spec (a null spec too);
 * - for a format of more than 19 characters (a bare integer, character or
 *   text spec of more than 18), which is never cut into another conversion;
 *   for a floating spec the count takes one or two of them;
 * - for a format that would hand the value to a conversion of another type
 *   or size, or holds no complete conversion or more than one: "hf" (VT_LONG
 *   into "%hf"), "l" (VT_STRING into "%l"), "%lf sec" (VT_CHAR into "%lf");
 * - for a text of VT_INT and wider that would not fit 436 characters (a
 *   width such as "%600d"); the text of any double under a spec without "%"
 *   fits, digits and commas included: -DBL_MAX with 10 decimals is 423.
 * Texts of VT_CHAR, VT_STRING, VT_SHORT and VT_USHORT, which pass through no
 * stage, print whole however long they are.
 *
 * Infinities and NaNs print as the formatter gives them: "inf", "-inf",
 * "nan", "-nan" ("INF", "NAN" for E, F and G). */
void valio_vpr(const char *name, const void *value, const char *spec);

/* Prints "prompt [default unit] ? ", reads one line and stores the value it
 * starts with at `target`, or the default when it yields none.
 *
 * The default is shown by vpr("", copy, spec), where the copy is dflt at the
 * target's width: for VT_CHAR and the integer types dflt truncated toward
 * zero to 64 bits and then its low 8, 16 or 32 bits in two's complement
 * (-1.0 gives 65535 for VT_UINT); for VT_FLOAT the nearest single; for
 * VT_DOUBLE dflt itself.  An answer that yields no value stores that same
 * copy, written at the target's full width; a scanned answer is written at
 * exactly that width too, and one outside the type's range is stored as the
 * scan gives it (modulo 2^width: "70000" under "d" stores 4464).
 *
 * For VT_STRING the current text at `target` (room for 40 bytes) is shown
 * and a non-empty answer replaces it; `dflt` and `unit` are not used.
 *
 * An unrecognised spec prints the line "VIN ERROR" after cf's own line; then
 * nothing is read and `target` is left as it was.  So does a null spec, after
 * "prompt [" and "cf ERROR"; a null prompt, target or unit prints only the
 * line "VIN ERROR".
 *
 * Limits:
 * - An answer is one line of at most 39 bytes without its newline.  A longer
 *   line is consumed whole and refused: the default is stored (VT_STRING
 *   keeps its text).  End of input counts as an empty answer; when standard
 *   input and output are both terminals, a newline then ends the prompt's
 *   line, as the operator's Enter would have (the terminal echoes none for
 *   an end of input).  The answer is the text before the line's first zero
 *   byte.
 * - A unit of more than 34 bytes is shown cut to its first 34.
 * - A dflt outside the int64 range saturates for the integer types and NaN
 *   gives 0; for VT_FLOAT a dflt beyond the single range gives an infinity
 *   (as the IEEE conversion does, but without raising the overflow flag).
 *
 * cf, prec, vpr and vin give the same texts and values whatever rounding
 * mode the caller has set (those of round-to-nearest), leave that mode as it
 * was, and raise none of the invalid-operation, division-by-zero and
 * overflow exceptions, whatever the value. */
void valio_vin(const char *prompt, void *target, const char *spec, double dflt,
               const char *unit);

/* cf, prec, vpr and vin are the four above under their short names, which
 * the documents use: valio_cf is cf, and so on.  The library itself calls
 * only the valio_ names, so a program may define a function of a short
 * name for its own use; its calls reach its own function.  Defining
 * VALIO_NO_SHORT_NAMES before this header leaves the short names
 * undeclared, for a program whose own function has another signature. */
#ifndef VALIO_NO_SHORT_NAMES
int8_t cf(const char *spec);
int prec(const void *value, const char *spec);
void vpr(const char *name, const void *value, const char *spec);
void vin(const char *prompt, void *target, const char *spec, double dflt,
         const char *unit);
#endif

/* Streams and buffers.  The same routines on any stream, or into a buffer.
 *
 * valio_fvpr is vpr with every byte it prints (its error lines included)
 * written to `out`.  Its result is the number of bytes written, or -1 when
 * the call was refused (errno EINVAL: vpr printed "vpr ERROR", a null
 * stream) or the stream failed (errno as the stream left it: ENOSPC on a
 * full device, EPIPE on a pipe whose reader has gone).  Like fprintf it
 * hands the bytes to the stream's buffer: a fully buffered stream reports a
 * failure when its buffer is written out.
 *
 * valio_snvpr writes the same bytes into buf with snprintf's contract: buf
 * may be null when cap is 0; it is terminated whenever cap > 0; the result
 * is the whole length, so a result >= cap shows that the text was cut.  A
 * refused call gives -1 (errno EINVAL), buf holding its error lines as far
 * as they fit.
 *
 * valio_fvin is vin with its prompt on `out` and its answer from `in`: 1
 * when the answer was stored, 0 when the default was stored (an answer that
 * yields no value, end of input), -1 when the call was refused ("VIN ERROR",
 * the target untouched; errno EINVAL, also for a null stream) or a stream
 * failed (errno as it left it; the target then holds what was stored).  The
 * line feed vin writes after an end of input at a terminal is written when
 * `in` and `out` are both terminals.
 *
 * Each call holds the lock of its stream (valio_fvin: that of `out`, then
 * that of `in`) for everything it writes and reads, as vpr and vin hold
 * those of standard output and input: lines of calls in several threads
 * never mix. */
int valio_fvpr(FILE *out, const char *name, const void *value, const char *spec);
int valio_snvpr(char *buf, size_t cap, const char *name, const void *value, const char *spec);
int valio_fvin(FILE *in, FILE *out, const char *prompt, void *target, const char *spec,
               double dflt, const char *unit);

/* Typed calls.  vpr and vin trust the spec to name the type of the object
 * at the address they are given.  VALIO_PRINT and VALIO_PROMPT take a typed
 * pointer instead and pass what it points to, its kind and its size in
 * bytes, along: a spec that names another type prints the routine's error
 * line ("vpr ERROR", "VIN ERROR") alone: nothing is read from or written to
 * the object, and no input is read.  With a matching pointer they print and
 * store exactly what vpr and vin do.
 *
 *   int16_t count = 3;
 *   VALIO_PRINT("count", &count, "d\n");    prints "count = 3" and a line feed
 *   VALIO_PRINT("count", &count, "ld\n");   prints the line "vpr ERROR"
 *
 * An object matches a type code when it has that code's width and
 * signedness: int16_t for "hd", "d", "i"; uint16_t for "hu", "u"; int32_t
 * for "ld"; uint32_t for "lu"; float for "f", "e", "g"; double for "lf",
 * "le"; an 8-bit character for "c"; a char pointer or array, a text, for
 * "s".  So an int of 32 bits does not match "d", nor a long of 64 bits "ld".
 * A spec that names no type, and a null pointer, give the same lines as the
 * untyped call.  The check is made when the call runs; in C++,
 * valio::print and valio::prompt of valio.hpp check a literal spec while
 * compiling.
 *
 * In C the macros need C11 (_Generic).  A text is a char array or a char
 * pointer.  VALIO_PROMPT and VALIO_FPROMPT write a whole answer line into a
 * text target, so they take a text target only as the address of an array
 * of 40 characters or more (&name, for char name[40]), whose room they see:
 * the address of a smaller array does not compile, and a char pointer,
 * whose room they cannot see, is refused for "s" when the call runs ("VIN
 * ERROR", nothing read or written); it still serves "c", as one character.
 * VALIO_PRINT takes a text through a char pointer or an array's address. */
enum {
    VALIO_KIND_OTHER = 0,      /* matches no type code */
    VALIO_KIND_CHARACTER = 1,  /* one 8-bit character: VT_CHAR */
    VALIO_KIND_TEXT = 2,       /* a text (size: its room, for vin): VT_STRING */
    VALIO_KIND_CHAR = 3,       /* C's char: a character or a text */
    VALIO_KIND_SIGNED = 4,     /* signed integer */
    VALIO_KIND_UNSIGNED = 5,   /* unsigned integer */
    VALIO_KIND_FLOATING = 6,   /* floating value */
    VALIO_KIND_LONG_DOUBLE = 7 /* long double: matches no type code, even
                                  where it is the same size as double */
};

/* vpr and vin for an object of that kind and size. */
void valio_print(const char *name, const void *value, int kind, size_t size,
                 const char *spec);
void valio_prompt(const char *prompt, void *target, int kind, size_t size,
                  const char *spec, double dflt, const char *unit);
/* valio_fvpr, valio_snvpr and valio_fvin for an object of that kind and size;
 * a refused object gives -1 with errno EINVAL after the error line. */
int valio_fprint(FILE *out, const char *name, const void *value, int kind, size_t size,
                 const char *spec);
int valio_snprint(char *buf, size_t cap, const char *name, const void *value, int kind,
                  size_t size, const char *spec);
int valio_fprompt(FILE *in, FILE *out, const char *prompt, void *target, int kind, size_t size,
                  const char *spec, double dflt, const char *unit);

#ifdef __cplusplus
}
#endif

#if defined(__cplusplus) && __cplusplus >= 201103L
/* The same macros in C++, where overloads on the pointer's type give the
 * kind without evaluating the pointer. */
constexpr int valio_kind_of_(const char * /*object*/) { return VALIO_KIND_CHAR; }
template <size_t N>
constexpr int valio_kind_of_(const char (* /*object*/)[N]) { return VALIO_KIND_TEXT; }
constexpr int valio_kind_of_(const signed char * /*object*/) { return VALIO_KIND_CHARACTER; }
constexpr int valio_kind_of_(const unsigned char * /*object*/) { return VALIO_KIND_CHARACTER; }
constexpr int valio_kind_of_(const short * /*object*/) { return VALIO_KIND_SIGNED; }
constexpr int valio_kind_of_(const int * /*object*/) { return VALIO_KIND_SIGNED; }
constexpr int valio_kind_of_(const long * /*object*/) { return VALIO_KIND_SIGNED; }
constexpr int valio_kind_of_(const long long * /*object*/) { return VALIO_KIND_SIGNED; }
constexpr int valio_kind_of_(const unsigned short * /*object*/) { return VALIO_KIND_UNSIGNED; }
constexpr int valio_kind_of_(const unsigned * /*object*/) { return VALIO_KIND_UNSIGNED; }
constexpr int valio_kind_of_(const unsigned long * /*object*/) { return VALIO_KIND_UNSIGNED; }
constexpr int valio_kind_of_(const unsigned long long * /*object*/) { return VALIO_KIND_UNSIGNED; }
constexpr int valio_kind_of_(const float * /*object*/) { return VALIO_KIND_FLOATING; }
constexpr int valio_kind_of_(const double * /*object*/) { return VALIO_KIND_FLOATING; }
constexpr int valio_kind_of_(const long double * /*object*/) { return VALIO_KIND_LONG_DOUBLE; }
template <class T>
constexpr int valio_kind_of_(const T * /*object*/) { return VALIO_KIND_OTHER; }
#define VALIO_KIND_OF_(ptr) valio_kind_of_(decltype(&*(ptr)){})
template <bool Fits>
constexpr int valio_text_room_seen_() {
    static_assert(Fits, "VALIO_PROMPT: a text target must have room for 40 characters");
    return 0;
}
#define VALIO_TEXT_ROOM_SEEN_(ptr) \
    ((void)valio_text_room_seen_<VALIO_KIND_OF_(ptr) != VALIO_KIND_TEXT || sizeof *(ptr) >= 40>())
#elif !defined(__cplusplus)
/* A char array's address is a text: the array, converted to a pointer as
 * _Generic converts its operand, is a char pointer (a pointer to a char
 * pointer is no text). */
#define VALIO_KIND_OF_(ptr) _Generic((ptr), \
    char **: VALIO_KIND_OTHER, \
    const char **: VALIO_KIND_OTHER, \
    char *const *: VALIO_KIND_OTHER, \
    const char *const *: VALIO_KIND_OTHER, \
    default: VALIO_KIND_OF_OBJECT_(ptr))
#define VALIO_KIND_OF_OBJECT_(ptr) _Generic(*(ptr), \
    char *: VALIO_KIND_TEXT, \
    const char *: VALIO_KIND_TEXT, \
    char: VALIO_KIND_CHAR, \
    signed char: VALIO_KIND_CHARACTER, \
    unsigned char: VALIO_KIND_CHARACTER, \
    short: VALIO_KIND_SIGNED, \
    int: VALIO_KIND_SIGNED, \
    long: VALIO_KIND_SIGNED, \
    long long: VALIO_KIND_SIGNED, \
    unsigned short: VALIO_KIND_UNSIGNED, \
    unsigned: VALIO_KIND_UNSIGNED, \
    unsigned long: VALIO_KIND_UNSIGNED, \
    unsigned long long: VALIO_KIND_UNSIGNED, \
    float: VALIO_KIND_FLOATING, \
    double: VALIO_KIND_FLOATING, \
    long double: VALIO_KIND_LONG_DOUBLE, \
    default: VALIO_KIND_OTHER)
/* A compile error for a text target whose room is seen and too small. */
#define VALIO_TEXT_ROOM_SEEN_(ptr) \
    ((void)sizeof(struct { \
        _Static_assert(VALIO_KIND_OF_(ptr) != VALIO_KIND_TEXT || sizeof *(ptr) >= 40, \
                       "VALIO_PROMPT: a text target must have room for 40 characters"); \
        int valio_room_; \
    }))
#endif

/* Each argument is evaluated once; what the pointer points to is only looked
 * at for its type and size, never read by the macro itself. */
#define VALIO_PRINT(name, ptr, spec) \
    valio_print((name), (ptr), VALIO_KIND_OF_(ptr), sizeof *(ptr), (spec))
#define VALIO_PROMPT(prompt, ptr, spec, dflt, unit) \
    (VALIO_TEXT_ROOM_SEEN_(ptr), \
     valio_prompt((prompt), (ptr), VALIO_KIND_OF_(ptr), sizeof *(ptr), (spec), (dflt), (unit)))
#define VALIO_FPRINT(out, name, ptr, spec) \
    valio_fprint((out), (name), (ptr), VALIO_KIND_OF_(ptr), sizeof *(ptr), (spec))
#define VALIO_SNPRINT(buf, cap, name, ptr, spec) \
    valio_snprint((buf), (cap), (name), (ptr), VALIO_KIND_OF_(ptr), sizeof *(ptr), (spec))
#define VALIO_FPROMPT(in, out, prompt, ptr, spec, dflt, unit) \
    (VALIO_TEXT_ROOM_SEEN_(ptr), \
     valio_fprompt((in), (out), (prompt), (ptr), VALIO_KIND_OF_(ptr), sizeof *(ptr), (spec), \
                   (dflt), (unit)))

#endif
