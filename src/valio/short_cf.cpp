// The short name of valio_cf, alone in its object file: a static link takes
// it only for a program that calls cf and defines none of its own.
#include "valio/valio.h"

int8_t cf(const char *spec) { return valio_cf(spec); }
