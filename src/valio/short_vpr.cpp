// The short name of valio_vpr, alone in its object file: a static link takes
// it only for a program that calls vpr and defines none of its own.
#include "valio/valio.h"

void vpr(const char *name, const void *value, const char *spec) { valio_vpr(name, value, spec); }
