// valio_print and valio_prompt: vpr and vin after a check that the spec names
// the type of the object they are given.  The rule is valio::fits, the one
// valio.hpp applies while compiling.
#include <cstddef>
#include <cstdint>

#include "console/sink.h"
#include "console/stream_lock.h"
#include "valio/valio.h"
#include "valio/valio.hpp"
#include "valio/vpr.h"

namespace {

// True when spec names a type and the object is not of it.  A null argument
// or a spec that names no type is left to vpr and vin, which print their own
// lines for it.
bool names_another_type(const char *spec, int kind, std::size_t size) {
    if (spec == nullptr) return false;
    const std::int8_t code = valio::code_of(spec);
    return code >= 0 && !valio::fits(code, kind, size);
}

// vin writes a whole answer line into a text target: one whose room the
// call is told (an array's), of 40 characters or more.  A char pointer's
// room is unseen.
bool lacks_text_room(const char *spec, int kind, std::size_t size) {
    if (spec == nullptr || (kind != VALIO_KIND_TEXT && kind != VALIO_KIND_CHAR)) return false;
    if (valio::code_of(spec) != VT_STRING) return false;
    return kind == VALIO_KIND_CHAR || size < valio::text_room;
}

bool refuses_target(const char *spec, int kind, std::size_t size) {
    return names_another_type(spec, kind, size) || lacks_text_room(spec, kind, size);
}

// The routine's error line alone, as the call's whole output; its result.
int refusal(console::Sink &out, const char *line) {
    out.put_line(line);
    return valio::call_result(out, false);
}

int refusal_on(std::FILE *stream, const char *line) {
    const console::StreamLock lock(stream);
    console::Sink out = console::Sink::held_stream(stream);
    return refusal(out, line);
}

}  // namespace

extern "C" void valio_print(const char *name, const void *value, int kind, size_t size,
                            const char *spec) {
    if (names_another_type(spec, kind, size))
        refusal_on(stdout, "vpr ERROR");
    else
        valio_vpr(name, value, spec);
}

extern "C" void valio_prompt(const char *prompt, void *target, int kind, size_t size,
                             const char *spec, double dflt, const char *unit) {
    if (refuses_target(spec, kind, size))
        refusal_on(stdout, "VIN ERROR");
    else
        valio_vin(prompt, target, spec, dflt, unit);
}

extern "C" int valio_fprint(FILE *out, const char *name, const void *value, int kind, size_t size,
                            const char *spec) {
    if (out != nullptr && names_another_type(spec, kind, size)) return refusal_on(out, "vpr ERROR");
    return valio_fvpr(out, name, value, spec);
}

extern "C" int valio_snprint(char *buf, size_t cap, const char *name, const void *value, int kind,
                             size_t size, const char *spec) {
    if ((buf != nullptr || cap == 0) && names_another_type(spec, kind, size)) {
        console::Sink out = console::Sink::buffer(buf, cap);
        return refusal(out, "vpr ERROR");
    }
    return valio_snvpr(buf, cap, name, value, spec);
}

extern "C" int valio_fprompt(FILE *in, FILE *out, const char *prompt, void *target, int kind,
                             size_t size, const char *spec, double dflt, const char *unit) {
    if (in != nullptr && out != nullptr && refuses_target(spec, kind, size)) return refusal_on(out, "VIN ERROR");
    return valio_fvin(in, out, prompt, target, spec, dflt, unit);
}
