// cf: the type code a conversion spec names (the rules are in valio_code.hpp,
// shared with the compile-time check of valio.hpp), and its error line.
#include "console/output.h"
#include "valio/spec.h"
#include "valio/valio.h"
#include "valio/valio_code.hpp"

namespace {

int8_t reported(int8_t code) {
    if (code < 0) con::put_line("cf ERROR");
    return code;
}

}  // namespace

valio::Spec valio::read_spec_reporting(const char *text) {
    Spec spec = read_spec(text);
    reported(spec.code);
    return spec;
}

int8_t cf(const char *spec) { return reported(spec ? valio::code_of(spec) : int8_t{-1}); }
