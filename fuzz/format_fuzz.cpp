// The formatted print with a format text and arguments taken from the input.
//
// Mode 0 (engines::vformat): the format is cut before the first conversion we
// could not pass a well-typed argument to, and at most three arguments
// (values and "*" widths) are passed.  Mode 1 (engines::format_arg): the format is
// arbitrary and the single value has a kind of its own; formats that clearly
// do not take exactly that value must be refused.
//
// Both print into a buffer of 0 to 16 bytes with guard bytes behind it, and
// check that nothing lands past the capacity, that the buffer holds the
// terminated start of the whole text (nothing at all for a refusal), that the
// result is the whole text's length, and that the text is what the C library prints for integers and
// texts and what the exact reference gives for floating values.
#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engines/format.h"
#include "console/output.h"
#include "fuzz_input.h"
#include "number_reference.h"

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
    long width = 0, precision = -1;  // as written (stars: from their arguments)
    char size = 0;                   // 'h', 'l', 'L' or 0
    char letter = 0;
    bool bad = false;                // not a conversion we can type
    bool huge = false;               // a width or precision beyond an int
};

struct Piece {
    bool literal = true;
    std::string text;  // literal text ("%%" as "%")
    Conversion conv;
};

constexpr long max_field = 9999;  // keeps each run's output small

// Parses one conversion at fmt[pos] == '%'; pos moves past it.
Conversion parse_conversion(const std::string &fmt, std::size_t &pos) {
    Conversion c;
    std::size_t i = pos + 1;
    auto number = [&](long &out) {
        long v = 0;
        while (i < fmt.size() && fmt[i] >= '0' && fmt[i] <= '9') {
            if (v <= LONG_MAX / 100) v = v * 10 + (fmt[i] - '0');
            ++i;
        }
        if (v > INT_MAX) c.huge = true;
        else if (v > max_field) c.bad = true;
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
    const std::string letter(1, c.letter);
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

// A long double with a valid x87 pattern: sign, exponent, and an integer bit
// that agrees with the exponent.  Three in four stay within about the range of
// a double: the digits of the far ones are slow to compute, here and in the
// formatter.
long double long_double_from(fz::Input &in) {
    auto fraction = in.raw<std::uint64_t>();
    auto top = in.raw<std::uint16_t>();
    long double m = static_cast<long double>(fraction | (1ull << 63));
    int exponent = static_cast<int>(top & 0x7fff) - 16383 - 63;
    if ((top & 0x6000) != 0x6000) exponent = static_cast<int>(top & 0x1fff) % 2200 - 1100 - 63;
    long double v = std::ldexp(m, exponent);
    return (top & 0x8000) ? -v : v;
}

Value value_of(Kind kind, fz::Input &in, std::vector<std::string> &texts) {
    Value v;
    v.kind = kind;
    switch (kind) {
    case Kind::Int: v.i = in.raw<int>(); break;
    case Kind::Unsigned: v.u = in.raw<unsigned>(); break;
    case Kind::Long: v.l = in.raw<long>(); break;
    case Kind::ULong: v.ul = in.raw<unsigned long>(); break;
    case Kind::Double: v.d = in.raw<double>(); break;
    case Kind::LongDouble: v.ld = long_double_from(in); break;
    case Kind::String:  // texts has room reserved, so the pointer stays valid
        texts.push_back(in.text(24));
        v.s = texts.back().c_str();
        break;
    }
    return v;
}

// "*" arguments: small, and now and then INT_MIN, the width with no positive
// counterpart.  (INT_MAX would stream 2 GB per call: the unit tests have it.)
int star_value(fz::Input &in) {
    auto raw = in.raw<std::int16_t>();
    if (raw == INT16_MIN) return INT_MIN;
    return static_cast<int>(raw % (max_field + 1));
}

bool to_stdout = false;  // call() prints with engines::vprint instead
fz::StdoutPipe *stdout_pipe;

int call(char *buf, std::size_t cap, const char *fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    int r = to_stdout ? engines::vprint(fmt, ap) : engines::vformat(buf, cap, fmt, ap);
    va_end(ap);
    return r;
}

// Calls engines::vformat with the values as their own C types (at most three).
template <class... T>
int dispatch(char *buf, std::size_t cap, const char *fmt, const std::vector<Value> &values,
             std::size_t next, T... typed) {
    if constexpr (sizeof...(T) < 3) {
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
    return call(buf, cap, fmt, typed...);
}

// What one conversion prints, or false when the C standard leaves it open
// (and we do not pin it here).
bool expected_piece(Conversion c, const Value &v, std::string &out) {
    bool minus = c.flags.find('-') != std::string::npos;
    if (c.width < 0) {
        if (c.width == INT_MIN) return false;
        minus = true;
        c.width = -c.width;
    }
    if (c.precision < 0) c.has_precision = false;
    if (c.width > max_field || c.precision > max_field) return false;
    bool floating = std::string("eEfFgG").find(c.letter) != std::string::npos;
    if (floating) {
        long double x = v.kind == Kind::LongDouble ? v.ld : v.d;
        if (!std::isfinite(x)) return false;
        ref::Spec s;
        s.minus = minus;
        s.plus = c.flags.find('+') != std::string::npos;
        s.space = c.flags.find(' ') != std::string::npos;
        s.alt = c.flags.find('#') != std::string::npos;
        s.zero = c.flags.find('0') != std::string::npos;
        s.width = static_cast<int>(c.width);
        s.precision = c.has_precision ? static_cast<int>(c.precision) : -1;
        s.letter = c.letter;
        out = v.kind == Kind::LongDouble ? ref::floating(v.ld, s) : ref::floating(v.d, s);
        return true;
    }
    // Undefined in C: "#" on these, "0" on c and s, a precision on c.
    if (c.flags.find('#') != std::string::npos) return false;
    if ((c.letter == 'c' || c.letter == 's') && c.flags.find('0') != std::string::npos) return false;
    if (c.letter == 'c' && c.has_precision) return false;
    std::string fmt = "%";
    for (char f : c.flags)
        if (f != '-') fmt += f;
    if (minus) fmt += '-';
    fmt += std::to_string(c.width);
    if (c.has_precision) fmt += "." + std::to_string(c.precision);
    if (c.size) fmt += c.size;
    fmt += c.letter;
    std::vector<char> buf(static_cast<std::size_t>(2 * max_field + 64));
    int n = -1;
    switch (v.kind) {
    case Kind::Int: n = std::snprintf(buf.data(), buf.size(), fmt.c_str(), v.i); break;
    case Kind::Unsigned: n = std::snprintf(buf.data(), buf.size(), fmt.c_str(), v.u); break;
    case Kind::Long: n = std::snprintf(buf.data(), buf.size(), fmt.c_str(), v.l); break;
    case Kind::ULong: n = std::snprintf(buf.data(), buf.size(), fmt.c_str(), v.ul); break;
    case Kind::String: n = std::snprintf(buf.data(), buf.size(), fmt.c_str(), v.s); break;
    default: return false;
    }
    if (n < 0) return false;
    out.assign(buf.data(), static_cast<std::size_t>(n));
    return true;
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

void fuzz_vformat(fz::Input &in, std::size_t cap) {
    std::string raw = in.text(48);
    std::vector<Piece> pieces = parse(raw);
    std::vector<Value> values;
    std::vector<std::string> texts;
    texts.reserve(8);  // c_str() pointers below must stay put
    std::string fmt;
    std::string expected;
    bool known = true, refused = false;
    for (Piece &p : pieces) {
        if (p.literal) {
            for (char ch : p.text) fmt += ch == '%' ? std::string("%%") : std::string(1, ch);
            expected += p.text;
            continue;
        }
        Conversion &c = p.conv;
        std::size_t needed = 1 + c.width_star + c.precision_star;
        if (c.bad || values.size() + needed > 3) break;
        // Rebuild the conversion as parsed (it is what the input said).
        std::string text = "%" + c.flags;
        if (c.width_star) {
            values.push_back({});
            values.back().i = star_value(in);
            c.width = values.back().i;
            text += '*';
        } else if (c.width) {
            text += std::to_string(c.width);
        }
        if (c.has_precision) {
            text += '.';
            if (c.precision_star) {
                values.push_back({});
                values.back().i = star_value(in);
                c.precision = values.back().i;
                text += '*';
            } else {
                text += std::to_string(c.precision);
            }
        }
        if (c.size) text += c.size;
        text += c.letter;
        values.push_back(value_of(kind_of(c), in, texts));
        fmt += text;
        if (c.huge) {  // the format ends here: the call must refuse it
            refused = true;
            break;
        }
        std::string piece;
        if (known && expected_piece(c, values.back(), piece)) expected += piece;
        else known = false;
    }
    check_capacity(cap, fmt, [&](char *buf, std::size_t n) {
        return dispatch(buf, n, fmt.c_str(), values, 0);
    });
    int r = dispatch(big, big_capacity, fmt.c_str(), values, 0);
    // Printing to standard output streams the same text, in pieces.
    to_stdout = true;
    int printed = dispatch(nullptr, 0, fmt.c_str(), values, 0);
    to_stdout = false;
    console::flush_output();
    std::string streamed = stdout_pipe->drain();
    FZ_CHECK(printed == r, "print of \"" + fz::printable(fmt) + "\" gave " + std::to_string(printed) +
                               ", format " + std::to_string(r));
    if (r >= 0 && static_cast<std::size_t>(r) < fz::StdoutPipe::kept)
        FZ_CHECK(streamed == std::string(big, static_cast<std::size_t>(r)),
                 "print of \"" + fz::printable(fmt) + "\" streamed \"" + fz::printable(streamed) + "\"");
    if (refused) {
        FZ_CHECK(r == -1, "format \"" + fz::printable(fmt) + "\": a field beyond an int was accepted");
        return;
    }
    if (known) check_text(r, fmt, expected);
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
    auto kind = static_cast<engines::Arg::Kind>(in.byte() % 4);
    std::string fmt = in.text(40);
    engines::Arg arg{};
    arg.kind = kind;
    Value v;
    std::string text;
    switch (kind) {
    case engines::Arg::Int: arg.i = v.i = in.raw<int>(); v.u = static_cast<unsigned>(v.i); break;
    case engines::Arg::Long:
        arg.i = v.l = in.raw<long>();
        v.ul = static_cast<unsigned long>(v.l);
        break;
    case engines::Arg::Double: arg.d = v.d = in.raw<double>(); v.kind = Kind::Double; break;
    case engines::Arg::String:
        text = in.text(24);
        arg.s = v.s = text.c_str();
        v.kind = Kind::String;
        break;
    }
    check_capacity(cap, fmt, [&](char *buf, std::size_t n) { return engines::format_arg(buf, n, fmt.c_str(), arg); });
    engines::Field field{99, 99};
    int r = engines::format_arg(big, big_capacity, fmt.c_str(), arg, &field);
    std::vector<Piece> pieces = parse(fmt);
    const Conversion *conv = nullptr;
    switch (verdict(pieces, kind, &conv)) {
    case Verdict::Refuse:
        FZ_CHECK(r == -1, "format_arg accepted \"" + fz::printable(fmt) + "\" for kind " +
                              std::to_string(static_cast<int>(kind)));
        return;
    case Verdict::Open: return;
    case Verdict::Accept: break;
    }
    FZ_CHECK(r >= 0, "format_arg refused \"" + fz::printable(fmt) + "\" for kind " +
                         std::to_string(static_cast<int>(kind)));
    std::string expected;
    engines::Field want{0, 0};
    for (const Piece &p : pieces) {
        if (p.literal) {
            expected += p.text;
            continue;
        }
        want.begin = expected.size();
        Value typed = v;
        if (kind == engines::Arg::Int) typed.kind = p.conv.letter == 'u' ? Kind::Unsigned : Kind::Int;
        if (kind == engines::Arg::Long) typed.kind = p.conv.letter == 'u' ? Kind::ULong : Kind::Long;
        std::string piece;
        if (!expected_piece(p.conv, typed, piece)) return;
        expected += piece;
        want.length = piece.size();
    }
    check_text(r, fmt, expected);
    FZ_CHECK(field.begin == want.begin && field.length == want.length,
             "format_arg \"" + fz::printable(fmt) + "\" field " + std::to_string(field.begin) + "+" +
                 std::to_string(field.length) + ", expected " + std::to_string(want.begin) + "+" +
                 std::to_string(want.length));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    stdout_pipe = new fz::StdoutPipe;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    fz::Input in(data, size);
    std::uint8_t head = in.byte();
    std::size_t cap = (head >> 1) % 17;
    if (head & 1) fuzz_format_arg(in, cap);
    else fuzz_vformat(in, cap);
    return 0;
}
