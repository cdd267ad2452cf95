// The short name of valio_vin, alone in its object file: a static link takes
// it only for a program that calls vin and defines none of its own.
#include "valio/valio.h"

void vin(const char *prompt, void *target, const char *spec, double dflt, const char *unit) {
    valio_vin(prompt, target, spec, dflt, unit);
}
