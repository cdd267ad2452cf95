// The two roundings behind every floating digit we print.
//
// First rounding: the exact binary value is rounded to 16 significant digits,
// ties to even.  Second rounding (round_half_away): that digit string is
// rounded half away from zero to the digits a conversion keeps, and every
// position past the 16th significant digit reads as 0.
//
// Worked example, "%.8lf" of 0.001953125 (exactly 2^-9):
//   first:  0.001953125 -> 1953125000000000 x 10^-18, point -2 (0.1953125e-2)
//   second: 8 decimals keep 6 significant digits, 195312|5...; the digit after
//           the last kept one is 5, so it rounds away from zero: 195313
//   text:   "0.00195313"
// Other examples: 9.9999999995 "%.9lf" carries into a new digit,
// "10.000000000"; 999.5 "%.0lf" gives "1000".
#include "numbers/number_text.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "numbers/decimal_text.h"
#include "numbers/float_bits.h"
#include "numbers/uint128.h"

namespace numbers {
namespace {

namespace u128 = numbers::u128;

constexpr int kDigits = significant_digits;
constexpr char kZeros[kDigits + 1] = "0000000000000000";

// ---------------------------------------------------------------------------
// Any magnitude, from the exact value v = m x 2^e with a 64-bit integer m:
// the integer part and the fraction are turned into decimal digits exactly
// with a small fixed-size bignum, keeping the first 17 significant digits and
// whether anything nonzero follows.  Every long double goes this way, and the
// doubles outside the range of the 128-bit route below.

// Any long double whose significand fits 64 bits works the same way: an
// 80-bit one fills m, a 64-bit one (where long double is double) leaves its
// low 11 bits zero.  A wider one (the 113 bits of 64-bit Arm) takes a 128-bit
// m the same way.
constexpr int kLongDoubleDigits = std::numeric_limits<long double>::digits;
static_assert(kLongDoubleDigits <= 128, "the significand of a long double must fit 128 bits");
constexpr int kSignificandBits = kLongDoubleDigits <= 64 ? 64 : 128;

// With m normalised (top bit set), e lies between the exponent of the least
// subnormal less the bits of m (-16445 - 63 = -16508 for the 80-bit format)
// and max_exponent - 64 (16320 there).  A fraction then has at most 16508
// bits and needs 16508 / 32 + 2 = 517 words; an integer part has at most
// max_exponent bits (16384), which a shift spreads over 2 + 510 + 1 = 513
// words.  Where long double is double (or a pair of doubles) both are far
// fewer.
constexpr int kMaxFractionBits =
    kSignificandBits - (std::numeric_limits<long double>::min_exponent - kLongDoubleDigits + 1);
constexpr int kMaxIntegerBits = std::numeric_limits<long double>::max_exponent;
constexpr int kWords = std::max(kMaxFractionBits / 32 + 2, kMaxIntegerBits / 32 + 3);
static_assert(kLongDoubleDigits != 64 || kWords == 517);
// A double's fraction has at most 1074 bits, its integer part 1024.
static_assert(kMaxFractionBits >= 1074 && kMaxIntegerBits >= std::numeric_limits<double>::max_exponent,
              "every double fits the words of a long double");

constexpr std::uint32_t kChunk = 1000000000u;  // nine decimal digits
constexpr int kChunkDigits = 9;

struct Big {
    std::uint32_t w[kWords];  // little-endian words
    int n;                    // words in use
};

bool big_is_zero(const Big &b) {
    for (int i = 0; i < b.n; ++i)
        if (b.w[i]) return false;
    return true;
}

// Divides b by 10^9 in place and returns the remainder.
std::uint32_t big_div_chunk(Big &b) {
    std::uint64_t rem = 0;
    for (int i = b.n - 1; i >= 0; --i) {
        std::uint64_t cur = (rem << 32) | b.w[i];
        b.w[i] = static_cast<std::uint32_t>(cur / kChunk);
        rem = cur % kChunk;
    }
    while (b.n > 0 && b.w[b.n - 1] == 0) --b.n;
    return static_cast<std::uint32_t>(rem);
}

// Multiplies the fraction b / 2^bits by 10^9 in place and returns the
// integer part that leaves it.  b has bits / 32 + 2 words, so the product
// (below 2^(bits + 30)) never carries out of them.
std::uint32_t big_mul_chunk(Big &b, int bits) {
    std::uint64_t carry = 0;
    for (int i = 0; i < b.n; ++i) {
        std::uint64_t cur = static_cast<std::uint64_t>(b.w[i]) * kChunk + carry;
        b.w[i] = static_cast<std::uint32_t>(cur);
        carry = cur >> 32;
    }
    int top = bits / 32, shift = bits % 32;
    // The caller set b.n = bits / 32 + 2 and zeroed those words; the analyzer
    // loses that across the calls and takes b.w[top] for unset.
    // NOLINTNEXTLINE(clang-analyzer-core.UndefinedBinaryOperatorResult)
    std::uint64_t pair = (static_cast<std::uint64_t>(b.w[top + 1]) << 32) | b.w[top];
    b.w[top + 1] = 0;
    b.w[top] = static_cast<std::uint32_t>(pair & ((std::uint64_t{1} << shift) - 1));
    return static_cast<std::uint32_t>(pair >> shift);
}

// Collects significant digits as they come, most significant first.
struct Collector {
    char d[kDigits + 1];
    int count = 0;      // significant digits kept (at most 17)
    int point = 0;      // digits seen before the decimal point, leading zeros excluded
    bool started = false;
    bool sticky = false;  // a nonzero digit past the 17th

    void digit(char c, bool integer_part) {
        if (!started) {
            if (c == '0') {
                if (!integer_part) --point;  // GCOVR_EXCL_BR_LINE: an integer's digits come without leading zeros
                return;
            }
            started = true;
        }
        if (integer_part) ++point;
        if (count < kDigits + 1)
            d[count++] = c;
        else if (c != '0')
            sticky = true;
    }
    bool full() const { return count == kDigits + 1; }
};

void put_chunk(Collector &c, std::uint32_t chunk, int width, bool integer_part) {
    char text[kChunkDigits];
    for (int i = kChunkDigits - 1; i >= 0; --i) {
        text[i] = static_cast<char>('0' + chunk % 10);
        chunk /= 10;
    }
    for (int i = kChunkDigits - width; i < kChunkDigits; ++i) c.digit(text[i], integer_part);
}

// The decimal digits of the integer b (destroyed), into c.  Chunks come least
// significant first, so only the three most recent are kept (at least
// 1 + 9 + 9 = 19 digits, more than the 17 we need) and older ones only
// count towards the length and the sticky bit.
void integer_digits(Big &b, Collector &c) {
    std::uint32_t last[3] = {0, 0, 0};
    int chunks = 0;
    bool older_nonzero = false;
    while (!big_is_zero(b)) {
        if (chunks >= 3 && last[2] != 0) older_nonzero = true;
        last[2] = last[1];
        last[1] = last[0];
        last[0] = big_div_chunk(b);
        ++chunks;
    }
    if (chunks == 0) return;  // GCOVR_EXCL_BR_LINE: both callers give a nonzero integer
    int kept = chunks < 3 ? chunks : 3;
    std::uint32_t top = last[0];
    int top_width = 0;
    for (std::uint32_t t = top; t; t /= 10) ++top_width;
    put_chunk(c, top, top_width, true);
    for (int i = 1; i < kept; ++i) put_chunk(c, last[i], kChunkDigits, true);
    // Chunks that fell out of the window are digits too: count them, and
    // keep their nonzero-ness for the rounding.
    c.point += (chunks - kept) * kChunkDigits;
    if (older_nonzero) c.sticky = true;
}

// Adds one unit at digit `last` of x, carrying through the nines.  A carry
// out of the first digit (also last = -1) leaves one unit of the position
// above: "1" and a point one higher.
void add_unit(Digits &x, int last) {
    int i = last;
    while (i >= 0 && x.d[i] == '9') x.d[i--] = '0';
    if (i >= 0) {
        ++x.d[i];
    } else {
        x.d[0] = '1';
        ++x.point;
    }
}

Digits round_collected(const Collector &c, bool negative) {
    Digits out{};
    out.negative = negative;
    std::memset(out.d, '0', kDigits);
    if (c.count == 0) {
        out.point = 1;
        return out;
    }
    std::memcpy(out.d, c.d, static_cast<std::size_t>(c.count < kDigits ? c.count : kDigits));
    out.point = c.point;
    if (c.count <= kDigits) return out;
    char next = c.d[kDigits];
    bool odd = (out.d[kDigits - 1] - '0') % 2 != 0;
    bool up = next > '5' || (next == '5' && (c.sticky || odd));
    if (up) add_unit(out, kDigits - 1);
    return out;
}

void big_from_u64(Big &b, std::uint64_t v) {
    b.w[0] = static_cast<std::uint32_t>(v);
    b.w[1] = static_cast<std::uint32_t>(v >> 32);
    b.n = 2;
}

void big_from_u128(Big &b, u128::U128 v) {
    big_from_u64(b, u128::low64(v));
    b.w[2] = static_cast<std::uint32_t>(u128::high64(v));
    b.w[3] = static_cast<std::uint32_t>(u128::high64(v) >> 32);
    b.n = u128::high64(v) == 0 ? 2 : 4;  // GCOVR_EXCL_BR_LINE: a value past 64 bits only where long double has 113; as big_from_u64 leaves it where v fits 64 bits
}

// b <<= shift, growing as needed.
void big_shift_left(Big &b, int shift) {
    int words = shift / 32, bits = shift % 32;
    int n = b.n + words + 1;
    for (int i = n - 1; i >= 0; --i) {
        std::uint64_t hi = i - words >= 0 && i - words < b.n ? b.w[i - words] : 0;
        std::uint64_t lo = i - words - 1 >= 0 ? b.w[i - words - 1] : 0;  // below b.n, as i is below n
        std::uint64_t v = bits ? ((hi << bits) | (lo >> (32 - bits))) : hi;
        b.w[i] = static_cast<std::uint32_t>(v);
    }
    b.n = n;
}

// The digits of m x 2^e, rounded to 16 (ties to even).  e lies between
// -kMaxFractionBits and kMaxIntegerBits - kSignificandBits.
Digits exact_digits(u128::U128 m, int e, bool negative) {
    Collector c;
    if (!u128::equal(m, u128::from64(0))) {
        Big b;
        if (e >= 0) {
            big_from_u128(b, m);
            big_shift_left(b, e);
            integer_digits(b, c);
        } else {
            const int bits = -e;
            const u128::U128 ipart = bits < 128 ? u128::shifted_right(m, bits) : u128::from64(0);
            if (!u128::equal(ipart, u128::from64(0))) {
                big_from_u128(b, ipart);
                integer_digits(b, c);
            }
            // The fraction: the low `bits` bits of m over 2^bits.
            big_from_u128(b, u128::low_bits(m, bits < 128 ? bits : 128));
            b.n = bits / 32 + 2;
            for (int i = 4; i < b.n; ++i) b.w[i] = 0;
            while (!c.full() && !big_is_zero(b))
                put_chunk(c, big_mul_chunk(b, bits), kChunkDigits, false);
            if (!big_is_zero(b)) c.sticky = true;
        }
    }
    return round_collected(c, negative);
}

// ---------------------------------------------------------------------------
// Double, the common magnitudes.  For 1e-12 <= a < 1e16 the first rounding is
// done exactly in 128-bit integers: a = m x 2^e, and with E the decimal
// exponent of a and n = 15 - E (0..27), y = a x 10^n = m x 5^n x 2^(e + n)
// lies in [10^15, 10^16).  m < 2^53 and 5^27 < 2^63, so m x 5^n < 2^116 fits;
// the bits shifted out are the exact fraction of y, which settles ties.


constexpr int kMinExactExp = -12;  // n = 27
constexpr int kMaxExactExp = 15;   // n = 0
constexpr int kMaxPow5 = kMaxExactExp - kMinExactExp;
static_assert(kMaxPow5 == 27);

constexpr std::array<std::uint64_t, kMaxPow5 + 1> kPow5 = [] {
    std::array<std::uint64_t, kMaxPow5 + 1> t{};
    t[0] = 1;
    for (int i = 1; i <= kMaxPow5; ++i) t[static_cast<std::size_t>(i)] = t[static_cast<std::size_t>(i - 1)] * 5;
    return t;
}();
static_assert(kPow5[kMaxPow5] < (std::uint64_t{1} << 63));

constexpr std::uint64_t kTen15 = 1000000000000000u;
constexpr std::uint64_t kTen16 = 10 * kTen15;
constexpr std::uint64_t kTen8 = 100000000u;

// floor(log10(a)) for a = m x 2^(biased - 1075) in the exact range, without
// a trial: a binade [2^L, 2^(L+1)) holds at most one power of ten, so the
// exponent is floor(L log10(2)) or one more, one more exactly when m reaches
// the significand of that power.  For each biased exponent the table holds
// the first and that threshold (2^53, beyond every m, when the binade holds
// no power of ten).
constexpr int kMinBiased = 983;   // 2^-40, just below 1e-12
constexpr int kMaxBiased = 1076;  // 2^53, just below 1e16

struct Binade {
    int exp10;            // floor(L log10(2))
    std::uint64_t reach;  // the least m with m x 2^(biased - 1075) >= 10^(exp10 + 1)
    // 5^(15 - e) for e = exp10 and e = exp10 + 1, each where e is in the
    // exact range (0 elsewhere), so that which one a value takes is a
    // choice between two loaded words.
    std::uint64_t below, at;
};

constexpr std::uint64_t pow5_for(int exp10) {
    if (exp10 < kMinExactExp || exp10 > kMaxExactExp) return 0;
    return kPow5[static_cast<std::size_t>(kMaxExactExp - exp10)];
}

constexpr Binade binade_of(int biased) {
    const int log2 = biased - 1023;
    const int exp10 = (log2 * 78913) >> 18;  // floor(log2 x log10(2)) over this range
    const int shift = 1075 - biased;         // m >= 10^(exp10 + 1) x 2^shift
    const int ten = exp10 + 1;
    constexpr std::uint64_t never = std::uint64_t{1} << 53;
    std::uint64_t rest = 0, reach = 0;
    if (ten >= 0 && shift >= 0) {
        const u128::U128 x = u128::shifted_left(u128::from64(powers_of_ten[static_cast<std::size_t>(ten)]), shift);
        reach = u128::high64(x) != 0 ? never : u128::low64(x);
    } else if (ten >= 0) {  // shift is -1 at the top of the range
        const std::uint64_t p = powers_of_ten[static_cast<std::size_t>(ten)];
        reach = p / 2 + p % 2;
    } else {
        const std::uint64_t d = powers_of_ten[static_cast<std::size_t>(-ten)];
        const u128::U128 n = u128::power_of_two(shift);
        if (u128::high64(n) >= d) return {exp10, never, pow5_for(exp10), pow5_for(exp10 + 1)};
        reach = u128::quotient(n, d, rest);
        if (rest != 0) ++reach;
    }
    return {exp10, reach < never ? reach : never, pow5_for(exp10), pow5_for(exp10 + 1)};
}

constexpr std::array<Binade, kMaxBiased - kMinBiased + 1> kBinades = [] {
    std::array<Binade, kMaxBiased - kMinBiased + 1> t{};
    for (int b = kMinBiased; b <= kMaxBiased; ++b) t[static_cast<std::size_t>(b - kMinBiased)] = binade_of(b);
    return t;
}();
static_assert(kBinades[1023 - kMinBiased].exp10 == 0 && kBinades[1023 - kMinBiased].reach == std::uint64_t{1} << 53 &&
                  kBinades[1026 - kMinBiased].exp10 == 0 && kBinades[1026 - kMinBiased].reach == std::uint64_t{5} << 50,
              "[1, 2) holds no power of ten; [8, 16) reaches 10 at m = 10 x 2^49");

}  // namespace

bool plain_decimal_exponent(double a, int &exp10) {
    const FloatFields fields = fields_of(a);
    const int biased = fields.biased;
    if (biased < kMinBiased || biased > kMaxBiased) return false;
    constexpr std::uint64_t hidden = std::uint64_t{1} << 52, near = std::uint64_t{1} << 12;
    const std::uint64_t m = fields.fraction | hidden;
    const Binade &binade = kBinades[static_cast<std::size_t>(biased - kMinBiased)];
    // Near the power this binade holds, or near its ends, beyond which the
    // neighbours may hold one.
    const std::uint64_t apart = m > binade.reach ? m - binade.reach : binade.reach - m;
    if (apart < near || m - hidden < near || 2 * hidden - m <= near) return false;
    exp10 = binade.exp10 + (m >= binade.reach ? 1 : 0);
    return true;
}

namespace {

// The 16 digits of a (positive, finite) as one integer, and its point,
// when its decimal exponent is in the exact range; units 0 otherwise.
// Returned, not stored through pointers, so that a caller keeps them in
// registers.
struct ExactUnits {
    std::uint64_t units;
    int point;
};

inline ExactUnits exact_units(double a) {
    const FloatFields fields = fields_of(a);
    const int biased = fields.biased;
    if (biased < kMinBiased || biased > kMaxBiased) return {0, 0};
    const std::uint64_t m = fields.fraction | (std::uint64_t{1} << 52);
    const Binade &binade = kBinades[static_cast<std::size_t>(biased - kMinBiased)];
    // Whether m reaches the binade's power of ten is a coin toss from value
    // to value: the power of five is picked, and the table's 0 for an
    // exponent outside the exact range (in the two end binades only) is the
    // one test of the range.
    const bool reaches = m >= binade.reach;
    const std::uint64_t pow5 = reaches ? binade.at : binade.below;
    if (pow5 == 0) return {0, 0};
    int exp10 = binade.exp10 + (reaches ? 1 : 0);
    const int n = kMaxExactExp - exp10;
    const u128::U128 y = u128::product(m, pow5);
    const int shift = biased - 1075 + n;  // y x 2^shift lies in [10^15, 10^16)
    std::uint64_t q;
    // The bits dropped, moved to the top: past one half when above 2^127, a
    // tie when equal to it.
    u128::U128 rest = u128::from64(0);
    if (shift >= 0) {
        q = u128::low64(u128::shifted_left(y, shift));
    } else {
        const int drop = -shift;  // below 116: y >= 10^15 keeps some bits
        q = u128::low64(u128::shifted_right(y, drop));
        rest = u128::shifted_left(y, 128 - drop);
    }
    const u128::U128 half = u128::joined(std::uint64_t{1} << 63, 0);
    // Rounding up or not is a coin toss for most values: no branch on it.
    const bool up = u128::less(half, rest) | (u128::equal(rest, half) & ((q & 1) != 0));
    q += up ? 1 : 0;
    if (q == kTen16) {
        q = kTen15;
        ++exp10;
    }
    return {q, exp10 + 1};
}

void write_sixteen(char *d, std::uint64_t units) {
    write_eight_digits(d, static_cast<std::uint32_t>(units / kTen8));
    write_eight_digits(d + 8, static_cast<std::uint32_t>(units % kTen8));
}

bool exact_sixteen(double a, Digits &out, std::uint64_t &units) {
    const ExactUnits exact = exact_units(a);
    if (exact.units == 0) return false;
    units = exact.units;
    out.point = exact.point;
    write_sixteen(out.d, units);
    return true;
}

// sixteen_units() outside the exact range, out of the way of the usual
// route, which then needs no stack of its own.
[[gnu::noinline]] SixteenUnits units_from_digits(double value) {
    std::uint64_t units = 0;
    const Digits digits = sixteen_digits(value, units);
    return {units, digits.point, digits.negative};
}

}  // namespace

Digits sixteen_digits(double value, std::uint64_t &units) {
    Digits out{};
    out.negative = std::signbit(value);
    double a = std::fabs(value);
    if (a == 0) {
        std::memset(out.d, '0', kDigits);
        out.point = 1;
        units = 0;
        return out;
    }
    if (exact_sixteen(a, out, units)) return out;
    const FloatFields fields = fields_of(a);
    const int biased = fields.biased;
    std::uint64_t m = fields.fraction;
    // A subnormal has no hidden bit and the exponent of the least normal.
    if (biased != 0) m |= std::uint64_t{1} << 52;
    out = exact_digits(u128::from64(m), (biased != 0 ? biased : 1) - 1075, out.negative);
    units = 0;
    for (char c : out.d) units = units * 10 + static_cast<std::uint64_t>(c - '0');
    return out;
}

SixteenUnits sixteen_units(double value) {
    const bool negative = std::signbit(value);
    const double a = std::fabs(value);
    if (a == 0) return {0, 1, negative};
    const ExactUnits exact = exact_units(a);
    if (exact.units != 0) return {exact.units, exact.point, negative};
    return units_from_digits(value);
}

Digits digits_of(const SixteenUnits &u) {
    Digits out{};
    write_sixteen(out.d, u.units);
    out.point = u.point;
    out.negative = u.negative;
    return out;
}

Digits sixteen_digits(double value) {
    std::uint64_t units;
    return sixteen_digits(value, units);
}

namespace {

// The significand of a (finite, nonzero) as an integer m of
// kSignificandBits bits, top bit set, with a = m x 2^e; returns e.
int significand_of(long double a, u128::U128 &m) {
    int e2 = 0;
    const long double frac = std::frexp(a, &e2);  // a = frac x 2^e2, frac in [0.5, 1)
    const long double top = std::ldexp(frac, 64);
    const auto hi = static_cast<std::uint64_t>(top);
    if constexpr (kSignificandBits == 64) {
        m = u128::from64(hi);
    } else {
        // What the top 64 bits leave is exact, and an integer once scaled.
        m = u128::joined(hi, static_cast<std::uint64_t>(std::ldexp(top - static_cast<long double>(hi), 64)));
    }
    return e2 - kSignificandBits;
}

}  // namespace

Digits sixteen_digits(long double value) {
    long double a = std::fabs(value);
    if (a == 0) return exact_digits(u128::from64(0), 0, std::signbit(value));
    u128::U128 m{};
    const int e = significand_of(a, m);  // a = m x 2^e exactly
    return exact_digits(m, e, std::signbit(value));
}

bool round_half_away(Digits &digits, int count) {
    if (count >= kDigits) return std::memcmp(digits.d, kZeros, kDigits) != 0;
    if (count < 0) {
        std::memset(digits.d, '0', kDigits);
        return false;
    }
    auto kept = static_cast<std::size_t>(count);
    bool up = digits.d[kept] >= '5';
    std::memset(digits.d + kept, '0', kDigits - kept);
    // A nonzero first digit, as every nonzero value's digits start, settles it.
    if (!up) return (kept > 0 && digits.d[0] != '0') || std::memcmp(digits.d, kZeros, kept) != 0;
    add_unit(digits, count - 1);
    return true;
}

}  // namespace numbers
