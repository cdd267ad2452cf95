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

#include "numbers/always_inline.h"
#include "numbers/decimal_text.h"
#include "numbers/fixed_text.h"
#include "numbers/float_bits.h"
#include "engines/format.h"
#include "floating/rounding_guard.h"
#include "numbers/number_text.h"
#include <cerrno>
#include <climits>

#include "console/sink.h"
#include "console/stream_lock.h"
#include "valio/engineering.h"
#include "valio/grouping.h"
#include "valio/prec.h"
#include "valio/spec.h"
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

// The text vpr prints, handed from stage to stage: the first stage writes it
// (or leaves it to the engineering stage), the engineering stage rewrites
// it, the grouping stage sets its commas.  The stages touch only the
// number's own text, never the literal text around it.
struct ValueText {
    char text[value_text_capacity];
    std::size_t length = 0;           // the bytes to print
    engines::Field number{};          // where its number lies
    bool grouped = false;             // its commas are in, or it has no place for one
    bool by_engineering = false;      // the engineering stage writes it
    numbers::SixteenUnits known{};    // the value's digits where the count needed them; units 0 when not
    std::size_t literal_from = 0;     // no line feed before it
};

// How the first stage left the text.
enum class Written : unsigned char {
    Text,
    Refused,  // vpr prints "vpr ERROR" instead
    TooLong,  // longer than the text buffer holds
};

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

// The length of the format a bare floating spec stands for with a count of
// one digit: "%.", the count, "l" for a double, the conversion letter and the
// suffix.
std::size_t floating_format_length(const Spec &spec) {
    return std::size_t{2} + 1 + (spec.code == VT_DOUBLE ? 1u : 0u) + 1 + spec.suffix_length;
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

// The fixed text of a finite value with `count` decimals, its commas in, and
// the suffix after it, written once into the text buffer.
Written grouped_fixed_text(ValueText &t, const Spec &spec, int count) {
    const numbers::FixedForm f = numbers::fixed_form(t.known, count, count > 0);
    // An exact zero, -0.0 too, shows no "-".  The sign varies from value to
    // value, so it is worked out without a branch.
    const std::size_t sign = static_cast<std::size_t>(t.known.negative) & static_cast<std::size_t>(t.known.units != 0);
    const std::size_t used = sign + numbers::fixed_length(f, true);
    t.length = used + spec.suffix_length;
    // The count and the suffix passed the format's length, so the buffer
    // holds the longest such text (see value_text_capacity).
    if (t.length >= sizeof t.text) return Written::TooLong;  // GCOVR_EXCL_BR_LINE: never
    // Only the Integers route stores past the text's end, and its texts are
    // short (a sign, 16 integer digits, their commas, a point, 16 decimals):
    // the buffer has room for that spill.
    constexpr std::size_t sixteen = numbers::significant_digits;
    static_assert(1 + sixteen + sixteen / 3 + 1 + sixteen + numbers::fixed_spill < value_text_capacity);
    t.text[0] = '-';
    char *end = numbers::write_fixed(t.text + sign, f, true);
    // A suffix of one character, the line feed of most calls, needs no call
    // to copy.
    if (spec.suffix_length == 1)
        *end = *spec.suffix;
    else
        std::memcpy(end, spec.suffix, spec.suffix_length);
    end[spec.suffix_length] = '\0';
    t.number = {0, used};
    t.literal_from = used;  // digits, commas, a sign and a point hold no line feed
    t.grouped = true;
    return Written::Text;
}

// The text of a floating value under a bare spec, and where its number lies.
// Under "e" and "E" the text of a finite value always holds an exponent, and
// under "f" and "F" a suffix holding "e" calls for engineering notation: only
// the length of the format is checked, and the engineering stage writes the
// text.  Any other fixed text is written with its commas, as the grouping
// stage would set them.  The value's digits, where the count needed them,
// are kept for the engineering stage.
Written bare_floating_text(ValueText &t, const void *value, const Spec &spec) {
    const double x = valio::floating_value(value, spec.code);
    const bool finite = numbers::is_finite(x);
    const char letter = *spec.letter;
    const bool exponent_form = finite && is_exponent_letter(letter);
    // The count's second digit (for 10) decides only formats of 19 or 20
    // characters; an exponent text is rewritten whole, so there the count
    // is searched only when it decides.
    const std::size_t short_format = floating_format_length(spec);  // one character less from 10 on
    const bool count_decides = short_format + 1 == format_capacity;
    int count = valio::no_count;  // no finite text reads back near an infinity or a NaN
    if (finite && (!exponent_form || count_decides)) {
        t.known = numbers::sixteen_units(x);
        count = valio::prec_of_units(x, t.known, letter, spec.code == VT_FLOAT);
    } else if (finite) {
        count = 0;  // any count below 10 gives the same length
    }
    if (short_format + (count >= 10 ? 1 : 0) >= format_capacity) return Written::Refused;
    // A fixed form holds no "e" of its own: only its suffix can call for the
    // engineering stage.
    const bool fixed_form = letter == 'f' || letter == 'F';
    if (exponent_form || (fixed_form && holds_e(spec.suffix))) {
        t.by_engineering = true;
        return Written::Text;
    }
    if (finite && fixed_form) return grouped_fixed_text(t, spec, count);
    const std::size_t cap = sizeof t.text;
    const int n = engines::format_floating(t.text, cap, letter, count, x, numbers::digits_of(t.known), t.known.units);
    if (n < 0) return Written::Refused;  // GCOVR_EXCL_BR_LINE: a finite count, no text near INT_MAX
    const auto used = static_cast<std::size_t>(n);
    t.number = {0, used};
    if (spec.suffix_length > 0 && used < cap) {  // GCOVR_EXCL_BR_LINE: value_text_capacity holds it
        const std::size_t room = cap - 1 - used;
        const std::size_t k = spec.suffix_length < room ? spec.suffix_length : room;  // GCOVR_EXCL_BR_LINE: as above
        std::memcpy(t.text + used, spec.suffix, k);
        t.text[used + k] = '\0';
    }
    t.length = used + spec.suffix_length;
    if (t.length >= cap) return Written::TooLong;  // GCOVR_EXCL_BR_LINE: value_text_capacity holds it
    // A fixed text holds no "e"; any other may (a "g" text's exponent).
    t.by_engineering = !fixed_form && holds_e(t.text);
    return Written::Text;
}

// The text of every other spec: a full spec is the format, a bare one the
// format without its opening "%".  A floating value under a full spec of
// "e" or "E" always has an exponent in its text, which calls for the
// engineering stage: the formatter only measures that text then, for a text
// too long to be refused as the written one would be.
Written formatted_text(ValueText &t, const void *value, const Spec &spec) {
    const std::size_t format_length = spec.length + (spec.full ? 0 : 1);
    if (format_length >= format_capacity) return Written::Refused;
    const engines::Arg arg = value_arg(value, spec.code);
    const engines::Opening opening = spec.full ? engines::Opening::Percent : engines::Opening::Bare;
    const bool floating = is_floating(spec.code);
    const bool exponent_form = floating && spec.letter != nullptr && is_exponent_letter(*spec.letter) &&
                               numbers::is_finite(arg.d);
    // format_arg refuses a format that would take the value as another type.
    const int n = exponent_form ? engines::format_arg(nullptr, 0, spec.text, arg, nullptr, opening)
                                : engines::format_arg(t.text, sizeof t.text, spec.text, arg, &t.number, opening);
    if (n < 0) return Written::Refused;
    if (static_cast<std::size_t>(n) >= sizeof t.text) return Written::TooLong;
    t.by_engineering = exponent_form || (floating && holds_e(t.text));
    // A text ends at its first NUL: a character value of 0 prints nothing.
    if (!exponent_form) t.length = std::strlen(t.text);
    return Written::Text;
}

// An engineering mantissa lies below 1000 but where it rounds up to it
// ("1000 E3"): only then has its integer part a place for a comma.
bool mantissa_takes_comma(const char *text) {
    // The analyzer does not see that the engineering stage wrote the text.
    // NOLINTNEXTLINE(clang-analyzer-core.UndefinedBinaryOperatorResult)
    const char *p = text + (*text == '-' ? 1 : 0);
    return numbers::is_decimal_digit(p[0]) && numbers::is_decimal_digit(p[1]) && numbers::is_decimal_digit(p[2]) &&
           numbers::is_decimal_digit(p[3]);
}

bool refuse(console::Sink &out) {
    out.put_line("vpr ERROR");
    return false;
}


void print_label(console::Sink &out, const char *name) {
    if (!*name) return;
    out.write(name);
    out.write(" = ");
}

// A label and the text, as print_label() and a write of the text would
// print them, in one write where they fit one line buffer: each write to a
// stream costs more than the copies.
[[gnu::noinline]] void print_with_label(console::Sink &out, const char *name, const char *text, std::size_t length) {
    constexpr std::size_t line_capacity = 128;
    const std::size_t name_length = std::strlen(name);
    const std::size_t label_length = name_length + 3;
    if (label_length + length > line_capacity) {
        print_label(out, name);
        out.write(text, length);
        return;
    }
    // The line is bytes with a length, written as such: no terminator.
    char line[line_capacity];
    std::memcpy(line, name, name_length);       // NOLINT(bugprone-not-null-terminated-result)
    std::memcpy(line + name_length, " = ", 3);  // NOLINT(bugprone-not-null-terminated-result)
    std::memcpy(line + label_length, text, length);
    out.write(line, label_length + length);
}

// The text after its label; most calls give none, and pay one test for it.
VALIO_ALWAYS_INLINE void print_labelled(console::Sink &out, const char *name, const char *text, std::size_t length) {
    if (*name)
        print_with_label(out, name, text, length);
    else
        out.write(text, length);
}

// The engineering text of a floating value and its suffix into text of cap
// bytes, its mantissa grouped where it takes a comma: the length of its
// number, which starts it, and in length that of the whole text.
VALIO_ALWAYS_INLINE std::size_t engineering_text(char *text, std::size_t cap, const void *value, std::int8_t code,
                                                 const char *suffix, const numbers::SixteenUnits *known,
                                                 std::size_t &length) {
    std::size_t number = valio::engineering(value, code, suffix, text, cap, known, &length);
    if (mantissa_takes_comma(text)) {
        const std::size_t commas = valio::group_digits(text, cap, 0, number);
        number += commas;
        length += commas;
    }
    return number;
}

// Rewrites the text in engineering notation from the value, grouped.
void engineering_stage(ValueText &t, const void *value, const Spec &spec) {
    t.number = {0, engineering_text(t.text, sizeof t.text, value, spec.code, spec.suffix,
                                    t.known.units != 0 ? &t.known : nullptr, t.length)};
    t.grouped = true;
}

void grouping_stage(ValueText &t) {
    t.length += valio::group_digits(t.text, sizeof t.text, t.number.begin, t.number.length);
    t.grouped = true;
}

// The commonest specs of engineering notation: "le" and "lE", with a line
// feed or without.  Each reads as a bare spec of a double whose suffix is
// empty or the line feed, under which print_value gives a finite value the
// engineering stage's text after its label, and nothing else: the count
// never decides the format's length, and the suffix, written whole, holds
// the line feed the spec asks for.
bool is_short_engineering_spec(const char *spec) {
    return spec[0] == 'l' && is_exponent_letter(spec[1]) &&
           (spec[2] == '\0' || (spec[2] == '\n' && spec[3] == '\0'));
}

// The text of a finite double under such a spec, into text of
// value_text_capacity bytes, as engineering_stage() writes it; its length.
std::size_t short_engineering_text(char *text, const void *value, const char *suffix) {
    std::size_t length = 0;
    engineering_text(text, value_text_capacity, value, VT_DOUBLE, suffix, nullptr, length);
    return length;
}

// vpr of a finite double under such a spec, as print_value prints it, with
// no Spec to read and none of its tests of what a spec holds.  Without a
// label the text is built where it is written, in the stream's buffer,
// where that has the room.
bool print_short_engineering(console::Sink &out, const char *name, const void *value, const char *suffix) {
    if (!*name) {
        if (char *room = out.room(value_text_capacity)) {
            out.commit(short_engineering_text(room, value, suffix));
            return true;
        }
    }
    char text[value_text_capacity];
    print_labelled(out, name, text, short_engineering_text(text, value, suffix));
    return true;
}

// vpr into out; false when it refused the call.
// Inlined into each entry point: vpr on standard output pays no extra call.
VALIO_ALWAYS_INLINE bool print_call(console::Sink &out, const char *name, const void *value,
                                             const char *spec) {
    if (name == nullptr || value == nullptr) return refuse(out);
    const floating::NearestRounding nearest;
    if (spec != nullptr && is_short_engineering_spec(spec) && numbers::is_finite(loaded<double>(value)))
        return print_short_engineering(out, name, value, spec + 2);
    return valio::print_value(out, name, value, valio::read_spec_reporting(spec, out));
}

}  // namespace

bool valio::print_value(console::Sink &out, const char *name, const void *value, const Spec &spec) {
    if (spec.code < VT_CHAR) return refuse(out);  // read_spec gives no code above VT_DOUBLE

    ValueText t;
    const Written written = is_floating(spec.code) && !spec.full ? bare_floating_text(t, value, spec)
                                                                 : formatted_text(t, value, spec);
    if (written == Written::Refused) return refuse(out);
    if (written == Written::TooLong) {
        if (spec.code > VT_USHORT) return refuse(out);
        // A character, text or 16-bit value too long for the text buffer
        // passes through no stage, so it is printed straight from its format.
        // The whole spec is in that format, so a line feed of the spec is in
        // the text.
        print_label(out, name);
        engines::print_arg(out, spec.text, value_arg(value, spec.code),
                           spec.full ? engines::Opening::Percent : engines::Opening::Bare);
        return true;
    }
    if (t.by_engineering) engineering_stage(t, value, spec);
    if (!t.grouped && spec.code > VT_USHORT) grouping_stage(t);

    print_labelled(out, name, t.text, t.length);
    // A number holds no line feed: only the literal text after it is
    // searched, and the search, whose length would vary from value to value,
    // stays short.
    const char *begin = t.text + (t.by_engineering ? t.number.length : t.literal_from), *end = t.text + t.length;
    if (spec.line_feed && std::find(begin, end, '\n') == end) out.write("\n");
    return true;
}

int valio::call_result(const console::Sink &out, bool done) {
    if (out.failed()) {
        errno = out.error();
        return -1;
    }
    if (!done) {
        errno = EINVAL;
        return -1;
    }
    if (out.length() > static_cast<std::size_t>(INT_MAX)) {
        errno = EOVERFLOW;
        return -1;
    }
    return static_cast<int>(out.length());
}

void valio_vpr(const char *name, const void *value, const char *spec) {
    const console::StreamLock lock(stdout);
    console::Sink out = console::Sink::standard_output(true);
    print_call(out, name, value, spec);
}

int valio_fvpr(FILE *out, const char *name, const void *value, const char *spec) {
    if (out == nullptr) {
        errno = EINVAL;
        return -1;
    }
    const console::StreamLock lock(out);
    console::Sink sink = console::Sink::held_stream(out);
    const bool done = print_call(sink, name, value, spec);
    return valio::call_result(sink, done);
}

int valio_snvpr(char *buf, size_t cap, const char *name, const void *value, const char *spec) {
    if (buf == nullptr && cap > 0) {
        errno = EINVAL;
        return -1;
    }
    console::Sink sink = console::Sink::buffer(buf, cap);
    const bool done = print_call(sink, name, value, spec);
    return valio::call_result(sink, done);
}
