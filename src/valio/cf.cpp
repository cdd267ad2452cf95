// cf: the type code a conversion spec names (rules in type_code.h).
#include "console/output.h"
#include "valio/spec.h"
#include "valio/type_code.h"
#include "valio/valio.h"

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

int8_t cf(const char *spec) { return reported(spec ? valio::type_code(spec) : int8_t{-1}); }
