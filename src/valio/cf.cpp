// cf: the type code a conversion spec names (the rules are in valio_code.hpp,
// shared with the compile-time check of valio.hpp), and its error line, which
// every routine that reads a spec prints alike (spec.h).
#include "console/sink.h"
#include "console/stream_lock.h"
#include "valio/spec.h"
#include "valio/valio.h"
#include "valio/valio_code.hpp"

void valio::report_no_type(console::Sink &out) { out.put_line("cf ERROR"); }

int8_t valio_cf(const char *spec) {
    const int8_t code = spec ? valio::code_of(spec) : int8_t{-1};
    if (code < 0) {
        const console::StreamLock lock(stdout);
        console::Sink out = console::Sink::standard_output(true);
        valio::report_no_type(out);
    }
    return code;
}
