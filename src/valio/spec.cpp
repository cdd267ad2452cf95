#include "valio/spec.h"

#include "valio/valio_code.hpp"

namespace valio {

using code_detail::is_floating_letter;
using code_detail::letter_bit;

Spec read_spec(const char *text) {
    // A null spec reads as the empty one, which names no type.
    if (text == nullptr) text = "";
    Spec s{};
    s.text = text;
    unsigned present = 0;
    const char *open = nullptr;  // the "%" that opens a full spec's conversion
    const char *p = text;
    for (; *p; ++p) {
        const char c = *p;
        present |= letter_bit(c);
        if (c == '\n') s.line_feed = true;
        if (is_floating_letter(c)) {
            if (!s.first_floating) s.first_floating = p;
            if (open && !s.letter) s.letter = p;
        } else if (c == '%' && !open) {
            s.full = true;
            if (p[1] == '%') {
                ++p;  // an escaped pair: passed over whole
            } else {
                open = p;
            }
        }
    }
    s.length = static_cast<std::size_t>(p - text);
    s.code = code_of_letters(present);
    if (!s.full) s.letter = s.first_floating;
    s.suffix = s.letter ? s.letter + 1 : p;
    s.suffix_length = static_cast<std::size_t>(p - s.suffix);
    return s;
}

}  // namespace valio
