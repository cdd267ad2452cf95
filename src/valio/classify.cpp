// cf: the type code a conversion spec names.  The whole spec is searched,
// literal text included, and each letter counts once however often it occurs.
#include <cstring>

#include "console/output.h"
#include "valio/spec_text.h"
#include "valio/valio.h"

namespace {

bool holds_any(const char *spec, const char *letters) {
    return std::strpbrk(spec, letters) != nullptr;
}

// Letters that set the working code, in the order they are tested: a later
// match overrides an earlier one.
struct BaseStep {
    const char *letters;
    int code;
};
constexpr BaseStep base_steps[] = {
    {"di", VT_INT},
    {"u", VT_UINT},
    {valio::floating_letters, VT_FLOAT},
};

}  // namespace

int8_t cf(const char *spec) {
    if (holds_any(spec, "c")) return VT_CHAR;
    if (holds_any(spec, "s")) return VT_STRING;
    int code = -1;
    for (const BaseStep &step : base_steps) {
        if (holds_any(spec, step.letters)) code = step.code;
    }
    // "h" narrows and "l"/"L" widens by two codes; only a float widens by one,
    // to a double.
    if (holds_any(spec, "h")) code -= 2;
    if (holds_any(spec, "lL")) code += code == VT_FLOAT ? 1 : 2;
    if (code < 0) con::put_line("cf ERROR");
    return static_cast<int8_t>(code);
}
