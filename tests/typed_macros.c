/* The macros as a C program uses them: the kind comes from _Generic. */
#include "typed_macros.h"

#include <valio.h>

/* Supplies the bodies for the header's prototypes; the header undefines its own macro of this
   name, so it can be defined again here. Inside each body the pointer has its declared type, which
   is what _Generic selects on. */
#define TYPED_MACRO_CALLS(suffix, type)                                               \
    void c_print_##suffix(const char *name, const type *value, const char *spec) {  \
        VALIO_PRINT(name, value, spec);                                              \
    }                                                                                \
    void c_prompt_##suffix(const char *prompt, type *target, const char *spec,      \
                           double dflt, const char *unit) {                          \
        VALIO_PROMPT(prompt, target, spec, dflt, unit);                              \
    }

/* Keep this list in step with the header's: a function declared there but not defined here fails
   at link time once called. */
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
