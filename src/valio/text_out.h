// Where vpr, vin and cf send their texts: standard output, through
// console/output.h.  Every text a routine prints goes through here, as it
// is, so that a text holding "%" is never a format and another destination
// would change this one place.
#pragma once

#include <cstddef>
#include <cstring>

#include "console/output.h"

namespace valio {

inline void print_text(const char *text, std::size_t n) { console::write_out(text, n); }
inline void print_text(const char *text) { print_text(text, std::strlen(text)); }
// The text and a line feed.
inline void print_line(const char *text) { console::put_line(text); }

}  // namespace valio
