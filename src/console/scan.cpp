#include "console/scan.h"

#include "console/decimal_text.h"
#include "console/nearest_rounding.h"

#include <cerrno>
#include <cfenv>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

// The one reader behind every number the program takes in.  We validate the
// decimal form ourselves and hand the C library's strtod only digits and an
// exponent: it rounds correctly for any number of digits, and with no decimal
// point in its text the locale's radix character plays no part; left to
// itself it would also take "inf", "nan" and hexadecimal forms, which our
// input does not.

namespace con {
namespace {

// The C locale's white space, whatever locale the process runs in.
constexpr bool is_space(char c) {
    switch (c) {
    case ' ': case '\t': case '\n': case '\v': case '\f': case '\r': return true;
    default: return false;
    }
}

const char *skip_space(const char *s) {
    while (is_space(*s)) ++s;
    return s;
}

const char *skip_digits(const char *s) {
    while (is_decimal_digit(*s)) ++s;
    return s;
}

// Where a decimal number [+-] digits [. digits] [(e|E) [+-] digits] lies at
// the start of a text.
struct DecimalText {
    const char *begin;
    const char *mantissa;  // past the sign
    const char *end;       // past the number; begin when there is none
    bool negative;
};

DecimalText decimal_text(const char *s) {
    DecimalText t{s, s, s, false};
    const char *p = s;
    if (*p == '+' || *p == '-') t.negative = *p++ == '-';
    t.mantissa = p;
    const char *int_end = skip_digits(p);
    const char *q = int_end;
    if (*q == '.') q = skip_digits(q + 1);
    bool has_digit = int_end != p || q - int_end > 1;
    if (!has_digit) return DecimalText{s, s, s, false};
    if (*q == 'e' || *q == 'E') {
        const char *x = q + 1;
        if (*x == '+' || *x == '-') ++x;
        if (is_decimal_digit(*x)) q = skip_digits(x);  // "1e" and "1e+" end before the e
    }
    t.end = q;
    return t;
}

// The exponent digits of t, or 0 when it has none.  Capped well beyond any
// exponent that could matter, so that a long run of digits cannot overflow.
long long exponent_value(const DecimalText &t) {
    constexpr long long cap = 1'000'000'000;
    const char *p = skip_digits(t.mantissa);
    if (*p == '.') p = skip_digits(p + 1);
    if (p == t.end) return 0;
    ++p;  // the e
    bool negative = *p == '-';
    if (*p == '+' || *p == '-') ++p;
    long long e = 0;
    for (; p < t.end; ++p)
        if (e < cap) e = e * 10 + (*p - '0');
    return negative ? -e : e;
}

// More significant digits than any double needs to settle its rounding
// (767 after the leading one); what lies past them only counts as nonzero.
constexpr std::size_t kMaxSignificant = 800;
// The digits, a sticky digit, "e", a sign, the exponent and the terminator.
constexpr std::size_t kPlainCapacity = kMaxSignificant + 1 + 2 + decimal_digits_max + 1;

// The magnitude of t as significant digits and an exponent, "12345e-2" for
// "0123.45", which reads the same in every locale.
struct PlainText {
    char text[kPlainCapacity];
};

PlainText plain_text(const DecimalText &t) {
    PlainText out{};
    std::size_t n = 0;
    long long exponent = exponent_value(t);
    bool started = false, dropped_nonzero = false, fraction = false;
    for (const char *p = t.mantissa; p < t.end && *p != 'e' && *p != 'E'; ++p) {
        if (*p == '.') {
            fraction = true;
            continue;
        }
        if (fraction) --exponent;
        if (!started && *p == '0') continue;
        started = true;
        if (n < kMaxSignificant) {
            out.text[n++] = *p;
        } else {
            ++exponent;
            dropped_nonzero = dropped_nonzero || *p != '0';
        }
    }
    if (n == 0) out.text[n++] = '0';
    if (dropped_nonzero) {
        out.text[n++] = '1';
        --exponent;
    }
    out.text[n++] = 'e';
    out.text[n++] = exponent < 0 ? '-' : '+';
    auto magnitude = static_cast<std::uint64_t>(exponent < 0 ? -exponent : exponent);
    *write_decimal(out.text + n, magnitude) = '\0';
    return out;
}

template <class Float>
Float nearest_value(const char *text);
template <>
double nearest_value<double>(const char *text) { return std::strtod(text, nullptr); }
template <>
float nearest_value<float>(const char *text) { return std::strtof(text, nullptr); }

// The value of t rounded to the nearest Float; beyond the range an infinity,
// below it zero.  The caller's floating-point flags and errno are left as
// they were, which strtod would set.
template <class Float>
Float decimal_value(const DecimalText &t) {
    PlainText plain = plain_text(t);
    int saved_errno = errno;
    std::fexcept_t saved_flags;
    std::fegetexceptflag(&saved_flags, FE_ALL_EXCEPT);
    Float v;
    {
        // strtod rounds in the current mode; the value read is the nearest.
        const NearestRounding nearest;
        v = nearest_value<Float>(plain.text);
    }
    std::fesetexceptflag(&saved_flags, FE_ALL_EXCEPT);
    errno = saved_errno;
    return t.negative ? -v : v;
}

template <class Float>
Float parse_decimal(const char *text, const char **end) {
    DecimalText t = decimal_text(skip_space(text));
    bool found = t.end != t.begin;
    if (end) *end = found ? t.end : text;
    return found ? decimal_value<Float>(t) : Float(0);
}

// [+-] digits at s, accumulated modulo 2^64 and negated for "-"; end is s
// when there are no digits.
struct IntegerText {
    std::uint64_t value;
    const char *end;
};

IntegerText integer_text(const char *s) {
    const char *p = s;
    bool negative = *p == '-';
    if (*p == '+' || *p == '-') ++p;
    if (!is_decimal_digit(*p)) return IntegerText{0, s};
    std::uint64_t v = 0;
    for (; is_decimal_digit(*p); ++p) v = v * 10 + static_cast<std::uint64_t>(*p - '0');
    return IntegerText{negative ? 0 - v : v, p};
}

enum class Target : unsigned char { Char, Int16, Uint16, Int32, Uint32, Float, Double };

struct Conversion {
    std::string_view fmt;
    Target target;
};

constexpr Conversion conversions[] = {
    {"%c", Target::Char},
    {"%hd", Target::Int16},   {"%d", Target::Int16},
    {"%hu", Target::Uint16},  {"%u", Target::Uint16},
    {"%ld", Target::Int32},   {"%lu", Target::Uint32},
    {"%e", Target::Float},    {"%E", Target::Float},    {"%f", Target::Float},
    {"%F", Target::Float},    {"%g", Target::Float},    {"%G", Target::Float},
    {"%le", Target::Double},  {"%lE", Target::Double},  {"%lf", Target::Double},
    {"%lF", Target::Double},  {"%lg", Target::Double},  {"%lG", Target::Double},
};

// The conversion fmt names, or null when it is not one we scan.
const Target *conversion_kind(std::string_view fmt) {
    for (const Conversion &c : conversions)
        if (c.fmt == fmt) return &c.target;
    return nullptr;
}

// target may be any byte address, so the value goes in byte by byte.
template <class T>
int store(void *target, T value) {
    std::memcpy(target, &value, sizeof value);
    return 1;
}

int store_integer(void *target, Target kind, std::uint64_t v) {
    switch (kind) {
    case Target::Int16: return store(target, static_cast<std::int16_t>(v));
    case Target::Uint16: return store(target, static_cast<std::uint16_t>(v));
    case Target::Int32: return store(target, static_cast<std::int32_t>(v));
    default: return store(target, static_cast<std::uint32_t>(v));
    }
}

// Scans the number of kind at s, which is past any white space and not at
// the end of the text.
int scan_number(const char *s, Target kind, void *target) {
    if (kind == Target::Float || kind == Target::Double) {
        DecimalText t = decimal_text(s);
        if (t.end == t.begin) return 0;
        return kind == Target::Float ? store(target, decimal_value<float>(t))
                                   : store(target, decimal_value<double>(t));
    }
    IntegerText n = integer_text(s);
    if (n.end == s) return 0;
    return store_integer(target, kind, n.value);
}

}  // namespace

int scan(const char *text, const char *fmt, void *target) {
    const Target *kind = conversion_kind(fmt);
    if (!kind) return 0;
    if (*kind == Target::Char) return *text ? store(target, *text) : scan_eof;
    const char *s = skip_space(text);
    if (*s == '\0') return scan_eof;
    return scan_number(s, *kind, target);
}

double parse_double(const char *text, const char **end) {
    return parse_decimal<double>(text, end);
}

float parse_float(const char *text, const char **end) {
    return parse_decimal<float>(text, end);
}

}  // namespace con
