// The type code a conversion spec names, as a constant expression: cf prints
// its error line around this, and valio.hpp classifies a literal spec with it
// while compiling, so both follow the same rules.
//
// The whole spec is searched, literal text included, and each letter counts
// once however often it occurs, so one pass notes which of the letters that
// matter are present.
#ifndef VALIO_CODE_HPP
#define VALIO_CODE_HPP

#include <cstdint>

#include "valio.h"

namespace valio {

namespace code_detail {

enum Letter : unsigned {
    has_c = 1u << 0,
    has_s = 1u << 1,
    has_d_or_i = 1u << 2,
    has_u = 1u << 3,
    has_floating = 1u << 4,  // one of "eEfFgG"
    has_h = 1u << 5,
    has_l = 1u << 6,         // "l" or "L"
};

// The floating conversion letters "eEfFgG".
constexpr bool is_floating_letter(char c) {
    switch (c) {
    case 'e': case 'E': case 'f': case 'F': case 'g': case 'G': return true;
    default: return false;
    }
}

constexpr unsigned letter_bit(char c) {
    switch (c) {
    case 'c': return has_c;
    case 's': return has_s;
    case 'd': case 'i': return has_d_or_i;
    case 'u': return has_u;
    case 'h': return has_h;
    case 'l': case 'L': return has_l;
    default: return is_floating_letter(c) ? unsigned{has_floating} : 0u;
    }
}

constexpr unsigned letters_in(const char *spec) {
    unsigned present = 0;
    for (; *spec; ++spec) present |= letter_bit(*spec);
    return present;
}

}  // namespace code_detail

// The code of a spec holding exactly the letters of `present` (bits of
// code_detail::Letter).
constexpr std::int8_t code_of_letters(unsigned present) {
    using namespace code_detail;
    if (present & has_c) return VT_CHAR;
    if (present & has_s) return VT_STRING;
    // A later letter overrides an earlier one: "u" beats "d", a floating
    // letter beats both.
    int code = -1;
    if (present & has_d_or_i) code = VT_INT;
    if (present & has_u) code = VT_UINT;
    if (present & has_floating) code = VT_FLOAT;
    // "h" narrows and "l"/"L" widens by two codes; only a float widens by one,
    // to a double.
    if (present & has_h) code -= 2;
    if (present & has_l) code += code == VT_FLOAT ? 1 : 2;
    return static_cast<std::int8_t>(code);
}

// The code of a non-null spec: 0 to 9, or -1 or -3 when it names no type.
// Prints nothing.
constexpr std::int8_t code_of(const char *spec) { return code_of_letters(code_detail::letters_in(spec)); }

}  // namespace valio

#endif
