// The type code a conversion spec names, by cf's rules: the whole text is
// searched, literal text included, each letter counts once however often it
// occurs, with its case.  "c" gives VT_CHAR and then "s" VT_STRING; otherwise
// "d"/"i" set VT_INT, "u" VT_UINT and a floating conversion letter VT_FLOAT,
// each overriding the last; then "h" subtracts 2 and "l"/"L" adds 1 to
// VT_FLOAT and 2 to anything else.  Usable at compile time.
#pragma once

#include <cstdint>
#include <string_view>

#include "valio/valio.h"

namespace valio {

// The floating conversion letters "eEfFgG".
constexpr bool is_floating_letter(char c) {
    switch (c) {
    case 'e': case 'E': case 'f': case 'F': case 'g': case 'G': return true;
    default: return false;
    }
}

// The letters that decide a type code, as bits of one set.
enum TypeLetter : unsigned {
    has_c = 1u << 0,
    has_s = 1u << 1,
    has_d_or_i = 1u << 2,
    has_u = 1u << 3,
    has_floating = 1u << 4,
    has_h = 1u << 5,
    has_l = 1u << 6,  // "l" or "L"
};

constexpr unsigned type_letter(char c) {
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

// The type code of a spec holding exactly the letters of `present`.
constexpr std::int8_t code_of_letters(unsigned present) {
    if (present & has_c) return VT_CHAR;
    if (present & has_s) return VT_STRING;
    int code = -1;
    if (present & has_d_or_i) code = VT_INT;
    if (present & has_u) code = VT_UINT;
    if (present & has_floating) code = VT_FLOAT;
    // "h" narrows and "l"/"L" widens by two codes; only a float widens by
    // one, to a double.
    if (present & has_h) code -= 2;
    if (present & has_l) code += code == VT_FLOAT ? 1 : 2;
    return static_cast<std::int8_t>(code);
}

constexpr std::int8_t type_code(std::string_view spec) {
    unsigned present = 0;
    for (char c : spec) present |= type_letter(c);
    return code_of_letters(present);
}

static_assert(type_code("lf") == VT_DOUBLE && type_code("hd") == VT_SHORT && type_code("%lf sec") == VT_CHAR &&
              type_code("l") == VT_STRING && type_code("hf") == VT_LONG && type_code("h") == -3);

}  // namespace valio
