#include "console/scan.h"

#include "console/decimal_text.h"
#include "console/nearest_rounding.h"

#include <cassert>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string_view>
#include <system_error>

// The one reader behind every number the program takes in.  We validate the
// decimal form ourselves and hand only that text to std::from_chars, which
// rounds correctly for any number of digits and allocates nothing; left to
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

// The decimal exponent of the first nonzero mantissa digit of t, which must
// have one: "0012.5" gives 1, "0.004" gives -3, "5e3" gives 3.
long long leading_exponent(const DecimalText &t) {
    const char *p = t.mantissa;
    const char *int_end = skip_digits(p);
    long long e = int_end - p - 1;
    for (; p < int_end && *p == '0'; ++p) --e;
    if (p == int_end && *p == '.')
        for (++p; *p == '0'; ++p) --e;
    return e + exponent_value(t);
}

// The value of t rounded to the nearest Float.  from_chars reports a value
// beyond the range without giving one, so the text's own magnitude decides
// between an infinity and zero (the limits are far from 1 on both sides).
template <class Float>
Float decimal_value(const DecimalText &t) {
    Float v{};
    // from_chars rounds in the current mode; the value read is the nearest.
    const NearestRounding nearest;
    auto r = std::from_chars(t.mantissa, t.end, v, std::chars_format::general);
    assert(r.ptr == t.end);
    if (r.ec == std::errc::result_out_of_range)
        v = leading_exponent(t) >= 0 ? std::numeric_limits<Float>::infinity() : Float(0);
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
