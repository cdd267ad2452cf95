#include "valio/engineering.h"

#include <array>
#include <cassert>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <type_traits>

#include "numbers/always_inline.h"
#include "numbers/byte_order.h"
#include "numbers/decimal_text.h"
#include "numbers/nearest_binary.h"
#include "numbers/number_text.h"
#include "floating/rounded_math.h"
#include "floating/extended.h"
#include "valio/prec.h"
#include "valio/typed_value.h"
#include "valio/valio.h"

namespace valio {
namespace {

using floating::Extended;

// The longest number text: "-", three integer digits, ".", ten decimals, " E"
// and "-324" (the smallest subnormal double gives 4.94...e-324 = 4.94 E-324).
constexpr std::size_t number_text_max = 1 + 3 + 1 + 10 + 2 + 4;
static_assert(number_text_max + 1 <= text_capacity);

// Beyond this, 10^-e is no longer a double: pow(10.0, 309) overflows.
constexpr int double_scale_max = std::numeric_limits<double>::max_exponent10;

enum class Class { finite, zero, infinite, nan };

struct Classified {
    Class kind;
    bool negative;  // the sign bit
};

// Tells the class of a value from its bits alone: comparing a NaN, or merely
// widening a signalling one, would raise the invalid-operation exception that
// the program traps.
template <class F>
Classified classify(F x) {
    const numbers::FloatFields f = numbers::fields_of(x);
    if (f.biased == numbers::infinite_biased<F>) return {f.fraction != 0 ? Class::nan : Class::infinite, f.negative};
    if (f.biased == 0 && f.fraction == 0) return {Class::zero, f.negative};
    return {Class::finite, f.negative};
}

Classified classify(const void *value, std::int8_t code) {
    return code == VT_FLOAT ? classify(loaded<float>(value)) : classify(loaded<double>(value));
}

// The scale 10^k for k from -308 to 308: the double nearest to 10^k, except
// for k = 23 and k = 210, where it is the next double up, as x86-64 glibc's
// pow(10.0, k) gives them; the mantissas are those products.  A test holds
// the table to that pow for every k.
// Up to 10^22 every power of ten is a double, and the quotient 1 / 10^k,
// rounded once, is the double nearest 10^-k: the usual exponents need no
// conversion.
constexpr int exact_power_max = 22;
constexpr std::array<double, 2 * exact_power_max + 1> near_powers = [] {
    std::array<double, 2 * exact_power_max + 1> t{};
    double p = 1;
    for (int k = 0; k <= exact_power_max; ++k, p *= 10) {
        const int up = exact_power_max + k, down = exact_power_max - k;
        t[static_cast<std::size_t>(up)] = p;
        t[static_cast<std::size_t>(down)] = 1 / p;
    }
    return t;
}();

double power_of_ten(int k) {
    if (const int at = k + exact_power_max; at >= 0 && at <= 2 * exact_power_max)
        return near_powers[static_cast<std::size_t>(at)];
    const double nearest = numbers::nearest_double(1, k, false);
    if (k != 23 && k != 210) return nearest;
    return std::bit_cast<double>(std::bit_cast<std::uint64_t>(nearest) + 1);
}

// 10^k for double_scale_max < k <= 324 in the extended format, as x86-64's
// long double pow gives them: all the nearest but 10^316, 10^321 and 10^324,
// one unit above it.
constexpr int extended_scale_max = 324;
constexpr floating::SoftExtended extended_powers[extended_scale_max - double_scale_max] = {
    {0xB201833B35D63F73, 0x4401}, {0xDE81E40A034BCF50, 0x4404}, {0x8B112E86420F6192, 0x4408},
    {0xADD57A27D29339F6, 0x440B}, {0xD94AD8B1C7380874, 0x440E}, {0x87CEC76F1C830549, 0x4412},
    {0xA9C2794AE3A3C69B, 0x4415}, {0xD433179D9C8CB842, 0x4418}, {0x849FEEC281D7F329, 0x441C},
    {0xA5C7EA73224DEFF3, 0x441F}, {0xCF39E50FEAE16BF0, 0x4422}, {0x81842F29F2CCE376, 0x4426},
    {0xA1E53AF46F801C54, 0x4429}, {0xCA5E89B18B602368, 0x442C}, {0xFCF62C1DEE382C42, 0x442F},
    {0x9E19DB92B4E31BAA, 0x4433},
};

// a x 10^-e rounded to M.  The scale is the double 10^-e; where that would
// overflow (a below 1e-308, which needs e down to -324) it is taken in the
// extended format, whose range holds it.
template <class M>
M scaled(double a, int e) {
    const Extended multiplicand = a;
    const Extended scale = -e <= double_scale_max
                               ? Extended{power_of_ten(-e)}
                               : floating::extended_of(extended_powers[-e - double_scale_max - 1]);
    return static_cast<M>(multiplicand * scale);
}

// m x 10 rounded to M.  The exact product has at most four bits more than
// m, so the extended format holds it exactly: rounding it to M once is the
// plain product in M, with no trip through the extended format.
template <class M>
M times_ten(M m) {
    static_assert(std::numeric_limits<M>::digits + 4 <= 64, "m x 10 is exact in the 64-bit significand");
    return m * M{10};
}

template <class M>
struct Placed {
    M m;
    std::int16_t e;
};

// The exponents the stage gives: multiples of three from the least
// subnormal's -324 up to the 306 of DBL_MAX.
constexpr int least_exponent = -324, greatest_exponent = 306;

// The double nearest 10^k, for k from least_normal_power to 308.
constexpr int least_normal_power = std::numeric_limits<double>::min_exponent10;
double nearest_power_of_ten(int k) {
    if (const int at = k + exact_power_max; at >= 0 && at <= 2 * exact_power_max)
        return near_powers[static_cast<std::size_t>(at)];
    return numbers::nearest_double(1, k, false);
}

// floor(log10(a)) for a finite a above zero, as the correctly rounded
// logarithm gives it.  That is the decimal exponent of a's digits, except
// where a lies within a hair (10^-10 of its size) of a power of ten: there the
// rounding of the logarithm may reach the power's exponent (999999.9999999999
// gives 6), so the logarithm decides; the C libraries' logarithms round
// differently there, so it is our own.  `known` are a's digits when the
// caller has them.
std::int16_t decimal_exponent(double a, const numbers::SixteenUnits *known) {
    // Farther than 2^-40 from a power of ten the logarithm's rounding cannot
    // reach one, so there the exponent of a's binade settles it.
    if (int plain = 0; numbers::plain_decimal_exponent(a, plain)) return static_cast<std::int16_t>(plain);
    constexpr std::uint64_t lowest = 1'000'000'000'000'000u, hair = 1'000'000u;
    const numbers::SixteenUnits u = known ? *known : numbers::sixteen_units(a);
    const bool above_power = u.units < lowest + hair, below_power = u.units > 10 * lowest - hair;
    if (!above_power && !below_power) return static_cast<std::int16_t>(u.point - 1);
    // Within the hair of 10^k.  From the double nearest 10^k up, the
    // logarithm gives k: above 10^k itself it lies above k and far below
    // k + 1; at that double, when it lies below 10^k, it is less than half an
    // ulp of a (2^-53 of it) short of 10^k, so its logarithm lies less than
    // 2^-53 / ln 10 below k, inside half the gap from k to the double below
    // it (2^-54 for k = 1, at least 2^-53 for any other k but 0, whose power
    // 1 is a double).  Lower, and among the subnormals, whose gaps are wider,
    // the logarithm itself decides.
    const int k = above_power ? u.point - 1 : u.point;
    if (k >= least_normal_power && a >= nearest_power_of_ten(k)) return static_cast<std::int16_t>(k);
    return static_cast<std::int16_t>(std::floor(floating::rounded_log10(a)));
}

// The mantissa and exponent of the magnitude a (finite, above zero): the
// first e at or below floor(log10(a)) that is a multiple of three and leaves m
// at least 1.  m enters the loop between just below 1 and 10, so the loop runs
// at most three times and leaves m below 1000, or at 1000 itself when a float
// product rounded up to 10 and two steps followed.
template <class M>
Placed<M> place(M a, const numbers::SixteenUnits *known) {
    const double a_wide = static_cast<double>(a);
    std::int16_t e = decimal_exponent(a_wide, known);
    M m = scaled<M>(a_wide, e);
    // The steps down to a multiple of three number 0, 1 or 2 from value to
    // value: both products are formed and the right one picked.  The
    // compiler picks by branches, which beat a pick by masks or from a table
    // although they are often mispredicted: they leave m waiting on the
    // products alone, not on e too.  m below 1 after them (it entered just
    // below 1) takes three steps more.  e is at least least_exponent, a
    // multiple of three, so from there the count is an unsigned remainder.
    const auto steps = static_cast<unsigned>(e - least_exponent) % 3u;
    const M once = times_ten(m), twice = times_ten(once);
    m = steps == 0 ? m : steps == 1 ? once : twice;
    e = static_cast<std::int16_t>(e - static_cast<int>(steps));
    while (m < 1) {
        m = times_ten(times_ten(times_ten(m)));
        e = static_cast<std::int16_t>(e - 3);
    }
    return {m, e};
}

// The text " E<e>" of every exponent the stage gives, multiples of three from
// the least subnormal's -324 up to 306, padded to one word so that it is one
// copy.
struct ExponentText {
    char text[8];
    std::size_t length;
};

static_assert(least_exponent % 3 == 0 && greatest_exponent % 3 == 0 &&
              greatest_exponent <= std::numeric_limits<double>::max_exponent10);

constexpr std::array<ExponentText, (greatest_exponent - least_exponent) / 3 + 1> exponent_texts = [] {
    std::array<ExponentText, (greatest_exponent - least_exponent) / 3 + 1> t{};
    for (std::size_t i = 0; i < t.size(); ++i) {
        const int e = least_exponent + 3 * static_cast<int>(i);
        ExponentText &x = t[i];
        x.text[x.length++] = ' ';
        x.text[x.length++] = 'E';
        if (e < 0) x.text[x.length++] = '-';
        const int magnitude = e < 0 ? -e : e;
        for (int unit = 100; unit > 0; unit /= 10)
            if (magnitude >= unit || unit == 1) x.text[x.length++] = static_cast<char>('0' + magnitude / unit % 10);
    }
    return t;
}();
static_assert(exponent_texts[0].length == 6 && exponent_texts[108].length == 3, "the texts of -324 and 0");

// place() gives only multiples of three, from the least subnormal's -324 to
// the 306 of DBL_MAX (floats and zero lie within), so each has its text in
// the table.
const ExponentText &engineering_exponent(int e) {
    assert(e >= least_exponent && e <= greatest_exponent && e % 3 == 0);  // GCOVR_EXCL_BR_LINE: as above
    return exponent_texts[static_cast<unsigned>(e - least_exponent) / 3u];
}

// p past the mantissa's sign.  An exact zero shows no "-" (the stage hands
// only +0 here; a guard, should that change).  The sign varies from value
// to value: it is added, not branched on.
VALIO_ALWAYS_INLINE char *past_sign(char *p, const numbers::SixteenUnits &u) {
    *p = '-';
    return p + (static_cast<int>(u.negative) & static_cast<int>(u.units != 0));
}

// The mantissa's text, "%.<n>f" of its 16 digits u, when m is 0 or from 1 to
// 1000 (1 to 4 integer digits among the 16) and n at most no_count: the kept
// digits, at most 14, are the 16 rounded half away from zero once, as the
// fixed writer rounds them.  Filled with zeros to at least 8 decimals, they
// split at the eighth decimal from the end into two words of digits: a head
// of the integer digits and any decimals before those eight, at most 6
// digits, with the point set into it, and a tail of the last decimals.
// Writes up to 8 bytes past the text; returns its end.
VALIO_ALWAYS_INLINE char *write_mantissa(char *p, const numbers::SixteenUnits &u, int n) {
    p = past_sign(p, u);
    const int kept = u.point + n;
    const std::uint64_t q = numbers::rounded_off(u.units, numbers::significant_digits - kept).kept;
    // Only a float's mantissa comes here, and every float from 1 to 1000
    // reads back from 7 decimals or fewer without rounding up to 1000 (all
    // 8.4 x 10^7 of them tried): a carry into a new integer digit and a tail
    // cut at 8 decimals are kept for any count, but never happen.
    const int integer_digits = u.point + static_cast<int>(q >= numbers::powers_of_ten[static_cast<std::size_t>(kept)]);
    constexpr int tail_width = 8;
    constexpr std::uint32_t tail_unit = 100'000'000;
    const int tail_digits = n < tail_width ? n : tail_width;  // GCOVR_EXCL_BR_LINE: a float's n is below 8
    const std::uint64_t filled = q * numbers::powers_of_ten[static_cast<std::size_t>(tail_width - tail_digits)];
    const auto head_value = static_cast<std::uint32_t>(filled / tail_unit);
    const auto tail_value = static_cast<std::uint32_t>(filled % tail_unit);
    const int head_digits = integer_digits + n - tail_digits;
    const std::uint64_t head = numbers::eight_digit_chars(head_value) >> (8 * (8 - head_digits));
    const std::uint64_t integer_bytes = (std::uint64_t{1} << (8 * integer_digits)) - 1;
    numbers::store_little64(p, (head & integer_bytes) | (std::uint64_t{'.'} << (8 * integer_digits)) |
                                   ((head & ~integer_bytes) << 8));
    p += head_digits + (n > 0 ? 1 : 0);
    // The tail's digits past the decimals are the zeros filled in.
    numbers::store_little64(p, numbers::eight_digit_chars(tail_value));
    return p + tail_digits;
}

// The text "%.<count>f" of f, whose whole part has integer_digits digits (1
// to 4): the whole part, then the point and the first `count` decimals, or
// no point where count is 0.  Writes up to 10 bytes past the text; returns
// its end.
VALIO_ALWAYS_INLINE char *write_nine_decimals(char *p, const NineDecimals &f, int integer_digits) {
    const std::uint64_t whole = numbers::eight_digit_chars(static_cast<std::uint32_t>(f.whole));
    numbers::store_little64(p, whole >> (8 * (8 - integer_digits)));
    p += integer_digits;
    *p = '.';
    numbers::store_little64(p + 1, numbers::eight_digit_chars(f.decimals / 10));
    p[9] = static_cast<char>('0' + f.decimals % 10);
    return p + (f.count > 0 ? 1 : 0) + f.count;
}

// The mantissa's text: m with prec's count of decimals under "f" (a float)
// or "lf", its digits generated once for both the count and the text.
// Writes up to 10 bytes past the text; returns its end.
template <class M>
char *write_mantissa_of(M m, char *p) {
    const double x = m;
    const numbers::SixteenUnits u = numbers::sixteen_units(x);
    // GCOVR_EXCL_BR_START: m is 0 or from 1 to 1000
    assert(u.point >= 1 && u.point <= 4);
    // GCOVR_EXCL_BR_STOP
    if constexpr (std::is_same_v<M, float>) {
        const int n = prec_of_units(x, u, 'f', true);
        assert(n >= 0 && n <= no_count);  // GCOVR_EXCL_BR_LINE: a count is 0 to no_count
        return write_mantissa(p, u, n);
    } else {
        p = past_sign(p, u);
        const NineDecimals f = fixed_nine_decimals(x, u);
        // One integer digit more where the rounding carried into a new one
        // (999.99999999996 shows "1000").
        const int integer_digits =
            u.point + (f.whole >= numbers::powers_of_ten[static_cast<std::size_t>(u.point)] ? 1 : 0);
        return write_nine_decimals(p, f, integer_digits);
    }
}

// Writes the engineering text of m and e into text, cut to text_cap - 1
// bytes; returns its length.
template <class M>
std::size_t write_number(M m, std::int16_t e, char *text, std::size_t text_cap) {
    // Room for any count's text, beyond the longest one that occurs, and for
    // what the digit writers may store past their digits.  A text buffer with
    // that room takes the number straight; a smaller one gets it cut.
    constexpr std::size_t room = 2 * number_text_max + 10;
    char number[room];
    char *const out = text_cap >= room ? text : number;
    const auto length = static_cast<std::size_t>(write_mantissa_of(m, out) - out);
    const ExponentText &tail = engineering_exponent(e);
    std::memcpy(out + length, tail.text, sizeof tail.text);
    const std::size_t end = length + tail.length;
    if (out == text) return end;
    const std::size_t kept = end < text_cap ? end : text_cap - 1;
    std::memcpy(text, number, kept);
    return kept;
}

template <class M>
std::size_t write_finite(const void *value, char *text, std::size_t text_cap,
                         const numbers::SixteenUnits *known) {
    const M x = loaded<M>(value);
    // The sign goes and comes back by its bit, with no branch on it.
    Placed<M> placed = place(std::fabs(x), known);
    const M m = std::copysign(placed.m, x);
    return write_number(m, placed.e, text, text_cap);
}

// The text of a value the steps cannot place.
const char *non_finite_text(Classified v) {
    if (v.kind == Class::nan) return "nan";
    return v.negative ? "-inf" : "inf";
}

// Appends the suffix after text[at]: "%%" gives "%", everything else is
// copied as it stands, and what does not fit before text_cap is left out.
std::size_t append_suffix(char *text, std::size_t at, std::size_t text_cap,
                          const char *suffix) {
    for (const char *s = suffix; *s && at + 1 < text_cap; ++s) {
        if (s[0] == '%' && s[1] == '%') ++s;
        text[at++] = *s;
    }
    text[at] = '\0';
    return at;
}

}  // namespace

std::size_t engineering(const void *value, std::int8_t code, const char *suffix,
                        char *text, std::size_t text_cap, const numbers::SixteenUnits *known,
                        std::size_t *text_length) {
    if ((code != VT_FLOAT && code != VT_DOUBLE) || text_cap == 0) return 0;
    const Classified v = classify(value, code);
    std::size_t length = 0;
    switch (v.kind) {  // GCOVR_EXCL_BR_LINE: the default arc of a switch over every kind
    case Class::finite:
        length = code == VT_FLOAT
                     ? write_finite<float>(value, text, text_cap, known)
                     : write_finite<double>(value, text, text_cap, known);
        break;
    case Class::zero:
        // Its sign factor is 0: the mantissa 0, with no decimals and no sign.
        length = code == VT_FLOAT ? write_number(0.0f, 0, text, text_cap)
                                  : write_number(0.0, 0, text, text_cap);
        break;
    case Class::infinite:
    case Class::nan: {
        const char *fixed = non_finite_text(v);
        length = std::strlen(fixed);
        if (length >= text_cap) length = text_cap - 1;
        std::memcpy(text, fixed, length);
        break;
    }
    }
    const std::size_t text_end = append_suffix(text, length, text_cap, suffix);
    if (text_length != nullptr) *text_length = text_end;
    return length;
}

}  // namespace valio
