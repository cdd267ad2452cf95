#include "engines/scan.h"

#include "numbers/decimal_text.h"
#include "floating/fp_environment.h"
#include "numbers/nearest_binary.h"
#include "floating/rounding_guard.h"

#include <cerrno>
#include <cfenv>
#include <cstdint>
#include <cstdlib>
#include <cstring>

// The one reader behind every number the program takes in.  A decimal text
// is read in one pass into its first 19 significant digits and a decimal
// exponent, which nearest_binary.h rounds in integers: the value read
// depends on the text alone, whatever the rounding mode.  Only a text whose
// digits beyond the 19th could move the rounding is handed, whole, to the C
// library's strtod, with the mode set to nearest for the call, as digits and
// an exponent alone: with no decimal point in it the locale's radix
// character plays no part.  We validate the decimal form ourselves, as
// strtod would also take "inf", "nan" and hexadecimal forms, which our input
// does not.

namespace engines {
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

// 10^19 - 1 is the largest run of decimal digits that fits 64 bits.
constexpr int kept_digits_max = 19;

// A decimal number [+-] digits [. digits] [(e|E) [+-] digits] at the start of
// a text: value = w x 10^q, up to the nonzero digits past the 19th
// significant one that `cut` says were left out.
struct DecimalText {
    const char *begin;
    const char *mantissa;  // past the sign
    const char *end;       // past the number; begin when there is none
    bool negative;
    std::uint64_t w;
    long long q;
    bool cut;
};

// The exponent digits at p (past the e and its sign), capped well beyond any
// exponent that could matter, so that a long run of digits cannot overflow.
long long exponent_digits(const char *&p) {
    constexpr long long cap = 1'000'000'000;
    long long e = 0;
    for (; numbers::is_decimal_digit(*p); ++p)
        if (e < cap) e = e * 10 + (*p - '0');
    return e;
}

// The first 19 significant digits of a longer significand, which starts at
// p and ends at end (a point among them is passed over), and whether a
// nonzero digit follows them.  Rare: answers and round-trip texts have 17 at
// most.
void keep_leading_digits(DecimalText &t, const char *p, const char *end) {
    t.w = 0;
    int kept = 0;
    for (; p < end; ++p) {
        if (*p == '.') continue;
        if (kept < kept_digits_max) {
            t.w = t.w * 10 + static_cast<std::uint64_t>(*p - '0');
            ++kept;
        } else if (*p != '0') {
            t.cut = true;
        }
    }
}

DecimalText decimal_text(const char *s) {
    DecimalText t{s, s, s, false, 0, 0, false};
    const char *p = s;
    if (*p == '+' || *p == '-') t.negative = *p++ == '-';
    t.mantissa = p;
    // Leading zeros count for nothing but the place of the point.
    while (*p == '0') ++p;
    const char *first = p;  // the first nonzero integer digit, if any
    std::uint64_t w = 0;    // every digit from there on, modulo 2^64
    for (; numbers::is_decimal_digit(*p); ++p) w = w * 10 + static_cast<std::uint64_t>(*p - '0');
    const long long integer_digits = p - first;
    bool any_digit = p != t.mantissa;
    long long decimals = 0, fraction_zeros = 0;
    if (*p == '.') {
        const char *fraction = ++p;
        if (integer_digits == 0)
            while (*p == '0') ++p;
        fraction_zeros = p - fraction;
        for (; numbers::is_decimal_digit(*p); ++p) w = w * 10 + static_cast<std::uint64_t>(*p - '0');
        decimals = p - fraction;
        any_digit = any_digit || decimals > 0;
    }
    if (!any_digit) return t;
    const char *mantissa_end = p;
    long long e = 0;
    if (*p == 'e' || *p == 'E') {
        const char *x = p + 1;
        const bool minus = *x == '-';
        if (*x == '+' || *x == '-') ++x;
        if (numbers::is_decimal_digit(*x)) {  // "1e" and "1e+" end before the e
            e = exponent_digits(x);
            if (minus) e = -e;
            p = x;
        }
    }
    t.end = p;
    const long long significant = integer_digits + decimals - fraction_zeros;
    if (significant <= kept_digits_max) {
        t.w = w;
        t.q = e - decimals;
        return t;
    }
    // Keep 19 digits; the exponent is that of the last kept one.
    const char *from = integer_digits > 0 ? first : first + 1 + fraction_zeros;
    keep_leading_digits(t, from, mantissa_end);
    t.q = e + (integer_digits > 0 ? integer_digits - kept_digits_max : -(fraction_zeros + kept_digits_max));
    return t;
}

// More significant digits than any double needs to settle its rounding
// (767 after the leading one); what lies past them only counts as nonzero.
constexpr std::size_t whole_digits_max = 800;
// The digits, a sticky one, "e", a sign, the exponent and the terminator.
constexpr std::size_t plain_capacity = whole_digits_max + 1 + 2 + numbers::decimal_digits_max + 1;

struct PlainText {
    char text[plain_capacity];
};

// The magnitude of t as significant digits and an exponent, "12345e-2" for
// "0123.45".
PlainText plain_text(const DecimalText &t) {
    PlainText out{};
    std::size_t n = 0;
    long long exponent = 0;
    bool started = false, dropped_nonzero = false, fraction = false;
    const char *p = t.mantissa;
    for (; p < t.end && *p != 'e' && *p != 'E'; ++p) {
        if (*p == '.') {
            fraction = true;
            continue;
        }
        if (fraction) --exponent;
        if (!started && *p == '0') continue;
        started = true;
        if (n < whole_digits_max) {
            out.text[n++] = *p;
        } else {
            ++exponent;
            dropped_nonzero = dropped_nonzero || *p != '0';
        }
    }
    if (p < t.end) {
        const bool minus = *++p == '-';
        if (*p == '+' || *p == '-') ++p;
        const long long e = exponent_digits(p);
        exponent += minus ? -e : e;
    }
    if (n == 0) out.text[n++] = '0';
    if (dropped_nonzero) {
        out.text[n++] = '1';
        --exponent;
    }
    out.text[n++] = 'e';
    out.text[n++] = exponent < 0 ? '-' : '+';
    *numbers::write_decimal(out.text + n, static_cast<std::uint64_t>(exponent < 0 ? -exponent : exponent)) = '\0';
    return out;
}

template <class Float>
Float nearest_value(const char *text);
template <>
double nearest_value<double>(const char *text) { return std::strtod(text, nullptr); }
template <>
float nearest_value<float>(const char *text) { return std::strtof(text, nullptr); }

// The whole text of t rounded by strtod, for the rare texts whose cut digits
// decide: beyond the range an infinity, below it zero.  The caller's
// floating-point flags and errno are left as they were, which strtod sets.
template <class Float>
Float rounded_whole(const DecimalText &t) {
    const PlainText plain = plain_text(t);
    const int saved_errno = errno;
    // Only the flags strtod raised are cleared: fesetexceptflag() would do,
    // but Windows' (mingw-w64) writes 0 over the SSE control register, which
    // unmasks every floating-point exception.
    const int raised_before = floating::fp_raised(FE_ALL_EXCEPT);
    Float v;
    {
        const floating::NearestRounding nearest;  // strtod rounds in the current mode
        v = nearest_value<Float>(plain.text);
    }
    floating::fp_clear(FE_ALL_EXCEPT & ~raised_before);
    errno = saved_errno;
    return t.negative ? -v : v;
}

// The value of t rounded to the nearest Float.
template <class Float>
Float decimal_value(const DecimalText &t) {
    constexpr bool single = sizeof(Float) == sizeof(float);
    if (!t.cut) {
        if constexpr (single) return numbers::nearest_float(t.w, t.q, t.negative);
        else return numbers::nearest_double(t.w, t.q, t.negative);
    }
    Float v{};
    bool settled;
    if constexpr (single) settled = numbers::nearest_float_cut(t.w, t.q, t.negative, v);
    else settled = numbers::nearest_double_cut(t.w, t.q, t.negative, v);
    return settled ? v : rounded_whole<Float>(t);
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
    if (!numbers::is_decimal_digit(*p)) return IntegerText{0, s};
    std::uint64_t v = 0;
    for (; numbers::is_decimal_digit(*p); ++p) v = v * 10 + static_cast<std::uint64_t>(*p - '0');
    return IntegerText{negative ? 0 - v : v, p};
}

using Target = ScanTarget;

// The conversion fmt names, or false when it is not one we scan: "%", an
// optional size letter ("h" or "l") and the conversion letter, nothing more.
bool conversion_target(const char *fmt, Target &target) {
    if (fmt[0] != '%') return false;
    const char size = fmt[1] == 'h' || fmt[1] == 'l' ? fmt[1] : '\0';
    const char *letter = fmt + (size ? 2 : 1);
    if (letter[0] == '\0' || letter[1] != '\0') return false;
    switch (letter[0]) {
    case 'c':
        if (size) return false;
        target = Target::Char;
        return true;
    case 'd':
        target = size == 'l' ? Target::Int32 : Target::Int16;
        return true;
    case 'u':
        target = size == 'l' ? Target::Uint32 : Target::Uint16;
        return true;
    case 'e': case 'E': case 'f': case 'F': case 'g': case 'G':
        if (size == 'h') return false;
        target = size == 'l' ? Target::Double : Target::Float;
        return true;
    default:
        return false;
    }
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
    Target kind{};
    if (!conversion_target(fmt, kind)) return 0;
    return scan_into(text, kind, target);
}

int scan_into(const char *text, ScanTarget kind, void *target) {
    if (kind == Target::Char) return *text ? store(target, *text) : scan_eof;
    const char *s = skip_space(text);
    if (*s == '\0') return scan_eof;
    return scan_number(s, kind, target);
}

double parse_double(const char *text, const char **end) {
    return parse_decimal<double>(text, end);
}

float parse_float(const char *text, const char **end) {
    return parse_decimal<float>(text, end);
}

}  // namespace engines
