#include "valio/engineering.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <type_traits>

#include "console/format.h"
#include "valio/valio.h"

namespace valio {
namespace {

static_assert(std::numeric_limits<long double>::digits == 64,
              "the scaling product is formed with the 64-bit significand of the "
              "x87 extended format; elsewhere the mantissas could round differently");
static_assert(std::numeric_limits<float>::is_iec559 &&
                  std::numeric_limits<double>::is_iec559,
              "values are classified by their IEEE bit patterns");

// The longest number text: "-", three integer digits, ".", ten decimals, " E"
// and "-324" (the smallest subnormal double gives 4.94...e-324 = 4.94 E-324).
constexpr std::size_t number_text_max = 1 + 3 + 1 + 10 + 2 + 4;
static_assert(number_text_max + 1 <= text_capacity);

// The longest number format: "%." "10" "lf E%-d".
constexpr std::size_t number_format_max = 2 + 2 + 7;
static_assert(number_format_max + 1 <= format_capacity);

// Beyond this, 10^-e is no longer a double: pow(10.0, 309) overflows.
constexpr int double_scale_max = std::numeric_limits<double>::max_exponent10;

enum class Kind { finite, zero, infinite, nan };

struct Value {
    Kind kind;
    bool negative;  // the sign bit
};

// Tells the class of a value from its bits alone: comparing a NaN, or merely
// widening a signalling one, would raise the invalid-operation exception that
// the program traps.
template <class Bits>
Value classify_bits(Bits bits, int exponent_bits, int fraction_bits) {
    const Bits fraction = bits & ((Bits{1} << fraction_bits) - 1);
    const Bits exponent = (bits >> fraction_bits) & ((Bits{1} << exponent_bits) - 1);
    const bool negative = (bits >> (exponent_bits + fraction_bits)) != 0;
    const Bits all_ones = (Bits{1} << exponent_bits) - 1;
    if (exponent == all_ones) return {fraction ? Kind::nan : Kind::infinite, negative};
    if (exponent == 0 && fraction == 0) return {Kind::zero, negative};
    return {Kind::finite, negative};
}

Value classify(const void *value, std::int8_t code) {
    if (code == VT_FLOAT) {
        std::uint32_t bits;
        std::memcpy(&bits, value, sizeof bits);
        return classify_bits(bits, 8, 23);
    }
    std::uint64_t bits;
    std::memcpy(&bits, value, sizeof bits);
    return classify_bits(bits, 11, 52);
}

// a x 10^-e rounded to M.  The scale is the double 10^-e; where that would
// overflow (a below 1e-308, which needs e down to -324) it is taken in long
// double, whose range holds it.
template <class M>
M scaled(double a, int e) {
    const long double multiplicand = a;
    if (-e <= double_scale_max) {
        const double scale = std::pow(10.0, static_cast<double>(-e));
        const long double product = multiplicand * static_cast<long double>(scale);
        return static_cast<M>(product);
    }
    const long double scale = std::pow(10.0L, static_cast<long double>(-e));
    const long double product = multiplicand * scale;
    return static_cast<M>(product);
}

// m x 10 rounded to M.
template <class M>
M times_ten(M m) {
    const long double product = static_cast<long double>(m) * 10.0L;
    return static_cast<M>(product);
}

template <class M>
struct Placed {
    M m;
    std::int16_t e;
};

// The mantissa and exponent of the magnitude a (finite, above zero): the
// first e at or below floor(log10(a)) that is a multiple of three and leaves m
// at least 1.  m enters the loop between just below 1 and 10, so the loop runs
// at most three times and leaves m below 1000, or at 1000 itself when a float
// product rounded up to 10 and two steps followed.
template <class M>
Placed<M> place(M a) {
    const double a_log = static_cast<double>(a);
    std::int16_t e = static_cast<std::int16_t>(std::floor(std::log10(a_log)));
    M m = scaled<M>(a_log, e);
    while (e % 3 != 0 || m < 1) {
        m = times_ten(m);
        --e;
    }
    return {m, e};
}

// Writes "%." n rest into fmt, rest being "f E%-d" or "lf E%-d".
void build_format(char *fmt, int n, const char *rest) {
    std::size_t at = 0;
    fmt[at++] = '%';
    fmt[at++] = '.';
    if (n >= 10) fmt[at++] = static_cast<char>('0' + n / 10);
    fmt[at++] = static_cast<char>('0' + n % 10);
    std::size_t rest_length = std::strlen(rest);
    std::memcpy(fmt + at, rest, rest_length + 1);
}

// Formats the engineering text of m and e into text; returns its length.
template <class M>
std::size_t print_number(M m, std::int16_t e, char *text, std::size_t text_cap,
                         char *fmt) {
    M held = m;  // prec reads it back at M's width
    constexpr bool single = std::is_same_v<M, float>;
    int n = prec(&held, single ? "f" : "lf");
    build_format(fmt, n, single ? "f E%-d" : "lf E%-d");
    int length = con::format(text, text_cap, fmt, static_cast<double>(m),
                             static_cast<int>(e));
    return length > 0 ? static_cast<std::size_t>(length) : 0;
}

template <class M>
std::size_t print_finite(const void *value, bool negative, char *text,
                         std::size_t text_cap, char *fmt) {
    M x;
    std::memcpy(&x, value, sizeof x);
    const M a = negative ? -x : x;
    Placed<M> placed = place(a);
    const M m = negative ? -placed.m : placed.m;
    return print_number(m, placed.e, text, text_cap, fmt);
}

// The text of a value the steps cannot place.
const char *fixed_text(Value v) {
    if (v.kind == Kind::nan) return "nan";
    return v.negative ? "-inf" : "inf";
}

// Appends the suffix after text[at]: "%%" gives "%", everything else is
// copied as it stands, and what does not fit before text_cap is left out.
void append_suffix(char *text, std::size_t at, std::size_t text_cap,
                   const char *suffix) {
    for (const char *s = suffix; *s && at + 1 < text_cap; ++s) {
        if (s[0] == '%' && s[1] == '%') ++s;
        text[at++] = *s;
    }
    text[at] = '\0';
}

}  // namespace

std::size_t engineering(const void *value, std::int8_t code, const char *suffix,
                        char *text, char *fmt, std::size_t text_cap) {
    if ((code != VT_FLOAT && code != VT_DOUBLE) || text_cap == 0) return 0;
    const Value v = classify(value, code);
    std::size_t length = 0;
    switch (v.kind) {
    case Kind::finite:
        length = code == VT_FLOAT
                     ? print_finite<float>(value, v.negative, text, text_cap, fmt)
                     : print_finite<double>(value, v.negative, text, text_cap, fmt);
        break;
    case Kind::zero:
        // Its sign factor is 0: the mantissa 0, with no decimals and no sign.
        length = code == VT_FLOAT ? print_number(0.0f, 0, text, text_cap, fmt)
                                  : print_number(0.0, 0, text, text_cap, fmt);
        break;
    case Kind::infinite:
    case Kind::nan:
        length = static_cast<std::size_t>(con::format(text, text_cap, "%s", fixed_text(v)));
        break;
    }
    // The formatter reports the length it would have needed; keep to what it
    // wrote should the caller's buffer be smaller than it promised.
    if (length >= text_cap) length = text_cap - 1;
    append_suffix(text, length, text_cap, suffix);
    return length;
}

}  // namespace valio
