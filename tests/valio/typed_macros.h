/* VALIO_PRINT and VALIO_PROMPT compiled as C, one pair of functions for each
 * pointer type, for typed_macros_test.cpp. */
#ifndef TYPED_MACROS_H
#define TYPED_MACROS_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Every pointer type the tests pass to the macros: X(suffix, type). */
#define TYPED_MACRO_TYPES(X) \
    X(char, char)            \
    X(int8, int8_t)          \
    X(uint8, uint8_t)        \
    X(int16, int16_t)        \
    X(uint16, uint16_t)      \
    X(int32, int32_t)        \
    X(uint32, uint32_t)      \
    X(int64, int64_t)        \
    X(float, float)          \
    X(double, double)        \
    X(long_double, long double)

#define TYPED_MACRO_CALLS(suffix, type)                                              \
    void c_print_##suffix(const char *name, const type *value, const char *spec); \
    void c_prompt_##suffix(const char *prompt, type *target, const char *spec,     \
                           double dflt, const char *unit);

TYPED_MACRO_TYPES(TYPED_MACRO_CALLS)

#undef TYPED_MACRO_CALLS

/* A text target as the address of an array of 40. */
void c_print_text40(const char *name, const char (*value)[40], const char *spec);
void c_prompt_text40(const char *prompt, char (*target)[40], const char *spec, double dflt,
                     const char *unit);

#ifdef __cplusplus
}
#endif

#endif
