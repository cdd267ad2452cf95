// vpr: prints one value of any of the ten types in the form its conversion
// spec selects.  The value is formatted into a text buffer, passed through the
// engineering-notation and digit-grouping stages, then printed after its label.
#include <cfloat>
#include <cstring>

#include "console/format.h"
#include "console/output.h"
#include "valio/engineering.h"
#include "valio/grouping.h"
#include "valio/spec_text.h"
#include "valio/valio.h"

namespace {

using valio::format_capacity;

// The text buffer is larger than the 39 characters callers keep to, so that a
// value of a floating spec without "%" always prints whole.  Its longest text:
// "-", the 309 integer digits of DBL_MAX, ".", 10 decimals (prec's 10) and the
// 13 characters of suffix that "%.10lf" leaves of the format's 19 (a count of
// 9 or less trades a decimal for one more suffix character), then a comma for
// every three integer digits after the first.
constexpr std::size_t longest_fixed_double = 1 + (DBL_MAX_10_EXP + 1) + 1 + 10;
constexpr std::size_t longest_rebuilt_suffix = format_capacity - 1 - 6;
constexpr std::size_t most_commas = DBL_MAX_10_EXP / 3;
constexpr std::size_t value_text_capacity =
    longest_fixed_double + longest_rebuilt_suffix + most_commas + 1;
static_assert(DBL_MAX_10_EXP == 308, "64-bit IEEE double");
static_assert(value_text_capacity == 437);
static_assert(value_text_capacity >= valio::text_capacity);

// Writes the decimal digits of n (0 to 99) to out; returns the end.
char *write_count(char *out, int n) {
    if (n >= 10) *out++ = static_cast<char>('0' + n / 10);
    *out++ = static_cast<char>('0' + n % 10);
    return out;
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
    char *p = fmt;
    *p++ = '%';
    *p++ = '.';
    p = write_count(p, prec(value, spec));
    if (code == VT_DOUBLE) *p++ = 'l';
    if (static_cast<std::size_t>(p - fmt) + rest >= format_capacity) return false;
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
    case VT_FLOAT:  arg.kind = con::Arg::Double; arg.d = static_cast<double>(load<float>(value)); break;
    default:        arg.kind = con::Arg::Double; arg.d = load<double>(value); break;
    }
    return arg;
}

// True when text holds "e" or "E", which calls for engineering notation.
bool holds_e(const char *text) {
    for (; *text; ++text)
        if (*text == 'e' || *text == 'E') return true;
    return false;
}

// A loop rather than strchr, whose set-up costs more than these short texts.
bool holds_line_feed(const char *text) {
    for (; *text; ++text)
        if (*text == '\n') return true;
    return false;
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

void vpr(const char *name, const void *value, const char *spec) {
    const int8_t code = cf(spec);
    if (code < VT_CHAR || code > VT_DOUBLE) return refuse();

    char fmt[format_capacity];
    if (!choose_format(fmt, value, spec, code)) return refuse();

    const con::Arg arg = value_arg(value, code);
    char text[value_text_capacity];
    con::Field number{};
    const int length = con::format_arg(text, sizeof text, fmt, arg, &number);
    // format_arg refuses a format that would take the value as another type.
    if (length < 0) return refuse();
    if (static_cast<std::size_t>(length) >= sizeof text) {
        if (code > VT_USHORT) return refuse();
        return print_long_text(name, fmt, arg);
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
