// The formatted print.  We format numbers ourselves, not with the C library,
// so that every text is the same on all platforms and in all locales: the
// decimal point is always ".", and floating digits follow number_text.h.
//
// One engine serves every entry point.  A Sink takes the text (into a
// bounded buffer, or to standard output in chunks), and an ArgSource hands
// out the arguments (from a va_list, or the single Arg of format_arg).
#include "engines/format.h"

#include <array>
#include <cassert>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>

#include "numbers/always_inline.h"
#include "numbers/decimal_text.h"
#include "numbers/fixed_text.h"
#include "numbers/float_bits.h"
#include "numbers/number_text.h"
#include "console/output.h"
#include "console/sink.h"

namespace engines {
namespace {

// ---------------------------------------------------------------------------
// Where the text goes.

// print() formats through a chunk of this size on the stack: small enough to
// be cheap, large enough that a usual line goes out in one write.
constexpr std::size_t out_chunk = 256;

// One loop serves both kinds of sink: text goes into a window of bytes;
// when the window is full, standard output's chunk is written out and used
// again, while a buffer keeps only counting, so that the caller learns the
// whole length.
class Sink {
public:
    // Into buf: at most cap - 1 bytes of text, then the terminator.
    Sink(char *buf, std::size_t cap) : buf_(buf), window_(cap ? cap - 1 : 0), drains_(false) {}
    // Into `dest`, through `chunk`.
    Sink(char (&chunk)[out_chunk], console::Sink &dest)
        : buf_(chunk), window_(out_chunk), drains_(true), dest_(&dest) {}

    void put(const char *s, std::size_t n) {
        copy(n, [s](char *to, std::size_t from, std::size_t k) { std::memcpy(to, s + from, k); });
    }
    void put(char c) {
        // The common single character, without a call.
        if (used_ < window_) {
            buf_[used_++] = c;
            ++total_;
            return;
        }
        put(&c, 1);
    }
    void fill(char c, std::size_t n) {
        copy(n, [c](char *to, std::size_t, std::size_t k) { std::memset(to, c, k); });
    }
    // Sends what is left in the chunk (a draining sink only).
    void flush() {
        if (used_ > 0 && !dest_->write(buf_, used_)) failed_ = true;
        used_ = 0;
    }
    std::size_t length() const { return total_; }
    bool failed() const { return failed_; }

private:
    // Writes n bytes, write(to, from, k) storing bytes [from, from + k) of them.
    template <class Write>
    void copy(std::size_t n, Write write) {
        total_ += n;
        for (std::size_t done = 0; done < n;) {
            if (used_ == window_) {
                if (!drains_) return;
                flush();
            }
            std::size_t k = n - done < window_ - used_ ? n - done : window_ - used_;
            write(buf_ + used_, done, k);
            used_ += k;
            done += k;
        }
    }

    char *buf_;
    std::size_t window_;
    bool drains_;
    console::Sink *dest_ = nullptr;
    std::size_t total_ = 0;
    std::size_t used_ = 0;  // bytes in the window
    bool failed_ = false;
};


// ---------------------------------------------------------------------------
// What each conversion takes.

enum class Takes : unsigned char { Nothing, Signed, Unsigned, Char, String, Floating };

// Size letters, as bits of the set a conversion allows.
enum : unsigned char { no_size = 1, size_h = 2, size_l = 4, size_big_l = 8 };

// Flags, as bits.
enum : unsigned char { flag_minus = 1, flag_plus = 2, flag_space = 4, flag_alt = 8, flag_zero = 16 };

struct Conversion {
    Takes takes;
    unsigned char sizes;  // the size letters it allows
    unsigned char flags;  // the flags it heeds; the others are accepted and
                          // ignored, as the C library does
};

constexpr std::size_t char_count = 128;

constexpr std::array<Conversion, char_count> conversion_table = [] {
    std::array<Conversion, char_count> t{};
    t['d'] = t['i'] = {Takes::Signed, no_size | size_h | size_l, flag_minus | flag_plus | flag_space | flag_zero};
    t['u'] = {Takes::Unsigned, no_size | size_h | size_l, flag_minus | flag_zero};
    t['c'] = {Takes::Char, no_size, flag_minus};
    t['s'] = {Takes::String, no_size, flag_minus};
    for (char f : {'e', 'E', 'f', 'F', 'g', 'G'})
        t[static_cast<unsigned char>(f)] = {Takes::Floating, no_size | size_l | size_big_l,
                                            flag_minus | flag_plus | flag_space | flag_alt | flag_zero};
    return t;
}();

constexpr std::array<unsigned char, char_count> flag_table = [] {
    std::array<unsigned char, char_count> t{};
    t['-'] = flag_minus;
    t['+'] = flag_plus;
    t[' '] = flag_space;
    t['#'] = flag_alt;
    t['0'] = flag_zero;
    return t;
}();

constexpr int no_precision = -1;
constexpr int star_pending = -2;  // a "*" still to be read (width or precision)

struct ConversionSpec {
    unsigned flags = 0;  // those the conversion heeds
    int width = 0;  // or star_pending
    int precision = no_precision;  // or star_pending
    unsigned char size = no_size;
    char conv = 0;
    Takes takes = Takes::Nothing;
};

unsigned char size_bit(char c) {
    switch (c) {
    case 'h': return size_h;
    case 'l': return size_l;
    case 'L': return size_big_l;
    default: return 0;
    }
}

// Reads a decimal count; false if it does not fit an int.
bool parse_count(const char *&p, int &out) {
    long long v = 0;
    for (; numbers::is_decimal_digit(*p); ++p) {
        v = v * 10 + (*p - '0');
        if (v > INT_MAX) return false;
    }
    out = static_cast<int>(v);
    return true;
}

// Below char_count, whether char is signed or not.
constexpr bool is_ascii(char c) { return (static_cast<unsigned char>(c) & 0x80u) == 0; }

// Parses the conversion after a "%" (p points past it); false when it is one
// we do not support.  On success p points past the conversion letter.
bool parse_spec(const char *&p, ConversionSpec &spec) {
    for (; is_ascii(*p) && flag_table[static_cast<unsigned char>(*p)]; ++p)
        spec.flags |= flag_table[static_cast<unsigned char>(*p)];
    if (*p == '*') {
        spec.width = star_pending;
        ++p;
    } else if (!parse_count(p, spec.width)) {
        return false;
    }
    if (*p == '.') {
        ++p;
        if (*p == '*') {
            spec.precision = star_pending;
            ++p;
        } else if (!parse_count(p, spec.precision)) {
            return false;
        }
    }
    if (unsigned char bit = size_bit(*p)) {
        spec.size = bit;
        ++p;
    }
    char c = *p;
    if (c <= 0 || static_cast<unsigned char>(c) >= char_count) return false;  // GCOVR_EXCL_BR_LINE: a char below 0 exists only where char is signed
    const Conversion &conv = conversion_table[static_cast<unsigned char>(c)];
    if (conv.takes == Takes::Nothing || !(conv.sizes & spec.size)) return false;
    spec.conv = c;
    spec.takes = conv.takes;
    spec.flags &= conv.flags;
    ++p;
    return true;
}

// ---------------------------------------------------------------------------
// Where the arguments come from.

// The analyzer loses a va_list's va_start or va_copy across the calls
// that hand it down (print, vprint, run), hence the NOLINTs on va_arg.
class ArgSource {
public:
    explicit ArgSource(std::va_list &ap) : ap_(&ap), one_(nullptr) {}
    explicit ArgSource(const Arg &arg) : ap_(nullptr), one_(&arg) {}

    // format_arg() checked the format beforehand, so the single Arg is only
    // asked for what it holds, and only once.
    int next_int() {
        if (ap_) return va_arg(*ap_, int);  // NOLINT(clang-analyzer-valist.Uninitialized)
        return static_cast<int>(one_->i);
    }
    unsigned next_unsigned() {
        if (ap_) return va_arg(*ap_, unsigned);  // NOLINT(clang-analyzer-valist.Uninitialized)
        return static_cast<unsigned>(one_->i);
    }
    // A long is 32 or 64 bits as the platform has it; an Arg holds 64.
    std::int64_t next_long() {
        if (ap_) return va_arg(*ap_, long);  // NOLINT(clang-analyzer-valist.Uninitialized)
        return one_->i;
    }
    std::uint64_t next_unsigned_long() {
        if (ap_) return va_arg(*ap_, unsigned long);  // NOLINT(clang-analyzer-valist.Uninitialized)
        return static_cast<std::uint64_t>(one_->i);
    }
    double next_double() {
        if (ap_) return va_arg(*ap_, double);  // NOLINT(clang-analyzer-valist.Uninitialized)
        return one_->d;
    }
    long double next_long_double() {
        assert(ap_);  // GCOVR_EXCL_BR_LINE: the assert's failing arm
        return va_arg(*ap_, long double);  // NOLINT(clang-analyzer-valist.Uninitialized)
    }
    const char *next_string() {
        if (ap_) return va_arg(*ap_, const char *);  // NOLINT(clang-analyzer-valist.Uninitialized)
        return one_->s;
    }

private:
    std::va_list *ap_;
    const Arg *one_;
};

// Reads the "*" width and precision; false for a width of INT_MIN, which has
// no positive counterpart.
bool resolve_stars(ConversionSpec &spec, ArgSource &args) {
    if (spec.width == star_pending) {
        int w = args.next_int();
        if (w < 0) {
            if (w == INT_MIN) return false;
            spec.flags |= flag_minus;  // every conversion heeds it
            w = -w;
        }
        spec.width = w;
    }
    if (spec.precision == star_pending) {
        int pr = args.next_int();
        spec.precision = pr < 0 ? no_precision : pr;
    }
    return true;
}

// ---------------------------------------------------------------------------
// Padding.

std::size_t to_size(int n) { return static_cast<std::size_t>(n); }

// Writes a field: blanks or zeros around `sign` (0 for none) and a body of
// body_len bytes that put_body writes.
template <class Body>
void put_field(Sink &out, const ConversionSpec &spec, char sign, std::size_t body_len, bool zero_pad,
               Body put_body) {
    std::size_t len = body_len + (sign ? 1 : 0);
    std::size_t pad = to_size(spec.width) > len ? to_size(spec.width) - len : 0;
    if (pad == 0) {  // the usual field, without a width
        if (sign) out.put(sign);
        put_body();
        return;
    }
    bool left = spec.flags & flag_minus;
    if (!left && !zero_pad) out.fill(' ', pad);
    if (sign) out.put(sign);
    if (!left && zero_pad) out.fill('0', pad);
    put_body();
    if (left) out.fill(' ', pad);
}

char sign_for(bool negative, unsigned flags) {
    if (negative) return '-';
    if (flags & flag_plus) return '+';
    if (flags & flag_space) return ' ';
    return 0;
}

// ---------------------------------------------------------------------------
// Integers and texts.

void put_integer(Sink &out, const ConversionSpec &spec, std::uint64_t magnitude, char sign) {
    char text[numbers::decimal_digits_max];
    // 0 has no digit of its own: the precision decides how many zeros show.
    const std::size_t n = magnitude == 0 ? 0 : static_cast<std::size_t>(numbers::write_decimal(text, magnitude) - text);
    // The precision is the least number of digits; 0 prints no digit for 0.
    std::size_t min_digits = spec.precision == no_precision ? 1 : to_size(spec.precision);
    std::size_t zeros = min_digits > n ? min_digits - n : 0;
    bool zero_pad = (spec.flags & flag_zero) && !(spec.flags & flag_minus) && spec.precision == no_precision;
    put_field(out, spec, sign, zeros + n, zero_pad, [&] {
        out.fill('0', zeros);
        out.put(text, n);
    });
}

void put_signed(Sink &out, const ConversionSpec &spec, std::int64_t v) {
    std::uint64_t magnitude = v < 0 ? 0u - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
    put_integer(out, spec, magnitude, sign_for(v < 0, spec.flags));
}

void put_text(Sink &out, const ConversionSpec &spec, const char *s, std::size_t n) {
    put_field(out, spec, 0, n, false, [&] { out.put(s, n); });
}

void put_string(Sink &out, const ConversionSpec &spec, const char *s) {
    // A null text is a caller's error; we show it rather than crash.
    if (!s) s = "(null)";
    // With a precision, read no further than it.
    std::size_t n = 0;
    std::size_t max = spec.precision == no_precision ? SIZE_MAX : to_size(spec.precision);
    while (n < max && s[n]) ++n;
    put_text(out, spec, s, n);
}

// ---------------------------------------------------------------------------
// Floating values.

constexpr int digit_count = numbers::significant_digits;

// A decimal exponent has at most 4 digits: a long double reaches 10^-4951
// (10^-4931 for its least normal value, 19 digits further for subnormals).
constexpr std::size_t exponent_digits_max = 4;
static_assert(std::numeric_limits<long double>::max_exponent10 < 10000 &&
              std::numeric_limits<long double>::min_exponent10 -
                      std::numeric_limits<long double>::digits10 - 1 > -10000);

// Writes the exponent in the form e[+-]dd (at least two digits) to p;
// returns the end.
char *write_exponent(char *p, char letter, int exp) {
    *p++ = letter;
    *p++ = exp < 0 ? '-' : '+';
    unsigned mag = exp < 0 ? 0u - static_cast<unsigned>(exp) : static_cast<unsigned>(exp);
    if (mag < 10) *p++ = '0';
    return numbers::write_decimal(p, mag);
}

std::size_t exponent_length(int exp) {
    unsigned mag = exp < 0 ? 0u - static_cast<unsigned>(exp) : static_cast<unsigned>(exp);
    std::size_t k = numbers::decimal_length(mag);
    return 2 + (k < 2 ? 2 : k);
}

bool is_upper(char c) { return c >= 'A' && c <= 'Z'; }  // GCOVR_EXCL_BR_LINE: only conversion letters are asked, none below A

using numbers::round_to;

// Bodies up to this length are put together on the stack and go to the sink
// in one piece: every fixed text of a value below 10^40 with up to 20
// decimals, and every exponent text up to 20 decimals.
constexpr std::size_t short_body = numbers::short_fixed_body;

// Writes the fixed form `f` as a field: a short body put together on the
// stack and sent in one piece, a longer one run by run.
void put_fixed(Sink &out, const ConversionSpec &spec, char sign, const numbers::FixedForm &f) {
    const std::size_t body = numbers::fixed_length(f, false);
    const bool zero_pad = (spec.flags & flag_zero) && !(spec.flags & flag_minus);
    if (body <= short_body) {
        char text[short_body + numbers::fixed_spill];
        numbers::write_fixed(text, f, false);
        put_field(out, spec, sign, body, zero_pad, [&] { out.put(text, body); });
        return;
    }
    put_field(out, spec, sign, body, zero_pad, [&] { numbers::put_fixed_digits(out, f, false); });
}

// Exponent form with `decimals` digits after the mantissa's point.
void put_scientific(Sink &out, const ConversionSpec &spec, char sign, const numbers::Digits &d, bool zero,
                    std::size_t decimals, bool point) {
    int exp = zero ? 0 : d.point - 1;
    char letter = is_upper(spec.conv) ? 'E' : 'e';
    std::size_t body = 1 + (point ? 1 : 0) + decimals + exponent_length(exp);
    bool zero_pad = (spec.flags & flag_zero) && !(spec.flags & flag_minus);
    if (body <= short_body) {
        char text[short_body];
        numbers::BufferOut p{text};
        p.put(d.d[0]);
        if (point) p.put('.');
        numbers::put_digit_run(p, d, 1, decimals);
        write_exponent(p.p, letter, exp);
        put_field(out, spec, sign, body, zero_pad, [&] { out.put(text, body); });
        return;
    }
    put_field(out, spec, sign, body, zero_pad, [&] {
        out.put(d.d[0]);
        if (point) out.put('.');  // GCOVR_EXCL_BR_LINE: a body too long for the stack has decimals, so a point
        numbers::put_digit_run(out, d, 1, decimals);
        char exponent[2 + exponent_digits_max];
        out.put(exponent, static_cast<std::size_t>(write_exponent(exponent, letter, exp) - exponent));
    });
}

// The number of significant digits left once trailing zeros go.
std::size_t significant(const numbers::Digits &d) {
    std::size_t n = digit_count;
    while (n > 0 && d.d[n - 1] == '0') --n;
    return n;
}

// Infinities and NaN: the sign as for numbers, no zero padding.
void put_non_finite(Sink &out, const ConversionSpec &spec, bool negative, bool nan) {
    bool upper = is_upper(spec.conv);
    const char *text = nan ? (upper ? "NAN" : "nan") : (upper ? "INF" : "inf");
    put_field(out, spec, sign_for(negative, spec.flags), 3, false, [&] { out.put(text, 3); });
}

// A finite value from its 16 digits; `zero` when it is exactly zero.
// units: the 16 digits as one integer, or 0 when they are not at hand.
void put_finite(Sink &out, const ConversionSpec &spec, numbers::Digits &d, std::uint64_t units, bool zero) {
    bool alt = spec.flags & flag_alt;
    // An exact zero, -0.0 too, shows no "-" (but "+" or " " if asked, as a
    // positive value would); a negative value that rounds to zero keeps its
    // "-": -0.001 under "%.2f" is "-0.00".
    char sign = sign_for(d.negative && !zero, spec.flags);
    std::int64_t precision = spec.precision == no_precision ? 6 : spec.precision;
    switch (spec.conv) {
    case 'f':
    case 'F': {
        const bool point = precision > 0 || alt;
        put_fixed(out, spec, sign,
                  units != 0 ? numbers::fixed_form(numbers::SixteenUnits{units, d.point, d.negative}, precision, point)
                             : numbers::fixed_form(d, precision, point));
        return;
    }
    case 'e':
    case 'E':
        round_to(d, precision + 1);
        put_scientific(out, spec, sign, d, zero, static_cast<std::size_t>(precision), precision > 0 || alt);
        return;
    default: {
        // g G: with P the precision (0 acting as 1) and X the exponent of the
        // value rounded to P digits, the fixed form with P - 1 - X decimals
        // if P > X >= -4, else the exponent form with P - 1; then trailing
        // zeros and a bare point go, unless "#".
        std::int64_t p = precision == 0 ? 1 : precision;
        round_to(d, p);
        std::int64_t x = zero ? 0 : d.point - 1;
        bool fixed = p > x && x >= -4;
        std::int64_t decimals = fixed ? p - 1 - x : p - 1;
        if (!alt) {
            std::int64_t kept = static_cast<std::int64_t>(significant(d));
            std::int64_t shown = fixed ? kept - (x + 1) : kept - 1;
            if (shown < 0) shown = 0;
            if (shown < decimals) decimals = shown;
        }
        bool point = decimals > 0 || alt;
        if (fixed)
            put_fixed(out, spec, sign, numbers::fixed_form_of_rounded(d, decimals, point));
        else
            put_scientific(out, spec, sign, d, zero, static_cast<std::size_t>(decimals), point);
        return;
    }
    }
}

// A double's digits: under "f" and "F" as one integer, which the fixed
// writer works from, without the digit string it may not need.
numbers::Digits digits_of(const ConversionSpec &spec, double v, std::uint64_t &units) {
    if ((spec.conv != 'f' && spec.conv != 'F') || v == 0) return numbers::sixteen_digits(v, units);
    const numbers::SixteenUnits u = numbers::sixteen_units(v);
    units = u.units;
    return {{}, u.point, u.negative};
}
numbers::Digits digits_of(const ConversionSpec & /*unused*/, long double v, std::uint64_t &units) {
    units = 0;  // not generated: the digit string serves
    return numbers::sixteen_digits(v);
}

bool finite(double v) { return numbers::is_finite(v); }
bool finite(long double v) { return std::isfinite(v); }
bool nan(double v) { return numbers::is_nan(v); }
bool nan(long double v) { return std::isnan(v); }

template <class T>
void put_floating(Sink &out, const ConversionSpec &spec, T v) {
    if (!finite(v)) {
        put_non_finite(out, spec, std::signbit(v), nan(v));
        return;
    }
    std::uint64_t units = 0;
    numbers::Digits d = digits_of(spec, v, units);
    put_finite(out, spec, d, units, v == 0);
}

// ---------------------------------------------------------------------------
// The engine.

void put_conversion(Sink &out, const ConversionSpec &spec, ArgSource &args) {
    switch (spec.takes) {  // GCOVR_EXCL_BR_LINE: the arc into the case parse_spec() refuses
    case Takes::Signed:
        if (spec.size == size_l)
            put_signed(out, spec, args.next_long());
        else if (spec.size == size_h)
            put_signed(out, spec, static_cast<short>(args.next_int()));
        else
            put_signed(out, spec, args.next_int());
        return;
    case Takes::Unsigned:
        if (spec.size == size_l)
            put_integer(out, spec, args.next_unsigned_long(), 0);
        else if (spec.size == size_h)
            put_integer(out, spec, static_cast<unsigned short>(args.next_unsigned()), 0);
        else
            put_integer(out, spec, args.next_unsigned(), 0);
        return;
    case Takes::Char: {
        char c = static_cast<char>(static_cast<unsigned char>(args.next_int()));
        put_text(out, spec, &c, 1);
        return;
    }
    case Takes::String:
        put_string(out, spec, args.next_string());
        return;
    case Takes::Floating:
        if (spec.size == size_big_l)
            put_floating(out, spec, args.next_long_double());
        else
            put_floating(out, spec, args.next_double());
        return;
    case Takes::Nothing:  // GCOVR_EXCL_LINE: parse_spec() refuses a conversion that takes nothing
        break;            // GCOVR_EXCL_LINE
    }
    assert(!"unreachable");  // GCOVR_EXCL_LINE
}

constexpr int unsupported = -1;

// Formats fmt into out.
int run(Sink &out, const char *fmt, ArgSource &args) {
    const char *p = fmt;
    bool opened = false;
    while (*p) {
        if (opened) {
            opened = false;
            ConversionSpec spec;
            if (!parse_spec(p, spec) || !resolve_stars(spec, args)) return unsupported;
            assert(spec.width >= 0);  // GCOVR_EXCL_BR_LINE: the assert's failing arm
            assert(spec.precision >= no_precision);  // GCOVR_EXCL_BR_LINE: the assert's failing arm
            put_conversion(out, spec, args);
            continue;
        }
        // A format that opens with its conversion needs no search.
        const char *pct = *p == '%' ? p : std::strchr(p, '%');
        if (!pct) {
            out.put(p, std::strlen(p));
            break;
        }
        if (pct != p) out.put(p, static_cast<std::size_t>(pct - p));
        p = pct + 1;
        if (*p == '%') {
            out.put('%');
            ++p;
            continue;
        }
        opened = true;
    }
    if (opened) return unsupported;  // a "%" that ends the format
    if (out.length() > static_cast<std::size_t>(INT_MAX)) return unsupported;
    return static_cast<int>(out.length());
}

// Terminates a buffer of capacity cap after the `length` bytes of text it
// holds (or the first cap - 1 of them), or leaves it empty when the text was
// refused (n < 0): a caller never holds the start of a refused text.
int finish(char *buf, std::size_t cap, std::size_t length, int n) {
    if (cap == 0) return n;
    std::size_t kept = n < 0 ? 0 : length;
    buf[kept < cap - 1 ? kept : cap - 1] = '\0';
    return n;
}

int format_into(char *buf, std::size_t cap, const char *fmt, ArgSource &args) {
    Sink out(buf, cap);
    int n = run(out, fmt, args);
    return finish(buf, cap, out.length(), n);
}

// True when `arg` is exactly what the conversion reads.
bool fits(const ConversionSpec &spec, Arg::Kind kind) {
    switch (kind) {  // GCOVR_EXCL_BR_LINE: the arc into the kind no Arg has
    case Arg::Int:
        return (spec.takes == Takes::Signed || spec.takes == Takes::Unsigned || spec.takes == Takes::Char) &&
               (spec.size == no_size || spec.size == size_h);
    case Arg::Long:
        return (spec.takes == Takes::Signed || spec.takes == Takes::Unsigned) && spec.size == size_l;
    case Arg::Double:
        return spec.takes == Takes::Floating && (spec.size == no_size || spec.size == size_l);
    case Arg::String:
        return spec.takes == Takes::String && spec.size == no_size;  // GCOVR_EXCL_BR_LINE: parse_spec() refuses a size letter on %s
    }
    return false;  // GCOVR_EXCL_LINE: an Arg is one of the four kinds
}

// The one conversion of a format_arg() format, read in the one pass over
// the format that also checks it: where it lies (start is its "%", or the
// format itself when it opens bare; null when the format has none) and what
// it is.
struct LoneConversion {
    const char *start = nullptr;
    const char *end = nullptr;  // past its letter
    ConversionSpec spec;
};

// False when the format has more than one conversion, one that reads a "*",
// does not fit arg, or is incomplete.
bool read_lone_conversion(const char *fmt, const Arg &arg, Opening opening, LoneConversion &lone) {
    const char *p = opening == Opening::Bare ? fmt : std::strchr(fmt, '%');
    for (bool opened = opening == Opening::Bare; p; p = std::strchr(p, '%'), opened = false) {
        const char *start = p;
        if (!opened && *++p == '%') {
            ++p;
            continue;
        }
        ConversionSpec spec;
        if (!parse_spec(p, spec) || spec.width == star_pending || spec.precision == star_pending) return false;
        if (lone.start != nullptr || !fits(spec, arg.kind)) return false;
        lone = {start, p, spec};
    }
    return true;
}

// Writes format text [from, to), which holds no conversion: "%%" stands for "%".
void put_literal(Sink &out, const char *from, const char *to) {
    while (from < to) {
        const auto *pct = static_cast<const char *>(std::memchr(from, '%', static_cast<std::size_t>(to - from)));
        if (pct == nullptr) {
            out.put(from, static_cast<std::size_t>(to - from));
            return;
        }
        out.put(from, static_cast<std::size_t>(pct + 1 - from));
        from = pct + 2;
    }
}

// Writes the format that read_lone_conversion() read; records the
// conversion's output in field.
int run_lone(Sink &out, const char *fmt, const LoneConversion &lone, const Arg &arg, Field *field) {
    if (lone.start == nullptr) {
        put_literal(out, fmt, fmt + std::strlen(fmt));
    } else {
        put_literal(out, fmt, lone.start);
        const std::size_t begin = out.length();
        ArgSource args(arg);
        put_conversion(out, lone.spec, args);
        if (field) *field = {begin, out.length() - begin};
        put_literal(out, lone.end, lone.end + std::strlen(lone.end));
    }
    if (out.length() > static_cast<std::size_t>(INT_MAX)) return unsupported;
    return static_cast<int>(out.length());
}

// Copies n bytes, 1 <= n <= short_body, in two copies of one size that
// overlap, which need no library call; bytes past n are not touched.
void copy_short(char *to, const char *from, std::size_t n) {
    static_assert(short_body == 64);
    const auto two = [&](auto size) {
        std::memcpy(to, from, size);
        std::memcpy(to + n - size, from + n - size, size);
    };
    if (n >= 32)
        two(std::integral_constant<std::size_t, 32>{});
    else if (n >= 16)
        two(std::integral_constant<std::size_t, 16>{});
    else if (n >= 8)
        two(std::integral_constant<std::size_t, 8>{});
    else if (n >= 4)
        two(std::integral_constant<std::size_t, 4>{});
    else
        for (std::size_t i = 0; i < n; ++i) to[i] = from[i];
}

// The fixed text of f, after a "-" when `negative`, into buf as format()
// writes a text (cut to cap, always terminated); its length.  A short text
// that fits goes straight in, without a sink, and without a copy where the
// writer stores nothing past the text.  Where `scratch`, bytes of buf past
// the terminator, up to cap, may be written too.
VALIO_ALWAYS_INLINE int fixed_into(char *buf, std::size_t cap, bool negative, const numbers::FixedForm &f, bool grouped,
               bool scratch) {
    const std::size_t sign = negative ? 1 : 0;
    const std::size_t length = sign + numbers::fixed_length(f, grouped);
    const bool straight = scratch ? f.route == numbers::FixedForm::Route::Integers &&
                                        length + numbers::fixed_spill <= cap
                                  : length < cap && numbers::stays_within_text(f);
    if (straight) {
        *buf = '-';
        *numbers::write_fixed(buf + sign, f, grouped) = '\0';
        return static_cast<int>(length);
    }
    // The longest short text: its body, a comma for every three digits, the
    // sign and what the writer may spill.
    constexpr std::size_t short_text = short_body + short_body / 3 + 1 + numbers::fixed_spill;
    char text[short_text];
    const bool written = f.route != numbers::FixedForm::Route::Digits || length + numbers::fixed_spill <= short_text;
    if (written) {
        text[0] = '-';
        numbers::write_fixed(text + sign, f, grouped);
        if (length < cap) {
            if (length <= short_body)
                copy_short(buf, text, length);
            else
                std::memcpy(buf, text, length);
            buf[length] = '\0';
            return static_cast<int>(length);
        }
    }
    Sink out(buf, cap);
    if (written) {
        out.put(text, length);
    } else {
        if (negative) out.put('-');
        numbers::put_fixed_digits(out, f, grouped);
    }
    return finish(buf, cap, out.length(), out.length() > static_cast<std::size_t>(INT_MAX) ? unsupported : static_cast<int>(out.length()));
}

// The precision of a format that is one fixed conversion of a double and
// nothing else, "%.<precision>f" with "l" or no size letter, or -1 for
// every other format.
inline int lone_fixed_precision(const char *fmt) {
    if (fmt[0] != '%' || fmt[1] != '.' || !numbers::is_decimal_digit(fmt[2])) return -1;
    const char *p = fmt + 2;
    int precision = 0;
    for (int i = 0; i < 2 && numbers::is_decimal_digit(*p); ++i, ++p) precision = precision * 10 + (*p - '0');
    if (*p == 'l') ++p;
    return (*p == 'f' || *p == 'F') && p[1] == '\0' ? precision : -1;
}

// The text of a lone fixed conversion of a nonzero finite double, as run()
// gives it, without a format to parse; -1 when it does not apply.  Inlined
// into its two callers, so that the usual call sets up one frame, not two.
VALIO_ALWAYS_INLINE int lone_fixed_text(char *buf, std::size_t cap, int precision, double v) {
    // By the bits alone: comparing a signalling NaN raises the invalid
    // operation.
    if (!numbers::is_finite(v) || numbers::is_zero(v)) return -1;
    const numbers::SixteenUnits u = numbers::sixteen_units(v);
    return fixed_into(buf, cap, u.negative, numbers::fixed_form(u, precision, precision > 0), false, false);
}

}  // namespace

int vformat(char *buf, std::size_t cap, const char *fmt, std::va_list ap) {
    std::va_list copy;
    va_copy(copy, ap);
    if (const int precision = lone_fixed_precision(fmt); precision >= 0) {
        std::va_list peek;
        va_copy(peek, copy);
        const int n = lone_fixed_text(buf, cap, precision, va_arg(peek, double));
        va_end(peek);
        if (n >= 0) {
            va_end(copy);
            return n;
        }
    }
    ArgSource args(copy);
    int n = format_into(buf, cap, fmt, args);
    va_end(copy);
    return n;
}

int format(char *buf, std::size_t cap, const char *fmt, ...) {
    std::va_list ap;
    if (const int precision = lone_fixed_precision(fmt); precision >= 0) {
        va_start(ap, fmt);
        const int n = lone_fixed_text(buf, cap, precision, va_arg(ap, double));
        va_end(ap);
        if (n >= 0) return n;
    }
    va_start(ap, fmt);
    ArgSource args(ap);  // our own va_list: no copy needed
    int n = format_into(buf, cap, fmt, args);
    va_end(ap);
    return n;
}

int vprint(const char *fmt, std::va_list ap) {
    console::Sink dest = console::Sink::standard_output();
    return vprint(dest, fmt, ap);
}

int vprint(console::Sink &dest, const char *fmt, std::va_list ap) {
    char chunk[out_chunk];
    Sink out(chunk, dest);
    std::va_list copy;
    va_copy(copy, ap);
    ArgSource args(copy);
    int n = run(out, fmt, args);
    va_end(copy);
    out.flush();
    return out.failed() ? -1 : n;
}

int print(const char *fmt, ...) {
    console::Sink dest = console::Sink::standard_output();
    std::va_list ap;
    va_start(ap, fmt);
    int n = vprint(dest, fmt, ap);
    va_end(ap);
    return n;
}

int format_arg(char *buf, std::size_t cap, const char *fmt, const Arg &arg, Field *field,
               Opening opening) {
    if (field) *field = {0, 0};
    LoneConversion lone;
    if (!read_lone_conversion(fmt, arg, opening, lone)) return finish(buf, cap, 0, unsupported);
    Sink out(buf, cap);
    const int n = run_lone(out, fmt, lone, arg, field);
    return finish(buf, cap, out.length(), n);
}

int print_arg(const char *fmt, const Arg &arg, Opening opening) {
    console::Sink dest = console::Sink::standard_output();
    return print_arg(dest, fmt, arg, opening);
}

int print_arg(console::Sink &dest, const char *fmt, const Arg &arg, Opening opening) {
    LoneConversion lone;
    if (!read_lone_conversion(fmt, arg, opening, lone)) return unsupported;
    char chunk[out_chunk];
    Sink out(chunk, dest);
    const int n = run_lone(out, fmt, lone, arg, nullptr);
    out.flush();
    return out.failed() ? -1 : n;
}

int format_floating(char *buf, std::size_t cap, char conv, int precision, double value,
                    numbers::Digits digits, std::uint64_t units) {
    ConversionSpec spec;
    spec.precision = precision < 0 ? no_precision : precision;
    spec.conv = conv;
    spec.takes = Takes::Floating;
    assert(static_cast<unsigned char>(conv) < char_count &&  // GCOVR_EXCL_BR_LINE: the assert's failing arm
           conversion_table[static_cast<unsigned char>(conv)].takes == Takes::Floating);
    Sink out(buf, cap);
    if (numbers::is_finite(value))
        put_finite(out, spec, digits, units, value == 0);
    else
        put_non_finite(out, spec, std::signbit(value), numbers::is_nan(value));
    int n = out.length() > static_cast<std::size_t>(INT_MAX) ? unsupported : static_cast<int>(out.length());
    return finish(buf, cap, out.length(), n);
}

int format_fixed(char *buf, std::size_t cap, const numbers::SixteenUnits &u, int decimals, bool grouped) {
    if (decimals < 0) return unsupported;
    // An exact zero, -0.0 too, shows no "-".
    return fixed_into(buf, cap, u.negative && u.units != 0, numbers::fixed_form(u, decimals, decimals > 0), grouped, true);
}

}  // namespace engines
