// vpr: prints one value of any of the ten types in the form its conversion
// spec selects.  The value is formatted into a text buffer, passed through the
// engineering-notation and digit-grouping stages, then printed after its label.
#include <cmath>
#include <cstring>

#include "console/float_bits.h"
#include "console/format.h"
#include "console/nearest_rounding.h"
#include "console/number_text.h"
#include "console/output.h"
#include "valio/engineering.h"
#include "valio/grouping.h"
#include "valio/precision.h"
#include "valio/spec_text.h"
#include "valio/valio.h"
#include "valio/vpr_text.h"

namespace {

using valio::format_capacity;

// Writes the decimal digits of n (0 to 99) to out; returns the end.
char *write_count(char *out, int n) {
    if (n >= 10) *out++ = static_cast<char>('0' + n / 10);
    *out++ = static_cast<char>('0' + n % 10);
    return out;
}

// The length of the rebuilt format up to its conversion letter: "%.", the
// count and "l" for a double.
std::size_t rebuilt_head_length(int count, int8_t code) {
    return std::size_t{2} + (count >= 10 ? 2u : 1u) + (code == VT_DOUBLE ? 1u : 0u);
}

// The format of a floating spec without "%": "%.", the count prec finds, "l"
// for a double, the conversion letter and what follows it.  What stands
// before the letter (flags, width, precision, size) is dropped.  False when it
// would not fit the format buffer.
bool rebuild_floating(char (&fmt)[format_capacity], const void *value,
                      const char *spec, int8_t code) {
    // cf gives VT_FLOAT and VT_DOUBLE only to a spec holding a floating letter.
    const char *letter = valio::conversion_letter(spec);
    const std::size_t rest = std::strlen(letter);  // the letter and the suffix
    const int count = prec(value, spec);
    if (rebuilt_head_length(count, code) + rest >= format_capacity) return false;
    char *p = fmt;
    *p++ = '%';
    *p++ = '.';
    p = write_count(p, count);
    if (code == VT_DOUBLE) *p++ = 'l';
    std::memcpy(p, letter, rest + 1);
    return true;
}

// Writes the format for `spec` into fmt: a spec holding "%" unchanged, an
// integer, character or text spec after "%".  False when it would not fit:
// a format is never cut into a conversion other than the one it spells.
bool choose_format(char (&fmt)[format_capacity], const void *value,
                   const char *spec, int8_t code) {
    const bool full = valio::is_full_spec(spec);
    if (!full && (code == VT_FLOAT || code == VT_DOUBLE))
        return rebuild_floating(fmt, value, spec, code);
    const std::size_t length = std::strlen(spec) + (full ? 0 : 1);
    if (length >= format_capacity) return false;
    char *p = fmt;
    if (!full) *p++ = '%';
    std::memcpy(p, spec, std::strlen(spec) + 1);
    return true;
}

template <class T>
T load(const void *value) {
    T v;
    std::memcpy(&v, value, sizeof v);
    return v;
}

// The value at its own width, passed as the formatter expects it: the small
// integers as int, the 32-bit ones as long, a float widened exactly to double.
con::Arg value_arg(const void *value, int8_t code) {
    con::Arg arg{};
    switch (code) {
    case VT_CHAR:   arg.kind = con::Arg::Int;    arg.i = load<int8_t>(value); break;
    case VT_STRING: arg.kind = con::Arg::String; arg.s = static_cast<const char *>(value); break;
    case VT_SHORT:
    case VT_INT:    arg.kind = con::Arg::Int;    arg.i = load<int16_t>(value); break;
    case VT_USHORT:
    case VT_UINT:   arg.kind = con::Arg::Int;    arg.i = load<uint16_t>(value); break;
    case VT_LONG:   arg.kind = con::Arg::Long;   arg.i = load<int32_t>(value); break;
    case VT_ULONG:  arg.kind = con::Arg::Long;   arg.i = load<uint32_t>(value); break;
    case VT_FLOAT:  arg.kind = con::Arg::Double; arg.d = con::widened(load<float>(value)); break;
    default:        arg.kind = con::Arg::Double; arg.d = load<double>(value); break;
    }
    return arg;
}

// True when text holds "e" or "E", which calls for engineering notation.
// Setting the bit 0x20 turns "E" into "e" and no other character into
// either, so one comparison a character does.
bool holds_e(const char *text) {
    for (; *text; ++text)
        if ((*text | 0x20) == 'e') return true;
    return false;
}

// A loop rather than strchr, whose set-up costs more than these short texts.
bool holds_line_feed(const char *text) {
    for (; *text; ++text)
        if (*text == '\n') return true;
    return false;
}

// A floating spec without "%" in one pass: its conversion letter (the first
// of "eEfFgG") and its end.  The letter is null for a spec holding "%", and
// for one without a floating letter, which cf never gives a floating code.
// With no "%" in the spec, its suffix is literal text that prints exactly as
// the rebuilt format would print it.
struct BareSpec {
    const char *letter, *end;
};

BareSpec read_bare(const char *spec) {
    BareSpec bare{nullptr, spec};
    for (; *bare.end; ++bare.end) {
        switch (*bare.end) {
        case 'e': case 'E': case 'f': case 'F': case 'g': case 'G':
            if (!bare.letter) bare.letter = bare.end;
            break;
        case '%': return {nullptr, bare.end};
        default: break;
        }
    }
    return bare;
}

void refuse() { con::put_line("vpr ERROR"); }

// Writes text as it is: the same bytes as printing it with "%s".
void print_text(const char *text) { con::write_out(text, std::strlen(text)); }

void print_label(const char *name) {
    if (!*name) return;
    print_text(name);
    print_text(" = ");
}

// A character, text or 16-bit value too long for the text buffer passes
// through no stage, so it is printed straight from the (checked) format.  The
// whole spec is in that format, so a line feed of the spec is in the text.
void print_long_text(const char *name, const char *fmt, const con::Arg &arg) {
    print_label(name);
    if (arg.kind == con::Arg::String) con::print(fmt, arg.s);
    else con::print(fmt, static_cast<int>(arg.i));
}

}  // namespace

int valio::general_text(char *text, std::size_t cap, char (&fmt)[format_capacity],
                        const void *value, const char *spec, int8_t code,
                        con::Field &number) {
    number = {0, 0};
    if (!choose_format(fmt, value, spec, code)) {
        if (cap > 0) text[0] = '\0';
        return refused;
    }
    // format_arg refuses a format that would take the value as another type.
    const int length = con::format_arg(text, cap, fmt, value_arg(value, code), &number);
    return length < 0 ? refused : length;
}

int valio::bare_floating_text(char *text, std::size_t cap, const void *value,
                              const char *spec, int8_t code, con::Field &number) {
    if (code != VT_FLOAT && code != VT_DOUBLE) return not_covered;
    const BareSpec bare = read_bare(spec);
    if (bare.letter == nullptr) return not_covered;
    const double x = value_arg(value, code).d;
    if (!con::is_finite(x)) return not_covered;
    const char *letter = bare.letter;
    const char *suffix = letter + 1;
    const auto suffix_length = static_cast<std::size_t>(bare.end - suffix);
    std::uint64_t units;
    const con::Digits digits = con::sixteen_digits(x, units);
    const int count = valio::prec_of_digits(x, digits, units, *letter, code == VT_FLOAT);
    number = {0, 0};
    if (rebuilt_head_length(count, code) + 1 + suffix_length >= format_capacity) {
        if (cap > 0) text[0] = '\0';
        return refused;
    }
    const int n = con::format_digits(text, cap, *letter, count, digits);
    if (n < 0) return refused;
    const auto used = static_cast<std::size_t>(n);
    number = {0, used};
    if (suffix_length > 0 && used < cap) {
        const std::size_t room = cap - 1 - used;
        const std::size_t k = suffix_length < room ? suffix_length : room;
        std::memcpy(text + used, suffix, k);
        text[used + k] = '\0';
    }
    return n + static_cast<int>(suffix_length);
}

void vpr(const char *name, const void *value, const char *spec) {
    if (name == nullptr || value == nullptr) return refuse();
    const con::NearestRounding nearest;
    const int8_t code = cf(spec);
    if (code < VT_CHAR || code > VT_DOUBLE) return refuse();

    char fmt[format_capacity];
    char text[valio::value_text_capacity];
    con::Field number{};
    int length = valio::bare_floating_text(text, sizeof text, value, spec, code, number);
    if (length == valio::not_covered)
        length = valio::general_text(text, sizeof text, fmt, value, spec, code, number);
    if (length == valio::refused) return refuse();
    if (static_cast<std::size_t>(length) >= sizeof text) {
        if (code > VT_USHORT) return refuse();
        return print_long_text(name, fmt, value_arg(value, code));
    }

    // The stages touch only the number's own text, never the literal text
    // around it; an engineering text starts with its number.
    if ((code == VT_FLOAT || code == VT_DOUBLE) && holds_e(text))
        number = {0, valio::engineering(value, code, valio::spec_suffix(spec), text,
                                        fmt, sizeof text)};
    if (code > VT_USHORT) valio::group_digits(text, sizeof text, number.begin, number.length);

    print_label(name);
    print_text(text);
    if (holds_line_feed(spec) && !holds_line_feed(text)) print_text("\n");
}
