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
 * starts with at `target`, or the default when it yields none. */
void vin(const char *prompt, void *target, const char *spec, double dflt,
         const char *unit);

#ifdef __cplusplus
}
#endif

#endif
