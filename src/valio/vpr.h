// vpr for a spec already read, so that vin, which reads its spec once, shows
// its default without a second reading.
#pragma once

#include "console/sink.h"
#include "valio/spec.h"

namespace valio {

// vpr(name, value, spec.text) into out, for a spec that
// read_spec_reporting() read; false when it printed "vpr ERROR" instead.
bool print_value(console::Sink &out, const char *name, const void *value, const Spec &spec);

// The result of a call that wrote into out: its length, or -1 with errno set
// when out failed (as out left it) or the call was refused (`done` false:
// EINVAL).
int call_result(const console::Sink &out, bool done);

}  // namespace valio
