// The short name of valio_prec, alone in its object file: a static link
// takes it only for a program that calls prec and defines none of its own.
#include "valio/valio.h"

int prec(const void *value, const char *spec) { return valio_prec(value, spec); }
