// cf: the type code a conversion spec names (the rules are in valio_code.hpp,
// shared with the compile-time check of valio.hpp), and its error line, which
// every routine that reads a spec prints alike (spec.h).
#include "valio/spec.h"
#include "valio/text_out.h"
#include "valio/valio.h"
#include "valio/valio_code.hpp"

void valio::report_no_type() { valio::print_line("cf ERROR"); }

int8_t cf(const char *spec) {
    const int8_t code = spec ? valio::code_of(spec) : int8_t{-1};
    if (code < 0) valio::report_no_type();
    return code;
}
