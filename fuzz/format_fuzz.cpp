// The formatted print with formats built from the conversion grammar and
// values built from typed bytes (fuzz_input.h).
//
// A format is literal text, "%%" and conversions, each with flags, a width
// and a precision written out (of every size, past an int too) or as "*", a
// size letter and a conversion letter; now and then one we do not support, a
// doubled size letter, or a format that ends inside a conversion.  Each
// conversion's value has its own C type.  The format is then read back here,
// apart from the formatter, to say what it must print.
//
// Modes 0 and 2 (engines::vformat and engines::vprint; engines::format and
// engines::print): up to eight pieces and at most four arguments (values and
// "*" widths and precisions); the format ends after the first conversion the
// call must refuse.  Mode 1 (engines::format_arg): none, one or two
// conversions around text, opened by "%" or bare, and a single value with a
// kind of its own; formats that clearly do not take exactly that value must
// be refused.  Mode 3: the writers that take a value's digits already known
// (fuzz_writers below).
//
// Modes 0 to 2 print into a buffer of 0 to 16 bytes with guard bytes behind
// it, and check that nothing lands past the capacity, that the buffer holds
// the terminated start of the whole text (nothing at all for a refusal), that
// the result is the whole text's length, and that the text is what the C
// library prints for integers, texts, infinities and NaNs and what the exact
// reference gives for finite floating values.  To standard output, the same
// text goes out (and for a refused format, the text before the refused
// conversion).
#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engines/format.h"
#include "console/output.h"
#include "fuzz_input.h"
#include "number_reference.h"

// The formats here are built at run time on purpose.
#pragma clang diagnostic ignored "-Wformat-nonliteral"
#pragma clang diagnostic ignored "-Wformat-security"

namespace {

enum class Kind { Int, Unsigned, Long, ULong, Double, LongDouble, String };

struct Value {
    Kind kind = Kind::Int;
    int i = 0;
    unsigned u = 0;
    long l = 0;
    unsigned long ul = 0;
    double d = 0;
    long double ld = 0;
    const char *s = "";
};

struct Conversion {
    std::string flags;
    bool width_star = false, precision_star = false, has_precision = false;
    long long width = 0, precision = -1;  // as written (stars: from their arguments)
    char size = 0;                        // 'h', 'l', 'L' or 0
    char letter = 0;
    bool bad = false;                     // not a conversion we can type
    bool huge = false;                    // a width or precision beyond an int
};

struct Piece {
    bool literal = true;
    std::string text;  // literal text ("%%" as "%")
    Conversion conv;
};

// Widths and precisions up to this are printed and compared byte for byte;
// beyond it only the length is worked out.
constexpr long long max_field = 4000;

// Parses one conversion at fmt[pos] == '%'; pos moves past it.
Conversion parse_conversion(const std::string &fmt, std::size_t &pos) {
    Conversion c;
    std::size_t i = pos + 1;
    auto number = [&](long long &out) {
        long long v = 0;
        while (i < fmt.size() && fmt[i] >= '0' && fmt[i] <= '9') {
            v = v > LLONG_MAX / 100 ? LLONG_MAX / 10 : v * 10 + (fmt[i] - '0');
            ++i;
        }
        if (v > INT_MAX) c.huge = true;
        out = v;
    };
    while (i < fmt.size() && std::string("-+ #0").find(fmt[i]) != std::string::npos) c.flags += fmt[i++];
    if (i < fmt.size() && fmt[i] == '*') {
        c.width_star = true;
        ++i;
    } else {
        number(c.width);
    }
    if (i < fmt.size() && fmt[i] == '.') {
        ++i;
        c.has_precision = true;
        c.precision = 0;
        if (i < fmt.size() && fmt[i] == '*') {
            c.precision_star = true;
            ++i;
        } else {
            number(c.precision);
        }
    }
    if (i < fmt.size() && (fmt[i] == 'h' || fmt[i] == 'l' || fmt[i] == 'L')) c.size = fmt[i++];
    if (i < fmt.size()) c.letter = fmt[i++];
    pos = i;
    if (c.letter == 0 || std::string("diucseEfFgG%").find(c.letter) == std::string::npos) c.bad = true;
    if (c.letter == '%' && (c.flags.size() || c.width_star || c.width || c.has_precision || c.size)) c.bad = true;
    if ((c.letter == 'c' || c.letter == 's') && c.size) c.bad = true;
    if (std::string("diu").find(c.letter) != std::string::npos && c.size == 'L') c.bad = true;
    if (std::string("eEfFgG").find(c.letter) != std::string::npos && c.size == 'h') c.bad = true;
    return c;
}

std::vector<Piece> parse(const std::string &fmt) {
    std::vector<Piece> pieces;
    for (std::size_t pos = 0; pos < fmt.size();) {
        if (fmt[pos] != '%') {
            if (pieces.empty() || !pieces.back().literal) pieces.push_back({});
            pieces.back().text += fmt[pos++];
            continue;
        }
        Piece p;
        p.literal = false;
        p.conv = parse_conversion(fmt, pos);
        if (!p.conv.bad && p.conv.letter == '%') {
            if (pieces.empty() || !pieces.back().literal) pieces.push_back({});
            pieces.back().text += '%';
            continue;
        }
        pieces.push_back(p);
    }
    return pieces;
}

Kind kind_of(const Conversion &c) {
    switch (c.letter) {
    case 'd': case 'i': return c.size == 'l' ? Kind::Long : Kind::Int;
    case 'u': return c.size == 'l' ? Kind::ULong : Kind::Unsigned;
    case 'c': return Kind::Int;
    case 's': return Kind::String;
    default: return c.size == 'L' ? Kind::LongDouble : Kind::Double;
    }
}

// ---------------------------------------------------------------------------
// The grammar.

// A width or precision as written: its digits, of every size.
std::string count_text(fz::Input &in, bool leading_zeros) {
    switch (in.pick(6)) {
    case 0: return std::to_string(1 + in.pick(9));
    case 1: return std::to_string(in.pick(256));
    case 2: return std::to_string(in.raw<std::uint16_t>() % (max_field + 200));
    case 3: {  // at and past the ends of an int
        static constexpr long long ends[] = {INT_MAX, INT_MAX - 1, INT_MAX - 40, 1ll + INT_MAX,
                                             UINT32_MAX, 1ll << 32, 9999999999, LLONG_MAX};
        std::string t = std::to_string(ends[in.pick(sizeof ends / sizeof ends[0])]);
        if (in.pick(4) == 0) t += in.digits(1 + in.pick(24));  // past 64 bits
        return t;
    }
    case 4: return (leading_zeros ? std::string(1 + in.pick(3), '0') : "") + std::to_string(in.pick(40));
    default: return std::to_string(in.raw<std::uint32_t>() >> (in.pick(32)));
    }
}

// One conversion from its "%", as the grammar has it, or a near miss.
std::string conversion_text(fz::Input &in) {
    std::string t = "%";
    unsigned flags = in.pick(8);
    for (unsigned k = flags < 3 ? 0 : flags - 2; k > 0; --k) t += "-+ #0"[in.pick(5)];
    switch (in.pick(8)) {
    case 0: case 1: case 2: break;
    case 3: t += '*'; break;
    default: {
        std::string w = count_text(in, false);
        if (w != "0") t += w;  // a written 0 would be a flag
    }
    }
    switch (in.pick(8)) {
    case 0: case 1: case 2: break;
    case 3: t += '.'; break;
    case 4: t += ".*"; break;
    default: t += "." + count_text(in, true);
    }
    static const char *const sizes[] = {"", "", "", "", "", "", "h", "h", "l", "l", "L", "L",
                                        "hh", "ll", "lL", "Lh", "j", "z", "t", "q"};
    t += sizes[in.pick(sizeof sizes / sizeof sizes[0])];
    unsigned letter = in.pick(32);
    if (letter < 22) t += "diucseEfFgGdiucseEfFgG"[letter];
    else if (letter < 30) t += "xXopnaA%"[letter - 22];
    else if (letter == 31) t += static_cast<char>(1 + in.pick(255));
    // 30: the format ends inside the conversion
    return t;
}

// Literal text: any bytes but the terminator (a "%" among them is the
// caller's to double).
std::string literal_text(fz::Input &in) {
    std::string t;
    for (unsigned n = 1 + in.pick(12); n > 0; --n)
        t += in.pick(4) == 0 ? static_cast<char>(1 + in.pick(255)) : " abc-+.0123456789eE%\n"[in.pick(21)];
    return t;
}

// "*" arguments: small and large, negative ones (a left-adjusted width, no
// precision), and INT_MIN, the width with no positive counterpart.
int star_value(fz::Input &in) {
    switch (in.pick(8)) {
    case 0: case 1: case 2: return static_cast<std::int8_t>(in.byte());
    case 3: return static_cast<std::int16_t>(in.raw<std::uint16_t>() % 9000 - 4500);
    case 4: return INT_MIN;
    case 5: return INT_MAX - static_cast<int>(in.pick(3));
    case 6: return -INT_MAX + static_cast<int>(in.pick(3));
    default: return in.raw<int>();
    }
}

// The texts the values point to, each in an allocation of its own and exactly
// as long as it is, so that a read past its end shows under AddressSanitizer:
// a text whose precision ends within it has no terminator.
struct Texts {
    std::vector<std::unique_ptr<char[]>> kept;
    const char *add(const std::string &text, bool terminated) {
        std::size_t n = text.size() + (terminated ? 1 : 0);
        kept.push_back(std::make_unique<char[]>(n ? n : 1));
        std::memcpy(kept.back().get(), text.c_str(), n);
        return kept.back().get();
    }
};

// A value for a conversion of this kind; `precision` is the text's
// precision once the stars are read (-1 for none).
Value value_of(Kind kind, fz::Input &in, Texts &texts, long long precision) {
    Value v;
    v.kind = kind;
    switch (kind) {
    case Kind::Int: v.i = in.integer<int>(); break;
    case Kind::Unsigned: v.u = in.integer<unsigned>(); break;
    case Kind::Long: v.l = in.integer<long>(); break;
    case Kind::ULong: v.ul = in.integer<unsigned long>(); break;
    case Kind::Double: v.d = in.floating(); break;
    case Kind::LongDouble: v.ld = in.long_floating(); break;
    case Kind::String: {
        if (in.pick(16) == 0) {
            v.s = nullptr;
            break;
        }
        std::string text = in.text(24);
        bool ends_within = precision >= 0 && static_cast<std::size_t>(precision) <= text.size();
        v.s = texts.add(text, !ends_within);
        break;
    }
    }
    return v;
}

bool to_stdout = false;  // call() prints with engines::vprint instead
bool variadic = false;   // engines::format and engines::print rather than their va_list forms
fz::StdoutPipe *stdout_pipe;

int call(char *buf, std::size_t cap, const char *fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    int r = to_stdout ? engines::vprint(fmt, ap) : engines::vformat(buf, cap, fmt, ap);
    va_end(ap);
    return r;
}

template <class... T>
int call_typed(char *buf, std::size_t cap, const char *fmt, T... typed) {
    if (!variadic) return call(buf, cap, fmt, typed...);
    return to_stdout ? engines::print(fmt, typed...) : engines::format(buf, cap, fmt, typed...);
}

constexpr std::size_t max_arguments = 4;

// Calls the formatter with the values as their own C types.
template <class... T>
int dispatch(char *buf, std::size_t cap, const char *fmt, const std::vector<Value> &values,
             std::size_t next, T... typed) {
    if constexpr (sizeof...(T) < max_arguments) {
        if (next < values.size()) {
            const Value &v = values[next];
            switch (v.kind) {
            case Kind::Int: return dispatch(buf, cap, fmt, values, next + 1, typed..., v.i);
            case Kind::Unsigned: return dispatch(buf, cap, fmt, values, next + 1, typed..., v.u);
            case Kind::Long: return dispatch(buf, cap, fmt, values, next + 1, typed..., v.l);
            case Kind::ULong: return dispatch(buf, cap, fmt, values, next + 1, typed..., v.ul);
            case Kind::Double: return dispatch(buf, cap, fmt, values, next + 1, typed..., v.d);
            case Kind::LongDouble: return dispatch(buf, cap, fmt, values, next + 1, typed..., v.ld);
            case Kind::String: return dispatch(buf, cap, fmt, values, next + 1, typed..., v.s);
            }
        }
    }
    return call_typed(buf, cap, fmt, typed...);
}

// ---------------------------------------------------------------------------
// What a conversion prints.

bool has_flag(const Conversion &c, char f) { return c.flags.find(f) != std::string::npos; }

// The C library's text of one conversion, with the width and precision as
// numbers; flags the conversion does not heed are the caller's to leave out.
template <class T>
std::string library_text(const std::string &flags, long long width, long long precision, char size,
                         char letter, T value) {
    std::string fmt = "%" + flags + std::to_string(width);
    if (precision >= 0) fmt += "." + std::to_string(precision);
    if (size) fmt += size;
    fmt += letter;
    std::vector<char> buf(static_cast<std::size_t>(width + (precision > 0 ? precision : 0) + 64));
    int n = std::snprintf(buf.data(), buf.size(), fmt.c_str(), value);
    if (n < 0) fz::fail("snprintf refused", fmt);
    return std::string(buf.data(), static_cast<std::size_t>(n));
}

// The flags a conversion heeds (those it does not are accepted and ignored,
// as format.cpp says).
std::string heeded_flags(const Conversion &c, bool minus) {
    std::string heeded = std::string("eEfFgG").find(c.letter) != std::string::npos ? "+ #0"
                         : c.letter == 'u'                                          ? "0"
                         : c.letter == 'd' || c.letter == 'i'                       ? "+ 0"
                                                                                    : "";
    std::string out = minus ? "-" : "";
    for (char f : c.flags)
        if (heeded.find(f) != std::string::npos) out += f;
    return out;
}

// The text of one conversion at a width and precision both within max_field.
std::string reference_text(const Conversion &c, bool minus, long long width, long long precision,
                           const Value &v) {
    const std::string flags = heeded_flags(c, minus);
    switch (v.kind) {
    case Kind::Int:
        if (c.letter == 'c') return library_text(flags, width, -1, 0, 'c', v.i);
        if (c.letter == 'u') return library_text(flags, width, precision, c.size, 'u', static_cast<unsigned>(v.i));
        return library_text(flags, width, precision, c.size, c.letter, v.i);
    case Kind::Unsigned:
        return library_text(flags, width, precision, c.size, c.letter, v.u);
    case Kind::Long: return library_text(flags, width, precision, 'l', c.letter, v.l);
    case Kind::ULong:
        if (c.letter != 'u') return library_text(flags, width, precision, 'l', c.letter, static_cast<long>(v.ul));
        return library_text(flags, width, precision, 'l', 'u', v.ul);
    case Kind::String: {  // a null text shows as "(null)"
        // The library gets a terminated copy of what it may read.
        const char *s = v.s ? v.s : "(null)";
        std::string copy(s, precision < 0 ? std::strlen(s) : strnlen(s, static_cast<std::size_t>(precision)));
        return library_text(flags, width, precision, 0, 's', copy.c_str());
    }
    case Kind::Double:
    case Kind::LongDouble: {
        const bool wide = v.kind == Kind::LongDouble;
        if (wide ? !std::isfinite(v.ld) : !std::isfinite(v.d))
            return wide ? library_text(flags, width, precision, 'L', c.letter, v.ld)
                        : library_text(flags, width, precision, 0, c.letter, v.d);
        ref::Spec s;
        s.minus = minus;
        s.plus = has_flag(c, '+');
        s.space = has_flag(c, ' ');
        s.alt = has_flag(c, '#');
        s.zero = has_flag(c, '0');
        s.width = static_cast<int>(width);
        s.precision = static_cast<int>(precision);
        s.letter = c.letter;
        return wide ? ref::floating(v.ld, s) : ref::floating(v.d, s);
    }
    }
    return {};
}

// What one supported conversion prints: its text when its width and
// precision are within max_field, else its length alone where that is plain
// (a wide field around a short text), else nothing.
struct Expected {
    bool text_known = false, length_known = false;
    std::string text;
    unsigned long long length = 0;
};

Expected expected_piece(Conversion c, const Value &v) {
    Expected e;
    bool minus = has_flag(c, '-');
    if (c.width < 0) {  // from a "*": INT_MIN is refused before this
        minus = true;
        c.width = -c.width;
    }
    if (c.precision < 0) c.has_precision = false;
    long long precision = c.has_precision ? c.precision : -1;
    if (c.letter == 'c') precision = -1;  // no precision for a character
    if (c.letter == 's' && v.s && precision >= 0 &&
        strnlen(v.s, static_cast<std::size_t>(precision)) < static_cast<std::size_t>(precision))
        precision = -1;  // a text shorter than its precision: all of it
    if (precision > max_field) {
        bool integer = std::string("diu").find(c.letter) != std::string::npos;
        if (!integer) return e;
        // A sign and at least `precision` digits in a field of `width`.
        std::string bare = reference_text(c, minus, 0, 0, v);
        std::size_t digits = bare.size() - (bare.find_first_of("0123456789") == std::string::npos
                                                 ? bare.size()
                                                 : bare.find_first_of("0123456789"));
        auto body = static_cast<unsigned long long>(bare.size() - digits) +
                    std::max<unsigned long long>(static_cast<unsigned long long>(precision), digits);
        e.length = std::max<unsigned long long>(body, static_cast<unsigned long long>(c.width));
        e.length_known = true;
        return e;
    }
    if (c.width > max_field) {
        std::string bare = reference_text(c, minus, 0, precision, v);
        e.length = std::max<unsigned long long>(bare.size(), static_cast<unsigned long long>(c.width));
        e.length_known = true;
        return e;
    }
    e.text = reference_text(c, minus, c.width, precision, v);
    e.length = e.text.size();
    e.text_known = e.length_known = true;
    return e;
}

constexpr std::size_t big_capacity = 64 * 1024;
char big[big_capacity];

// The checks that hold for every call: the guard, the terminated prefix and
// the length, against the same call into a buffer that holds the whole text.
template <class Call>
void check_capacity(std::size_t cap, const std::string &fmt, Call &&print) {
    fz::Guarded<16> small(cap);
    int r = print(small.data(), cap);
    int whole = print(big, big_capacity);
    std::string what = "format \"" + fz::printable(fmt) + "\" cap " + std::to_string(cap);
    FZ_CHECK(small.guard_intact(), what);
    FZ_CHECK(r == whole, what + " results " + std::to_string(r) + " and " + std::to_string(whole));
    FZ_CHECK(r >= -1, what);
    if (cap == 0) return;
    if (r < 0) {  // format.h: "Whenever the result is -1, a buffer ... is left empty."
        FZ_CHECK(small.bytes[0] == 0, what + ": refused but not left empty");
        FZ_CHECK(big[0] == 0, what + ": refused but the large buffer not left empty");
        return;
    }
    auto kept = std::min(static_cast<std::size_t>(r), cap - 1);
    FZ_CHECK(std::memcmp(small.data(), big, kept) == 0, what + ": not the text's start");
    FZ_CHECK(small.bytes[kept] == 0, what + ": not terminated after " + std::to_string(kept));
}

void check_text(int r, const std::string &fmt, const std::string &expected) {
    std::string what = "format \"" + fz::printable(fmt) + "\"";
    FZ_CHECK(r == static_cast<int>(expected.size()),
             what + " length " + std::to_string(r) + ", expected \"" + fz::printable(expected) + "\"");
    std::string got(big, expected.size());
    FZ_CHECK(got == expected, what + "\n got      \"" + fz::printable(got) + "\"\n expected \"" +
                                  fz::printable(expected) + "\"");
}

std::string escaped(const std::string &text) {
    std::string out;
    for (char ch : text) out += ch == '%' ? std::string("%%") : std::string(1, ch);
    return out;
}

void fuzz_vformat(fz::Input &in, std::size_t cap) {
    std::string fmt;
    std::string expected;  // the whole text, or the text before a refused conversion
    std::vector<Value> values;
    Texts texts;
    bool text_known = true, length_known = true, refused = false;
    unsigned long long length = 0;
    for (int piece = 0; piece < 8 && !in.empty() && !refused; ++piece) {
        switch (in.pick(8)) {
        case 0: {
            std::string text = literal_text(in);
            fmt += escaped(text);
            expected += text;
            length += text.size();
            continue;
        }
        case 1:
            fmt += "%%";
            expected += '%';
            ++length;
            continue;
        default: break;
        }
        std::string text = conversion_text(in);
        std::size_t end = 0;
        Conversion c = parse_conversion(text, end);
        if (!c.bad && c.letter == '%') {
            fmt += text;
            expected += '%';
            ++length;
            continue;
        }
        // The formatter refuses an unsupported conversion before it reads
        // any argument, and one with a "*" width of INT_MIN after it.
        std::size_t needed = c.bad || c.huge ? 0 : 1 + c.width_star + c.precision_star;
        if (values.size() + needed > max_arguments) break;
        fmt += text;
        if (c.bad || c.huge) {
            refused = true;
            break;
        }
        if (c.width_star) {
            values.push_back({});
            values.back().i = star_value(in);
            c.width = values.back().i;
        }
        if (c.precision_star) {
            values.push_back({});
            values.back().i = star_value(in);
            c.precision = values.back().i;
        }
        if (c.width == INT_MIN) {
            refused = true;
            break;
        }
        values.push_back(value_of(kind_of(c), in, texts, c.has_precision ? c.precision : -1));
        Expected e = expected_piece(c, values.back());
        if (!e.length_known) length_known = false;
        length += e.length;
        if (e.text_known && text_known) expected += e.text;
        else text_known = false;
    }
    const bool result_known = refused || length_known;
    const int want = refused || length > INT_MAX ? -1 : static_cast<int>(length);
    const std::string what = "format \"" + fz::printable(fmt) + "\"";

    check_capacity(cap, fmt, [&](char *buf, std::size_t n) {
        return dispatch(buf, n, fmt.c_str(), values, 0);
    });
    int r = dispatch(big, big_capacity, fmt.c_str(), values, 0);
    if (result_known)
        FZ_CHECK(r == want, what + " gave " + std::to_string(r) + ", expected " + std::to_string(want));
    if (want >= 0 && text_known) check_text(r, fmt, expected);

    // Printing to standard output streams the same text, in pieces; a
    // refused format, the text before the conversion it refused.
    if (!text_known || expected.size() >= fz::StdoutPipe::kept || (want < 0 && !refused)) return;
    to_stdout = true;
    int printed = dispatch(nullptr, 0, fmt.c_str(), values, 0);
    to_stdout = false;
    console::flush_output();
    std::string streamed = stdout_pipe->drain();
    FZ_CHECK(printed == r, "print of " + what + " gave " + std::to_string(printed) + ", format " +
                               std::to_string(r));
    FZ_CHECK(streamed == expected, "print of " + what + " streamed \"" + fz::printable(streamed) +
                                       "\", expected \"" + fz::printable(expected) + "\"");
}

// format_arg: which formats must be refused for a value of this kind, which
// accepted, and which we leave to the implementation.
enum class Verdict { Refuse, Accept, Open };

Verdict verdict(const std::vector<Piece> &pieces, engines::Arg::Kind kind, const Conversion **only) {
    const Conversion *conv = nullptr;
    bool open = false;
    for (const Piece &p : pieces) {
        if (p.literal) continue;
        const Conversion &c = p.conv;
        if (c.letter == '%') {  // "%5%": not a conversion we pin
            open = true;
            continue;
        }
        if (conv || c.width_star || c.precision_star) return Verdict::Refuse;
        if (c.size == 'L') {
            open = true;  // the letter decides below
        } else if (c.letter == 0 || std::string("diucseEfFgG").find(c.letter) == std::string::npos) {
            return Verdict::Refuse;
        }
        conv = &c;
        if (c.huge || (c.bad && c.letter != '%')) open = true;
    }
    *only = conv;
    if (!conv) return open ? Verdict::Open : Verdict::Accept;
    const char letter = conv->letter, size = conv->size;
    bool integer = std::string("diu").find(letter) != std::string::npos;
    bool floating = std::string("eEfFgG").find(letter) != std::string::npos;
    bool fits = false, clash = false;
    switch (kind) {
    case engines::Arg::Int:
        fits = (integer && (size == 0 || size == 'h')) || (letter == 'c' && size == 0);
        clash = floating || letter == 's' || (integer && size == 'l');
        break;
    case engines::Arg::Long:
        fits = integer && size == 'l';
        clash = floating || letter == 's' || letter == 'c' || (integer && size != 'l');
        break;
    case engines::Arg::Double:
        fits = floating && (size == 0 || size == 'l');
        clash = !floating || size == 'L' || size == 'h';
        break;
    case engines::Arg::String:
        fits = letter == 's' && size == 0;
        clash = letter != 's';
        break;
    }
    if (clash) return Verdict::Refuse;
    if (fits && !open) return Verdict::Accept;
    return Verdict::Open;
}

void fuzz_format_arg(fz::Input &in, std::size_t cap) {
    auto kind = static_cast<engines::Arg::Kind>(in.pick(4));
    const auto opening = in.pick(4) == 0 ? engines::Opening::Bare : engines::Opening::Percent;
    // Text, then none, one or two conversions, each with text after it.
    std::string fmt;
    if (opening == engines::Opening::Percent && in.pick(2)) fmt += escaped(literal_text(in));
    unsigned conversions = in.pick(8);
    conversions = conversions == 0 ? 0 : conversions < 6 ? 1 : 2;
    for (unsigned k = 0; k < conversions; ++k) {
        std::string text = conversion_text(in);
        fmt += opening == engines::Opening::Bare && fmt.empty() ? text.substr(1) : text;
        if (in.pick(2)) fmt += escaped(literal_text(in));
    }
    if (opening == engines::Opening::Bare && conversions == 0) fmt = escaped(literal_text(in));
    engines::Arg arg{};
    arg.kind = kind;
    Value v;
    Texts texts;
    switch (kind) {
    case engines::Arg::Int: arg.i = v.i = in.integer<int>(); v.u = static_cast<unsigned>(v.i); break;
    case engines::Arg::Long:
        arg.i = v.l = in.integer<long>();
        v.ul = static_cast<unsigned long>(v.l);
        break;
    case engines::Arg::Double: arg.d = v.d = in.floating(); v.kind = Kind::Double; break;
    case engines::Arg::String:
        arg.s = v.s = in.pick(16) == 0 ? nullptr : texts.add(in.text(24), true);
        v.kind = Kind::String;
        break;
    }
    const std::string what = "format_arg \"" + fz::printable(fmt) + "\"" +
                             (opening == engines::Opening::Bare ? " bare" : "") + " for kind " +
                             std::to_string(static_cast<int>(kind));
    check_capacity(cap, fmt, [&](char *buf, std::size_t n) {
        return engines::format_arg(buf, n, fmt.c_str(), arg, nullptr, opening);
    });
    engines::Field field{99, 99};
    int r = engines::format_arg(big, big_capacity, fmt.c_str(), arg, &field, opening);
    // A bare format opens with its conversion: a "%" there is none.
    if (opening == engines::Opening::Bare && (fmt.empty() || fmt[0] == '%')) {
        FZ_CHECK(r == -1, what + " accepted");
        return;
    }
    std::vector<Piece> pieces = parse(opening == engines::Opening::Bare ? "%" + fmt : fmt);
    const Conversion *conv = nullptr;
    switch (verdict(pieces, kind, &conv)) {
    case Verdict::Refuse:
        FZ_CHECK(r == -1, what + " accepted");
        FZ_CHECK(field.begin == 0 && field.length == 0, what + ": a field for a refused format");
        return;
    case Verdict::Open: return;
    case Verdict::Accept: break;
    }
    std::string expected;
    bool text_known = true;
    unsigned long long length = 0;
    engines::Field want{0, 0};
    for (const Piece &p : pieces) {
        if (p.literal) {
            expected += p.text;
            length += p.text.size();
            continue;
        }
        want.begin = expected.size();
        Value typed = v;
        if (kind == engines::Arg::Int) typed.kind = p.conv.letter == 'u' ? Kind::Unsigned : Kind::Int;
        if (kind == engines::Arg::Long) typed.kind = p.conv.letter == 'u' ? Kind::ULong : Kind::Long;
        Expected e = expected_piece(p.conv, typed);
        if (!e.length_known) return;
        text_known = text_known && e.text_known;
        expected += e.text;
        length += e.length;
        want.length = e.text.size();
    }
    // A whole text longer than INT_MAX is refused too.
    const int result = length > INT_MAX ? -1 : static_cast<int>(length);
    FZ_CHECK(r == result, what + " gave " + std::to_string(r) + ", expected " + std::to_string(result));
    if (!text_known || result < 0) return;
    check_text(r, fmt, expected);
    FZ_CHECK(field.begin == want.begin && field.length == want.length,
             what + " field " + std::to_string(field.begin) + "+" + std::to_string(field.length) +
                 ", expected " + std::to_string(want.begin) + "+" + std::to_string(want.length));
    // To standard output, the same text.
    if (expected.size() >= fz::StdoutPipe::kept) return;
    int printed = engines::print_arg(fmt.c_str(), arg, opening);
    console::flush_output();
    std::string streamed = stdout_pipe->drain();
    FZ_CHECK(printed == r && streamed == expected,
             "print_arg of " + what + " gave " + std::to_string(printed) + ", \"" + fz::printable(streamed) + "\"");
}

// The writers vpr calls with a value's digits already known.
// format_floating: the bytes, result and buffer contract of format() of
// "%.<precision><conv>".  format_fixed: the text of "%.<decimals>f",
// grouped with commas when asked, cut as format() cuts it, nothing written
// past cap, and -1 with nothing written only for a negative count.
void fuzz_writers(fz::Input &in, std::size_t cap) {
    const double v = in.floating();
    const char conv = "eEfFgG"[in.pick(6)];
    int precision = -1;
    switch (in.pick(8)) {
    case 0: break;
    case 1: precision = static_cast<int>(in.pick(100)); break;
    case 2: precision = static_cast<int>(in.raw<std::uint16_t>() % 700); break;
    default: precision = static_cast<int>(in.pick(18)); break;
    }
    std::uint64_t units = 0;
    const bool finite = std::isfinite(v);
    const numbers::Digits digits = finite ? numbers::sixteen_digits(v, units) : numbers::Digits{};
    const std::string fmt = "%" + (precision >= 0 ? "." + std::to_string(precision) : std::string()) + conv;
    const std::string what = "format_floating as \"" + fmt + "\" of " + fz::printable(std::to_string(v));
    check_capacity(cap, fmt, [&](char *buf, std::size_t n) {
        return engines::format_floating(buf, n, conv, precision, v, digits, units);
    });
    const int r = engines::format_floating(big, big_capacity, conv, precision, v, digits, units);
    static char through_format[big_capacity];
    const int whole = engines::format(through_format, big_capacity, fmt.c_str(), v);
    FZ_CHECK(r == whole && std::memcmp(big, through_format, static_cast<std::size_t>(r < 0 ? 0 : r) + 1) == 0,
             what + " gave \"" + fz::printable(std::string(big, static_cast<std::size_t>(r < 0 ? 0 : r))) +
                 "\", format \"" + fz::printable(through_format) + "\"");
    if (!finite || v == 0) return;

    // The fixed writer, into up to 600 bytes.
    const bool grouped = in.byte() & 1;
    const std::size_t room = in.pick(2) ? in.pick(40) : in.raw<std::uint16_t>() % 600;
    fz::Guarded<600> out(room);
    const int n = engines::format_fixed(out.data(), room, numbers::sixteen_units(v), precision, grouped);
    const std::string fixed = "format_fixed " + std::to_string(precision) + (grouped ? " grouped" : "") +
                              " of " + fz::printable(std::to_string(v)) + " cap " + std::to_string(room);
    FZ_CHECK(out.guard_intact(), fixed + ": written past cap");
    if (precision < 0) {
        FZ_CHECK(n == -1 && out.untouched_from(0), fixed + " gave " + std::to_string(n));
        return;
    }
    ref::Spec spec;
    spec.precision = precision;
    std::string text = ref::floating(v, spec);
    const std::size_t sign = text[0] == '-' ? 1 : 0;
    if (grouped) {
        const std::size_t point = text.find('.');
        for (std::size_t at = point == std::string::npos ? text.size() : point; at > sign + 3; at -= 3)
            text.insert(at - 3, ",");
    }
    const std::size_t kept = room == 0 ? 0 : text.size() < room ? text.size() : room - 1;
    FZ_CHECK(static_cast<std::size_t>(n) == text.size() &&
                 (room == 0 || (std::string(out.data(), kept) == text.substr(0, kept) && out.bytes[kept] == 0)),
             fixed + " gave " + std::to_string(n) + " \"" + fz::printable(std::string(out.data(), kept)) +
                 "\", expected \"" + text + "\"");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    stdout_pipe = new fz::StdoutPipe;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    fz::Input in(data, size);
    std::uint8_t head = in.byte();
    std::size_t cap = (head >> 2) % 17;
    variadic = (head & 3) == 2;
    switch (head & 3) {
    case 1: fuzz_format_arg(in, cap); break;
    case 3: fuzz_writers(in, cap); break;
    default: fuzz_vformat(in, cap); break;
    }
    return 0;
}
