/* VALIO_PRINT and VALIO_PROMPT compiled as C, one pair of functions for each
 * pointer type, for typed_macros_test.cpp. */
#ifndef TYPED_MACROS_H
#define TYPED_MACROS_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Expands to two prototypes, for example c_print_int8 and c_prompt_int8 for the suffix int8. C has
   no overloading, so the suffix keeps the names apart. */
#define TYPED_MACRO_CALLS(suffix, type)                                              \
    void c_print_##suffix(const char *name, const type *value, const char *spec); \
    void c_prompt_##suffix(const char *prompt, type *target, const char *spec,     \
                           double dflt, const char *unit);

/* The suffix is given apart from the type because it is pasted into an identifier, which the two
   words of long double could not form. */
TYPED_MACRO_CALLS(char, char)
TYPED_MACRO_CALLS(int8, int8_t)
TYPED_MACRO_CALLS(uint8, uint8_t)
TYPED_MACRO_CALLS(int16, int16_t)
TYPED_MACRO_CALLS(uint16, uint16_t)
TYPED_MACRO_CALLS(int32, int32_t)
TYPED_MACRO_CALLS(uint32, uint32_t)
TYPED_MACRO_CALLS(int64, int64_t)
TYPED_MACRO_CALLS(float, float)
TYPED_MACRO_CALLS(double, double)
TYPED_MACRO_CALLS(long_double, long double)

#undef TYPED_MACRO_CALLS

#ifdef __cplusplus
}
#endif

#endif
