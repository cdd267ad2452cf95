// vpr for a spec already read, so that vin, which reads its spec once, shows
// its default without a second reading.
#pragma once

#include "valio/spec.h"

namespace valio {

// vpr(name, value, spec.text), for a spec that read_spec_reporting() read.
void print_value(const char *name, const void *value, const Spec &spec);

}  // namespace valio
