#include "engines/scan.h"

#include "numbers/always_inline.h"
#include "numbers/byte_order.h"
#include "numbers/decimal_text.h"
#include "floating/fp_environment.h"
#include "numbers/nearest_binary.h"
#include "floating/rounding_guard.h"

#include <bit>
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
    return c == ' ' || static_cast<unsigned char>(c - '\t') <= '\r' - '\t';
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

// A significand as its leading digits and their exponent: w x 10^q, up to
// the nonzero digits past the 19th significant one that `cut` says were
// left out.
struct Significand {
    std::uint64_t w;
    long long q;
    bool cut;
};

// The first 19 significant digits of a longer significand, which starts at
// p and ends at end (a point among them is passed over), and whether a
// nonzero digit follows them (q is left to the caller).  Rare: answers and
// round-trip texts have 17 at most.
Significand leading_digits(const char *p, const char *end) {
    Significand kept{0, 0, false};
    int count = 0;
    for (; p < end; ++p) {
        if (*p == '.') continue;
        if (count < kept_digits_max) {
            kept.w = kept.w * 10 + static_cast<std::uint64_t>(*p - '0');
            ++count;
        } else if (*p != '0') {
            kept.cut = true;
        }
    }
    return kept;
}

// Up to eight digits at a time from a word of eight bytes of the text, the
// first byte the lowest (numbers/byte_order.h).

// The number of digit bytes the word starts with, 0 to 8.  A byte is a digit
// when neither adding 0x46 nor taking 0x30 sets its top bit; carries and
// borrows move only upwards, from bytes past the first that is not a digit,
// so the first flag raised is exact.
constexpr int leading_digit_count(std::uint64_t word) {
    const std::uint64_t not_digit =
        ((word + 0x4646464646464646u) | (word - 0x3030303030303030u)) & 0x8080808080808080u;
    return std::countr_zero(not_digit) >> 3;
}

// The value of eight digit values 0 to 9, one a byte, the first in the
// lowest: pairs, then pairs of pairs, then the halves, each by one
// multiplication in parallel lanes.
constexpr std::uint64_t eight_digit_value(std::uint64_t digits) {
    constexpr std::uint64_t lanes = 0x000000FF000000FFu;
    constexpr std::uint64_t by_100 = 100 + (std::uint64_t{1000000} << 32);
    constexpr std::uint64_t by_1 = 1 + (std::uint64_t{10000} << 32);
    digits = digits * 10 + (digits >> 8);
    return ((digits & lanes) * by_100 + ((digits >> 16) & lanes) * by_1) >> 32;
}

// The value of the first `count` (0 to 8) bytes of the word, all digits:
// shifted to the top, they leave zeros before them.  The bytes past them
// may borrow upwards, but only into what the shift drops.
constexpr std::uint64_t leading_digits_value(std::uint64_t word, int count) {
    const std::uint64_t digits = word - 0x3030303030303030u;
    const int shift = 64 - 8 * count;  // two steps, as 64 is too far for one
    return eight_digit_value((digits << (shift / 2)) << (shift - shift / 2));
}

// How many digits a run takes one by one before its text's length is looked
// up, so that it may be read eight digits at a time: typed numbers rarely
// have more, in their integer part or their decimals, and round-trip texts
// of 16 or 17 digits go over to words sooner for it.
constexpr int integer_digits_one_by_one = 6;
constexpr int fraction_digits_one_by_one = 4;

// A long run reads the text's last eight bytes once no more than seven are
// left, but at least words_left_min: they start no more than 8 -
// words_left_min bytes before the rest of the run, which its digits read one
// by one (and a fraction's point) cover.
constexpr std::ptrdiff_t words_left_min = 3;
static_assert(integer_digits_one_by_one >= 8 - words_left_min &&
                  fraction_digits_one_by_one + 1 >= 8 - words_left_min,
              "the text's last eight bytes lie within it");

// A run of digits read: where it ends, and w x 10^count + its value, modulo
// 2^64, for the w it was read onto.
struct DigitRun {
    const char *end;
    std::uint64_t w;
};

// The rest of a long run at p, after the digits read one by one, eight
// bytes at a time: the digits each word starts with, then their value, with
// no branch on where the run ends.  Where fewer than eight bytes are left,
// the text's last eight are read and shifted down, zeros above what is left.
// Inlined into the readers of long texts, each out of line itself.
VALIO_ALWAYS_INLINE DigitRun long_digit_run(const char *p, std::uint64_t w) {
    const char *text_end = p + std::strlen(p);
    for (;;) {
        const std::ptrdiff_t left = text_end - p;
        std::uint64_t word;
        if (left >= 8) {
            word = numbers::load_little64(p);
        } else if (left >= words_left_min) {
            word = numbers::load_little64(text_end - 8) >> (8 * (8 - left));
        } else {
            for (; numbers::is_decimal_digit(*p); ++p) w = w * 10 + static_cast<std::uint64_t>(*p - '0');
            return {p, w};
        }
        const int count = leading_digit_count(word);
        w = w * numbers::powers_of_ten[count] + leading_digits_value(word, count);
        p += count;
        if (count < 8) return {p, w};
    }
}

// Reads the run of decimal digits at p onto w (w x 10 + each digit, modulo
// 2^64), its first one_by_one digits one by one.
template <int one_by_one>
VALIO_ALWAYS_INLINE DigitRun digit_run(const char *p, std::uint64_t w) {
    for (int i = 0; i < one_by_one; ++i, ++p) {
        const auto digit = static_cast<unsigned char>(*p - '0');
        if (digit > 9) return {p, w};
        w = w * 10 + digit;
    }
    if (!numbers::is_decimal_digit(*p)) return {p, w};
    return long_digit_run(p, w);
}

// A significand of more than 19 digits, leading zeros counted, from
// `mantissa` on: read again from its first nonzero digit when its
// significant digits are more than 19 too.  integer_end is the end of its
// integer digits, decimals the number of its fraction's digits, w every
// digit modulo 2^64, e the exponent written after it.  Out of line, so that
// the common path keeps its text's fields in registers.
Significand long_significand(const char *mantissa, const char *integer_end, long long decimals,
                             std::uint64_t w, long long e) {
    const char *first = mantissa;  // the first nonzero integer digit, if any
    while (*first == '0') ++first;
    const long long integer_digits = integer_end - first;
    long long fraction_zeros = 0;
    if (integer_digits == 0 && decimals > 0)
        while (integer_end[1 + fraction_zeros] == '0') ++fraction_zeros;
    const long long significant = integer_digits + decimals - fraction_zeros;
    if (significant <= kept_digits_max) return {w, e - decimals, false};
    // Keep 19 digits; the exponent is that of the last kept one.
    const char *from = integer_digits > 0 ? first : integer_end + 1 + fraction_zeros;
    const char *mantissa_end = integer_end + (decimals > 0 ? 1 + decimals : 0);
    Significand kept = leading_digits(from, mantissa_end);
    kept.q = e + (integer_digits > 0 ? integer_digits - kept_digits_max : -(fraction_zeros + kept_digits_max));
    return kept;
}

// More significant digits than any double needs to settle its rounding
// (767 after the leading one); what lies past them only counts as nonzero.
constexpr std::size_t whole_digits_max = 800;
// The digits, a sticky one, "e", a sign, the exponent and the terminator.
constexpr std::size_t plain_capacity = whole_digits_max + 1 + 2 + numbers::decimal_digits_max + 1;

struct PlainText {
    char text[plain_capacity];
};

// The magnitude of the number from mantissa to end as significant digits
// and an exponent, "12345e-2" for "0123.45".
PlainText plain_text(const char *mantissa, const char *end) {
    PlainText out{};
    std::size_t n = 0;
    long long exponent = 0;
    bool started = false, dropped_nonzero = false, fraction = false;
    const char *p = mantissa;
    for (; p < end && *p != 'e' && *p != 'E'; ++p) {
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
    if (p < end) {
        const bool minus = *++p == '-';
        if (*p == '+' || *p == '-') ++p;
        const long long e = exponent_digits(p);
        exponent += minus ? -e : e;
    }
    if (n == 0) out.text[n++] = '0';  // GCOVR_EXCL_BR_LINE: only texts of more than 19 significant digits come here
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

// The whole text from mantissa to end rounded by strtod, for the rare texts whose cut digits
// decide: beyond the range an infinity, below it zero.  The caller's
// floating-point flags and errno are left as they were, which strtod sets.
template <class Float>
Float rounded_whole(const char *mantissa, const char *end, bool negative) {
    const PlainText plain = plain_text(mantissa, end);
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
    return negative ? -v : v;
}

// The value of t rounded to the nearest Float.
template <class Float>
VALIO_ALWAYS_INLINE Float decimal_value(const DecimalText &t) {
    constexpr bool single = sizeof(Float) == sizeof(float);
    if (!t.cut) {
        if constexpr (single) return numbers::nearest_float(t.w, t.q, t.negative);
        else return numbers::nearest_double(t.w, t.q, t.negative);
    }
    Float v{};
    bool settled;
    if constexpr (single) settled = numbers::nearest_float_cut(t.w, t.q, t.negative, v);
    else settled = numbers::nearest_double_cut(t.w, t.q, t.negative, v);
    return settled ? v : rounded_whole<Float>(t.mantissa, t.end, t.negative);
}

// A number read: where it ends and its value.  Two words, returned in
// registers by the readers out of line.
template <class Float>
struct NumberRead {
    const char *end;
    Float value;
};

// What read_number() finds: whether the text starts with a number and, if
// it does, the number read.  Inline, where the common path's `found` is
// known without a test.
template <class Float>
struct FoundNumber {
    bool found;
    const char *end;
    Float value;
};

template <class Float>
FoundNumber<Float> found(NumberRead<Float> n) {
    return {true, n.end, n.value};
}

// Past the sign, if any.
const char *mantissa_of(const char *s) { return s + (*s == '-' || *s == '+'); }

// The number at s whose mantissa ends at p, from its exponent on:
// integer_end ends its integer digits, decimals counts its fraction's and w
// holds all of them, modulo 2^64.
template <class Float>
VALIO_ALWAYS_INLINE NumberRead<Float> number_from_exponent(const char *s, const char *integer_end, long long decimals,
                                                           const char *p, std::uint64_t w) {
    DecimalText t{s, mantissa_of(s), s, *s == '-', 0, 0, false};
    long long e = 0;
    if ((*p | 0x20) == 'e') {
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
    if ((integer_end - t.mantissa) + decimals <= kept_digits_max) {
        t.w = w;
        t.q = e - decimals;
    } else {
        const Significand kept = long_significand(t.mantissa, integer_end, decimals, w, e);
        t.w = kept.w;
        t.q = kept.q;
        t.cut = kept.cut;
    }
    return {t.end, decimal_value<Float>(t)};
}

// The same, out of line, for a short mantissa that an exponent follows.
template <class Float>
[[gnu::noinline]] NumberRead<Float> number_with_exponent(const char *s, const char *integer_end, long long decimals,
                                                         const char *p, std::uint64_t w) {
    return number_from_exponent<Float>(s, integer_end, decimals, p, w);
}

// The number at s whose integer digits go on at p past those read one by
// one, which w holds.
template <class Float>
[[gnu::noinline]] NumberRead<Float> number_of_long_integer(const char *s, const char *p, std::uint64_t w) {
    const DigitRun whole = long_digit_run(p, w);
    if (*whole.end != '.') return number_from_exponent<Float>(s, whole.end, 0, whole.end, whole.w);
    const char *fraction = whole.end + 1;
    const DigitRun part = digit_run<fraction_digits_one_by_one>(fraction, whole.w);
    return number_from_exponent<Float>(s, whole.end, part.end - fraction, part.end, part.w);
}

// The number at s whose fraction, after the point at integer_end, goes on
// at p past the digits read one by one, which w holds with the integer's.
template <class Float>
[[gnu::noinline]] NumberRead<Float> number_of_long_fraction(const char *s, const char *integer_end, const char *p,
                                                            std::uint64_t w) {
    const DigitRun part = long_digit_run(p, w);
    return number_from_exponent<Float>(s, integer_end, part.end - (integer_end + 1), part.end, part.w);
}

// The number at s whose mantissa starts with a point, as in ".5".
template <class Float>
[[gnu::noinline]] NumberRead<Float> number_of_fraction(const char *s, const char *mantissa) {
    const DigitRun part = digit_run<fraction_digits_one_by_one>(mantissa + 1, 0);
    return number_from_exponent<Float>(s, mantissa, part.end - (mantissa + 1), part.end, part.w);
}

// A byte less '0', modulo 2^32: 0 to 9 for a digit, and for every other
// byte a value of its own, so that the byte that ends a run of digits is
// told apart by the value it leaves, with no second look at the text.
constexpr unsigned digit_value(char c) { return static_cast<unsigned char>(c) - unsigned{'0'}; }
constexpr unsigned point_value = digit_value('.');

// 'e' and 'E' differ in the 0x20 bit alone, and so do their values.
constexpr bool is_exponent_mark(unsigned value) { return (value | 0x20) == digit_value('e'); }

constexpr bool exponent_marks_told_apart() {
    for (int c = -128; c < 128; ++c)
        if (is_exponent_mark(digit_value(static_cast<char>(c))) != (c == 'e' || c == 'E')) return false;
    return true;
}
static_assert(exponent_marks_told_apart(), "only 'e' and 'E' mark an exponent");

// Up to n digits at p read one by one onto w: how many, the value of the
// byte after them (a digit's when the run goes on past them), and w x
// 10^count + their value.
struct ShortRun {
    int count;
    unsigned next;
    std::uint64_t w;
};

template <int n>
VALIO_ALWAYS_INLINE ShortRun short_run(const char *p, std::uint64_t w) {
    for (int i = 0; i < n; ++i) {
        const unsigned digit = digit_value(p[i]);
        if (digit > 9) return {i, digit, w};
        w = w * 10 + digit;
    }
    return {n, digit_value(p[n]), w};
}

// The number at s, if any.  Inline, the text as people type it: up to six
// integer digits and four decimals, with no exponent.  Its digits are then
// at most ten, so that w is exact and w x 10^-decimals a short decimal
// (numbers/nearest_binary.h).  Longer runs and exponents go out of line,
// each from where the common path left it.
template <class Float>
VALIO_ALWAYS_INLINE FoundNumber<Float> read_number(const char *s) {
    // The sign is stepped over without a branch: whether it is there is as
    // random as the answers typed.
    const bool negative = *s == '-';
    const char *mantissa = s + (negative || *s == '+');
    if (digit_value(*mantissa) > 9) {
        if (*mantissa != '.' || !numbers::is_decimal_digit(mantissa[1])) return {false, s, Float(0)};
        return found(number_of_fraction<Float>(s, mantissa));
    }
    const ShortRun whole = short_run<integer_digits_one_by_one>(mantissa, 0);
    const char *const integer_end = mantissa + whole.count;
    if (whole.next <= 9) return found(number_of_long_integer<Float>(s, integer_end, whole.w));
    const char *end = integer_end;
    ShortRun last = whole;
    int decimals = 0;
    if (whole.next == point_value) {
        const char *fraction = integer_end + 1;
        last = short_run<fraction_digits_one_by_one>(fraction, whole.w);
        end = fraction + last.count;
        if (last.next <= 9) return found(number_of_long_fraction<Float>(s, integer_end, end, last.w));
        decimals = last.count;
    }
    if (is_exponent_mark(last.next)) return found(number_with_exponent<Float>(s, integer_end, decimals, end, last.w));
    if constexpr (sizeof(Float) == sizeof(float)) {
        return {true, end, numbers::nearest_float(last.w, -decimals, negative)};
    } else {
        if (last.w == 0) return {true, end, negative ? -0.0 : 0.0};
        return {true, end, numbers::nearest_short_double(last.w, -decimals, negative)};
    }
}

template <class Float>
Float parse_decimal(const char *text, const char **end) {
    const char *s = skip_space(text);
    const FoundNumber<Float> n = read_number<Float>(s);
    if (end) *end = n.found ? n.end : text;
    return n.value;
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
        target = size == 'l' ? Target::Double : Target::Float;  // GCOVR_EXCL_BR_LINE: scan() takes "%l" and a floating letter before asking here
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
// the end of the text.  A double goes by scan_double() instead.
int scan_number(const char *s, Target kind, void *target) {
    if (kind == Target::Float) {
        const FoundNumber<float> n = read_number<float>(s);
        if (!n.found) return 0;
        return store(target, n.value);
    }
    IntegerText n = integer_text(s);
    if (n.end == s) return 0;
    return store_integer(target, kind, n.value);
}

// Whether fmt is "%l" and a floating letter, the scan every answer to a
// double's prompt takes, told apart before anything else is looked at.
bool is_double_conversion(const char *fmt) {
    return fmt[0] == '%' && fmt[1] == 'l' && static_cast<unsigned char>((fmt[2] | 0x20) - 'e') <= 2 &&
           fmt[3] == '\0';
}

// Inlined into scan(), whose only other path is a jump to scan_other: the
// double's path then costs no call of its own.
VALIO_ALWAYS_INLINE int scan_double(const char *text, void *target) {
    const char *s = text;
    // White space and the terminator all lie at or below ' ', and a number's
    // first byte above it: an answer typed without blanks takes one test.
    if (static_cast<unsigned char>(*s) <= ' ') {
        s = skip_space(s);
        if (*s == '\0') return scan_eof;
    }
    const FoundNumber<double> n = read_number<double>(s);
    if (!n.found) return 0;
    return store(target, n.value);
}

// Every other conversion, out of line, so that the registers its paths
// need are not shared with the double's.
[[gnu::noinline]] int scan_other(const char *text, const char *fmt, void *target) {
    Target kind{};
    if (!conversion_target(fmt, kind)) return 0;
    return scan_into(text, kind, target);
}

}  // namespace

int scan(const char *text, const char *fmt, void *target) {
    return is_double_conversion(fmt) ? scan_double(text, target) : scan_other(text, fmt, target);
}

int scan_into(const char *text, ScanTarget kind, void *target) {
    if (kind == Target::Double) return scan_double(text, target);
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
