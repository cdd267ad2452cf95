// The type code cf gives a spec, worked out from its letters alone, for the
// targets to check cf and the callers that rely on it against.
#pragma once

#include <string>

#include "valio/valio.h"

namespace fz {

// A letter c or s decides alone; otherwise d/i, u or a floating letter pick
// the kind and h or l/L its width.  -1: no type letter.
inline int expected_code(const std::string &spec) {
    auto has = [&](const char *set) { return spec.find_first_of(set) != std::string::npos; };
    if (has("c")) return VT_CHAR;
    if (has("s")) return VT_STRING;
    int code = -1;
    if (has("di")) code = VT_INT;
    if (has("u")) code = VT_UINT;
    if (has("eEfFgG")) code = VT_FLOAT;
    if (has("h")) code -= 2;
    if (has("lL")) code += code == VT_FLOAT ? 1 : 2;
    return code;
}

}  // namespace fz
