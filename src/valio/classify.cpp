// cf: the type code a conversion spec names.  The whole spec is searched,
// literal text included, and each letter counts once however often it occurs,
// so one pass notes which of the letters that matter are present.
#include <cstdint>

#include "console/output.h"
#include "valio/valio.h"

namespace {

enum Letter : unsigned {
    has_c = 1u << 0,
    has_s = 1u << 1,
    has_d_or_i = 1u << 2,
    has_u = 1u << 3,
    has_floating = 1u << 4,  // one of "eEfFgG"
    has_h = 1u << 5,
    has_l = 1u << 6,         // "l" or "L"
};

unsigned letter_bit(char c) {
    switch (c) {
    case 'c': return has_c;
    case 's': return has_s;
    case 'd': case 'i': return has_d_or_i;
    case 'u': return has_u;
    case 'e': case 'E': case 'f': case 'F': case 'g': case 'G': return has_floating;
    case 'h': return has_h;
    case 'l': case 'L': return has_l;
    default: return 0;
    }
}

unsigned letters_in(const char *spec) {
    unsigned present = 0;
    for (; *spec; ++spec) present |= letter_bit(*spec);
    return present;
}

// Letters that set the working code, in the order they are tested: a later
// match overrides an earlier one.
struct BaseStep {
    unsigned letter;
    int code;
};
constexpr BaseStep base_steps[] = {
    {has_d_or_i, VT_INT},
    {has_u, VT_UINT},
    {has_floating, VT_FLOAT},
};

}  // namespace

int8_t cf(const char *spec) {
    if (spec == nullptr) {
        con::put_line("cf ERROR");
        return -1;
    }
    const unsigned present = letters_in(spec);
    if (present & has_c) return VT_CHAR;
    if (present & has_s) return VT_STRING;
    int code = -1;
    for (const BaseStep &step : base_steps) {
        if (present & step.letter) code = step.code;
    }
    // "h" narrows and "l"/"L" widens by two codes; only a float widens by one,
    // to a double.
    if (present & has_h) code -= 2;
    if (present & has_l) code += code == VT_FLOAT ? 1 : 2;
    if (code < 0) con::put_line("cf ERROR");
    return static_cast<int8_t>(code);
}
