#include "valio/spec_text.h"

#include <cstring>

namespace valio {

// A loop rather than strpbrk, whose set-up costs more than these short texts.
const char *first_floating_letter(const char *text) {
    for (; *text; ++text) {
        switch (*text) {
        case 'e': case 'E': case 'f': case 'F': case 'g': case 'G': return text;
        default: break;
        }
    }
    return nullptr;
}

bool is_full_spec(const char *spec) {
    for (; *spec; ++spec)
        if (*spec == '%') return true;
    return false;
}

// The "%" that opens the conversion of a full spec, or null when every "%"
// belongs to an escaped pair.
static const char *opening_percent(const char *spec) {
    for (const char *p = std::strchr(spec, '%'); p; p = std::strchr(p + 2, '%')) {
        if (p[1] != '%') return p;
    }
    return nullptr;
}

const char *conversion_letter(const char *spec) {
    if (!is_full_spec(spec)) return first_floating_letter(spec);
    const char *open = opening_percent(spec);
    return open ? first_floating_letter(open + 1) : nullptr;
}

const char *spec_suffix(const char *spec) {
    const char *letter = conversion_letter(spec);
    return letter ? letter + 1 : spec + std::strlen(spec);
}

}  // namespace valio
