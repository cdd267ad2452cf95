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

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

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

/* The type code a conversion spec names, or a negative code (after printing
 * the line "cf ERROR") when it names none. */
int8_t cf(const char *spec);

/* The least count (0 to 9) of decimals or digits with which the floating value
 * at `value` prints under the spec's conversion letter and reads back within
 * 1e-9; 10 when no count up to 9 does. */
int prec(const void *value, const char *spec);

/* Prints the value at `value` (for VT_STRING the text itself) as `spec`
 * selects, after "name = " when name is not empty. */
void vpr(const char *name, const void *value, const char *spec);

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
 * nothing is read and `target` is left as it was.
 *
 * Limits:
 * - An answer is one line of at most 39 bytes without its newline.  A longer
 *   line is consumed whole and refused: the default is stored (VT_STRING
 *   keeps its text).  End of input counts as an empty answer.  The answer is
 *   the text before the line's first zero byte.
 * - A unit of more than 34 bytes is shown cut to its first 34.
 * - A dflt outside the int64 range saturates for the integer types and NaN
 *   gives 0; for VT_FLOAT a dflt beyond the single range gives an infinity
 *   (the IEEE conversion, which also raises the overflow flag). */
void vin(const char *prompt, void *target, const char *spec, double dflt,
         const char *unit);

#ifdef __cplusplus
}
#endif

#endif
