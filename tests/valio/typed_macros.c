/* The macros as a C program uses them: the kind comes from _Generic. */
#include "typed_macros.h"

#include <valio.h>

/* Reuses the name the header undefines after its prototypes; without that #undef this different
   body would clash. */
#define TYPED_MACRO_CALLS(suffix, type)                                               \
    void c_print_##suffix(const char *name, const type *value, const char *spec) {  \
        VALIO_PRINT(name, value, spec);                                              \
    }                                                                                \
    void c_prompt_##suffix(const char *prompt, type *target, const char *spec,      \
                           double dflt, const char *unit) {                          \
        VALIO_PROMPT(prompt, target, spec, dflt, unit);                              \
    }

/* Expands the header's own list, so a type added there gets its prototype and its definition
   together. */
TYPED_MACRO_TYPES(TYPED_MACRO_CALLS)

void c_print_text40(const char *name, const char (*value)[40], const char *spec) {
    VALIO_PRINT(name, value, spec);
}
/* Hand on the array's address: *target would decay to char *, lose the 40, and an "s" prompt would
   be refused. */
void c_prompt_text40(const char *prompt, char (*target)[40], const char *spec, double dflt,
                     const char *unit) {
    VALIO_PROMPT(prompt, target, spec, dflt, unit);
}
