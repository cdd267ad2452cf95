// valio_print and valio_prompt: vpr and vin after a check that the spec names
// the type of the object they are given.  The rule is valio::fits, the one
// valio.hpp applies while compiling.
#include <cstddef>
#include <cstdint>

#include "valio/text_out.h"
#include "valio/valio.h"
#include "valio/valio.hpp"

namespace {

// True when spec names a type and the object is not of it.  A null argument
// or a spec that names no type is left to vpr and vin, which print their own
// lines for it.
bool names_another_type(const char *spec, int kind, std::size_t size) {
    if (spec == nullptr) return false;
    const std::int8_t code = valio::code_of(spec);
    return code >= 0 && !valio::fits(code, kind, size);
}

// vin writes a whole answer line into a text target.
bool lacks_text_room(const char *spec, int kind, std::size_t size) {
    return spec != nullptr && kind == VALIO_KIND_TEXT && size < valio::text_room &&
           valio::code_of(spec) == VT_STRING;
}

}  // namespace

extern "C" void valio_print(const char *name, const void *value, int kind, size_t size,
                            const char *spec) {
    if (names_another_type(spec, kind, size))
        valio::print_line("vpr ERROR");
    else
        vpr(name, value, spec);
}

extern "C" void valio_prompt(const char *prompt, void *target, int kind, size_t size,
                             const char *spec, double dflt, const char *unit) {
    if (names_another_type(spec, kind, size) || lacks_text_room(spec, kind, size))
        valio::print_line("VIN ERROR");
    else
        vin(prompt, target, spec, dflt, unit);
}
