#include "valio/spec.h"

#include <array>
#include <cstdint>

#include "numbers/always_inline.h"
#include "valio/valio_code.hpp"

namespace valio {

// What each character means to the reading, as bits: the type letters of
// valio_code.hpp in the low bits, and above them what the rest of the
// reading looks for.  One table lookup a character, rather than a ladder of
// tests.
constexpr unsigned floating_bit = 1u << 8, percent_bit = 1u << 9, line_feed_bit = 1u << 10;

constexpr std::array<unsigned, 256> character_bits = [] {
    std::array<unsigned, 256> t{};
    for (unsigned c = 1; c < 256; ++c) {
        const auto ch = static_cast<char>(c);
        t[c] = code_detail::letter_bit(ch) | (code_detail::is_floating_letter(ch) ? floating_bit : 0u);
    }
    t['%'] |= percent_bit;
    t['\n'] |= line_feed_bit;
    return t;
}();
static_assert(code_detail::has_l < floating_bit);

// code_of_letters() of every set of letters, looked up rather than worked out.
constexpr unsigned letter_sets = floating_bit;
constexpr std::array<std::int8_t, letter_sets> code_of_set = [] {
    std::array<std::int8_t, letter_sets> t{};
    for (unsigned present = 0; present < letter_sets; ++present) t[present] = code_of_letters(present);
    return t;
}();

// vpr and vin index their tables by any code that is not negative.
constexpr bool names_codes_up_to_double(const std::array<std::int8_t, letter_sets> &t) {
    for (const std::int8_t code : t)
        if (code > VT_DOUBLE) return false;
    return true;
}
static_assert(names_codes_up_to_double(code_of_set));

// The first floating letter at or after p; null when none follows.
const char *floating_letter(const char *p) {
    for (; *p; ++p)
        if (character_bits[static_cast<unsigned char>(*p)] & floating_bit) return p;
    return nullptr;
}

// The "%" that opens a full spec's conversion: the first one that is not
// half of a "%%" pair; null when every "%" is.
const char *opening(const char *p) {
    for (; *p; ++p) {
        if (*p != '%') continue;
        if (p[1] != '%') return p;
        ++p;  // an escaped pair: passed over whole
    }
    return nullptr;
}

// The kinds of character in "l", a floating letter and a line feed or
// nothing, which most calls pass ("lf", "le\n"); 0 for any other text.  Its
// end is set to the terminator.
VALIO_ALWAYS_INLINE unsigned short_spec_bits(const char *text, const char *&end) {
    if (text[0] != 'l') return 0;
    const unsigned letter = character_bits[static_cast<unsigned char>(text[1])];
    if ((letter & floating_bit) == 0) return 0;
    // text[1] is no terminator, nor text[2] where this reads text[3].
    const bool line_feed = text[2] == '\n';
    if (text[2] != '\0' && !(line_feed && text[3] == '\0')) return 0;
    end = text + (line_feed ? 3 : 2);
    return character_bits['l'] | letter | (line_feed ? character_bits['\n'] : 0u);
}

// The spec of a text that short_spec_bits() recognised, ending at `end`, with
// every field as the pass below would set it.
VALIO_ALWAYS_INLINE Spec short_spec(const char *text, const char *end, unsigned present) {
    Spec s{};
    s.text = text;
    s.first_floating = s.letter = text + 1;
    s.line_feed = end - text == 3;
    s.length = static_cast<std::size_t>(end - text);
    s.code = code_of_set[present & (letter_sets - 1)];
    s.suffix = text + 2;
    s.suffix_length = s.line_feed ? 1 : 0;
    return s;
}

// Any other spec, read in one pass; kept out of line, so that the short
// specs pay nothing for it.
[[gnu::noinline]] Spec scanned_spec(const char *text) {
    Spec s{};
    s.text = text;
    // One pass notes which kinds of character occur; only where a floating
    // letter or a "%" does is the text looked at again, to find them.
    unsigned present = 0;
    const char *p = text;
    for (; *p; ++p) present |= character_bits[static_cast<unsigned char>(*p)];
    s.full = (present & percent_bit) != 0;
    s.line_feed = (present & line_feed_bit) != 0;
    s.length = static_cast<std::size_t>(p - text);
    s.code = code_of_set[present & (letter_sets - 1)];
    if ((present & floating_bit) != 0) {
        s.first_floating = floating_letter(text);
        if (!s.full)
            s.letter = s.first_floating;
        else if (const char *open = opening(text); open != nullptr)
            s.letter = floating_letter(open + 1);  // the first floating letter after it
    }
    s.suffix = s.letter ? s.letter + 1 : p;
    s.suffix_length = static_cast<std::size_t>(p - s.suffix);
    return s;
}

Spec read_spec(const char *text) {
    // A null spec reads as the empty one, which names no type.
    if (text == nullptr) text = "";
    // The commonest specs are recognised whole, without the pass.
    const char *end = text;
    const unsigned present = short_spec_bits(text, end);
    return present != 0 ? short_spec(text, end, present) : scanned_spec(text);
}

}  // namespace valio
