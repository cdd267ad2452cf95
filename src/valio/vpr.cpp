// vpr: prints one value of any of the ten types in the form its conversion
// spec selects.  The spec is read once (spec.h); the value is formatted into
// a text buffer, passed through the engineering-notation and digit-grouping
// stages, then printed after its label.
//
// A floating value under a bare spec prints as the format "%.", prec's count,
// "l" for a double, the conversion letter and the suffix would print it; that
// format is never written out: its digits are generated once for both the
// count and the text, and the suffix, which holds no "%", is its literal
// text.  Every other spec is a format (a bare one lacking only its opening
// "%") that the formatter reads once.
#include <algorithm>
#include <cfloat>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "numbers/decimal_text.h"
#include "numbers/float_bits.h"
#include "engines/format.h"
#include "floating/rounding_guard.h"
#include "numbers/number_text.h"
#include "console/output.h"
#include "valio/engineering.h"
#include "valio/grouping.h"
#include "valio/prec.h"
#include "valio/spec.h"
#include "valio/text_out.h"
#include "valio/typed_value.h"
#include "valio/valio.h"
#include "valio/vpr.h"

namespace {

using valio::Spec;

// The format buffer callers keep to: 19 characters and the terminator.  A
// format that would not fit it is refused rather than cut into another one.
constexpr std::size_t format_capacity = 20;

// The text buffer is larger than the 39 characters callers keep to, so that a
// value of a floating spec without "%" always prints whole.  Its longest text:
// "-", the 309 integer digits of DBL_MAX, ".", 10 decimals (prec's 10) and the
// 13 characters of suffix that "%.10lf" leaves of the format's 19 (a count of
// 9 or less trades a decimal for one more suffix character), then a comma for
// every three integer digits after the first.
constexpr std::size_t longest_fixed_double = 1 + (DBL_MAX_10_EXP + 1) + 1 + 10;
constexpr std::size_t longest_rebuilt_suffix = format_capacity - 1 - 6;
constexpr std::size_t most_commas = DBL_MAX_10_EXP / 3;
constexpr std::size_t value_text_capacity = longest_fixed_double + longest_rebuilt_suffix + most_commas + 1;
static_assert(DBL_MAX_10_EXP == 308, "64-bit IEEE double");
static_assert(value_text_capacity == 437);
static_assert(value_text_capacity >= valio::text_capacity);

constexpr int refused = -1;         // vpr prints "vpr ERROR" instead
constexpr int engineering_only = -2;  // the engineering stage writes the whole text

using valio::loaded;

// The value at its own width, passed as the formatter expects it: the small
// integers as int, the 32-bit ones as long, a float widened exactly to double.
inline engines::Arg value_arg(const void *value, int8_t code) {
    engines::Arg arg{};
    switch (code) {
    case VT_CHAR:   arg.kind = engines::Arg::Int;    arg.i = loaded<int8_t>(value); break;
    case VT_STRING: arg.kind = engines::Arg::String; arg.s = static_cast<const char *>(value); break;
    case VT_SHORT:
    case VT_INT:    arg.kind = engines::Arg::Int;    arg.i = loaded<int16_t>(value); break;
    case VT_USHORT:
    case VT_UINT:   arg.kind = engines::Arg::Int;    arg.i = loaded<uint16_t>(value); break;
    case VT_LONG:   arg.kind = engines::Arg::Long;   arg.i = loaded<int32_t>(value); break;
    case VT_ULONG:  arg.kind = engines::Arg::Long;   arg.i = loaded<uint32_t>(value); break;
    case VT_FLOAT:  arg.kind = engines::Arg::Double; arg.d = valio::floating_value(value, code); break;
    default:        arg.kind = engines::Arg::Double; arg.d = loaded<double>(value); break;
    }
    return arg;
}

bool is_floating(int8_t code) { return code == VT_FLOAT || code == VT_DOUBLE; }

// The length of the format a bare floating spec stands for: "%.", the count,
// "l" for a double, the conversion letter and the suffix.
std::size_t floating_format_length(int count, const Spec &spec) {
    return std::size_t{2} + (count >= 10 ? 2u : 1u) + (spec.code == VT_DOUBLE ? 1u : 0u) + 1 + spec.suffix_length;
}

// The conversion letters whose text always holds an exponent, and so always
// goes to the engineering stage, which builds the text anew from the value.
bool is_exponent_letter(char c) { return c == 'e' || c == 'E'; }

// True when text holds "e" or "E", which calls for engineering notation.
// Setting the bit 0x20 turns "E" into "e" and no other character into
// either, so one comparison a character does.
bool holds_e(const char *text) {
    for (; *text; ++text)
        if ((*text | 0x20) == 'e') return true;
    return false;
}

// The text of a floating value under a bare spec, and where its number lies.
// Under "e" and "E" the text of a finite value always holds an exponent, and
// under "f" and "F" a suffix holding "e" calls for engineering notation: only
// the length of the format is checked, and the engineering stage writes the
// text (engineering_only).  Any other fixed text is written with its commas
// (`grouped`), as the grouping stage would set them.
// The value's digits, where the count needed them, are left in `known` for
// the engineering stage.
int bare_floating_text(char *text, std::size_t cap, const void *value, const Spec &spec,
                       engines::Field &number, numbers::SixteenUnits &known, bool &grouped) {
    const double x = valio::floating_value(value, spec.code);
    const bool finite = numbers::is_finite(x);
    const char letter = *spec.letter;
    const bool exponent_form = finite && is_exponent_letter(letter);
    // The count's second digit (for 10) decides only formats of 19 or 20
    // characters; an exponent text is rewritten whole, so there the count
    // is searched only when it decides.
    const std::size_t short_format = floating_format_length(9, spec);  // one character less from 10 on
    const bool count_decides = short_format + 1 == format_capacity;
    int count = valio::no_count;  // no finite text reads back near an infinity or a NaN
    if (finite && (!exponent_form || count_decides)) {
        known = numbers::sixteen_units(x);
        count = valio::prec_of_units(x, known, letter, spec.code == VT_FLOAT);
    } else if (finite) {
        count = 0;  // any count below 10 gives the same length
    }
    if (short_format + (count >= 10 ? 1 : 0) >= format_capacity) return refused;
    // A fixed form holds no "e" of its own: only its suffix can call for the
    // engineering stage.
    const bool fixed_form = letter == 'f' || letter == 'F';
    if (exponent_form || (fixed_form && holds_e(spec.suffix))) return engineering_only;
    grouped = finite && fixed_form;
    const int n = grouped ? engines::format_fixed(text, cap, known, count, true)
                          : engines::format_floating(text, cap, letter, count, x, numbers::digits_of(known), known.units);
    if (n < 0) return refused;
    const auto used = static_cast<std::size_t>(n);
    number = {0, used};
    if (spec.suffix_length > 0 && used < cap) {
        const std::size_t room = cap - 1 - used;
        const std::size_t k = spec.suffix_length < room ? spec.suffix_length : room;
        std::memcpy(text + used, spec.suffix, k);
        text[used + k] = '\0';
    }
    return n + static_cast<int>(spec.suffix_length);
}

// The text of every other spec: a full spec is the format, a bare one the
// format without its opening "%".
int formatted_text(char *text, std::size_t cap, const void *value, const Spec &spec,
                   engines::Field &number) {
    const std::size_t format_length = spec.length + (spec.full ? 0 : 1);
    if (format_length >= format_capacity) return refused;
    // format_arg refuses a format that would take the value as another type.
    const int n = engines::format_arg(text, cap, spec.text, value_arg(value, spec.code), &number,
                                  spec.full ? engines::Opening::Percent : engines::Opening::Bare);
    return n < 0 ? refused : n;
}

// An engineering mantissa lies below 1000 but where it rounds up to it
// ("1000 E3"): only then has its integer part a place for a comma.
bool mantissa_takes_comma(const char *text) {
    const char *p = text + (*text == '-' ? 1 : 0);
    return numbers::is_decimal_digit(p[0]) && numbers::is_decimal_digit(p[1]) && numbers::is_decimal_digit(p[2]) &&
           numbers::is_decimal_digit(p[3]);
}

using valio::print_text;

void refuse() { valio::print_line("vpr ERROR"); }

void print_label(const char *name) {
    if (!*name) return;
    print_text(name);
    print_text(" = ");
}

}  // namespace

void valio::print_value(const char *name, const void *value, const Spec &spec) {
    if (spec.code < VT_CHAR || spec.code > VT_DOUBLE) return refuse();

    char text[value_text_capacity];
    engines::Field number{};
    const bool bare_floating = is_floating(spec.code) && !spec.full;
    numbers::SixteenUnits known{};
    bool grouped = false;
    int length = bare_floating ? bare_floating_text(text, sizeof text, value, spec, number, known, grouped)
                               : formatted_text(text, sizeof text, value, spec, number);
    if (length == refused) return refuse();
    const bool exponent_form = length == engineering_only;
    if (exponent_form) {
        text[0] = '\0';
        length = 0;
    }
    if (static_cast<std::size_t>(length) >= sizeof text) {
        if (spec.code > VT_USHORT) return refuse();
        // A character, text or 16-bit value too long for the text buffer
        // passes through no stage, so it is printed straight from its format.
        // The whole spec is in that format, so a line feed of the spec is in
        // the text.
        print_label(name);
        engines::print_arg(spec.text, value_arg(value, spec.code),
                       spec.full ? engines::Opening::Percent : engines::Opening::Bare);
        return;
    }

    // The stages touch only the number's own text, never the literal text
    // around it; an engineering text starts with its number.  A fixed text
    // written with its commas is `length` bytes long, an engineering text as
    // long as the stage says; any other text ends at its first NUL (a
    // character value of 0 prints nothing).  A bare spec's fixed text that
    // reaches here holds no "e".
    std::size_t total = static_cast<std::size_t>(length);
    bool length_known = grouped;
    bool needs_grouping = spec.code > VT_USHORT && !grouped;
    const bool bare_fixed = bare_floating && (*spec.letter == 'f' || *spec.letter == 'F');
    if (exponent_form || (is_floating(spec.code) && !bare_fixed && holds_e(text))) {
        number = {0, valio::engineering(value, spec.code, spec.suffix, text, sizeof text,
                                        bare_floating && known.units != 0 ? &known : nullptr, &total)};
        length_known = true;
        needs_grouping = mantissa_takes_comma(text);
    }
    if (needs_grouping) {
        valio::group_digits(text, sizeof text, number.begin, number.length);
        length_known = false;
    }

    print_label(name);
    if (!length_known) total = std::strlen(text);
    print_text(text, total);
    if (spec.line_feed && std::find(text, text + total, '\n') == text + total) print_text("\n");
}

void vpr(const char *name, const void *value, const char *spec) {
    if (name == nullptr || value == nullptr) return refuse();
    const floating::NearestRounding nearest;
    valio::print_value(name, value, valio::read_spec_reporting(spec));
}
