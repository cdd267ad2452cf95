#include "floating/soft_extended.h"

#include <bit>
#include <cfenv>
#include <cstring>
#include <utility>

#include "floating/fp_environment.h"
#include "numbers/float_bits.h"
#include "numbers/uint128.h"

namespace floating {
namespace {

constexpr int kBias = 16383;
constexpr int kMaxExponent = 0x7FFF;  // infinities and NaNs
constexpr std::uint64_t kIntegerBit = 1ULL << 63;
constexpr std::uint64_t kQuietBit = 1ULL << 62;
constexpr std::uint16_t kSign = 0x8000;

enum class Kind { zero, finite, infinity, nan, unsupported };

Kind kind_of(SoftExtended x) {
    int e = x.sign_exponent & kMaxExponent;
    bool integer_bit = (x.significand & kIntegerBit) != 0;
    if (e == kMaxExponent) {
        if (!integer_bit) return Kind::unsupported;
        return (x.significand << 1) != 0 ? Kind::nan : Kind::infinity;
    }
    // Exponent 0 holds zeros, denormals and the pseudo-denormals the unit
    // still reads (integer bit set, worth the same as with exponent 1).
    if (e == 0) return x.significand != 0 ? Kind::finite : Kind::zero;
    return integer_bit ? Kind::finite : Kind::unsupported;
}

bool sign_of(SoftExtended x) { return (x.sign_exponent & kSign) != 0; }
bool is_signalling(SoftExtended x) { return kind_of(x) == Kind::nan && (x.significand & kQuietBit) == 0; }

SoftExtended with_sign(bool sign, std::uint16_t exponent, std::uint64_t significand) {
    return {significand, static_cast<std::uint16_t>((sign ? kSign : 0) | exponent)};
}
SoftExtended zero(bool sign) { return with_sign(sign, 0, 0); }
SoftExtended infinity(bool sign) { return with_sign(sign, kMaxExponent, kIntegerBit); }
SoftExtended default_nan() { return with_sign(true, kMaxExponent, kIntegerBit | kQuietBit); }

SoftExtended invalid(int &flags) {
    flags |= FE_INVALID;
    return default_nan();
}

SoftExtended quiet(SoftExtended x) {
    x.significand |= kQuietBit;
    return x;
}

// The NaN an operation with a NaN operand gives: a quiet one before a
// signalling one, else the larger significand, else the positive one.
SoftExtended nan_result(SoftExtended a, SoftExtended b, int &flags) {
    bool a_nan = kind_of(a) == Kind::nan, b_nan = kind_of(b) == Kind::nan;
    bool a_signalling = is_signalling(a), b_signalling = is_signalling(b);
    if (a_signalling || b_signalling) flags |= FE_INVALID;
    if (!b_nan) return quiet(a);
    if (!a_nan) return quiet(b);
    if (a_signalling != b_signalling) return a_signalling ? quiet(b) : quiet(a);
    if (a.significand != b.significand) return quiet(a.significand > b.significand ? a : b);
    return quiet(sign_of(a) ? b : a);
}

// A finite nonzero value: significand x 2^(exponent - kBias - 63), the
// significand normalised (bit 63 set); the exponent may go below 1.
struct Finite {
    bool sign;
    int exponent;
    std::uint64_t significand;
};

Finite unpack(SoftExtended x) {
    int e = x.sign_exponent & kMaxExponent;
    if (e == 0) e = 1;
    int shift = std::countl_zero(x.significand);
    return {sign_of(x), e - shift, x.significand << shift};
}

// 128 bits: the significand in hi, the bits below it in lo.
using U128 = numbers::u128::Halves;

// Shifted right by n, every bit shifted out ORed into bit 0 so that rounding
// still sees that something nonzero was there.
U128 shift_right_sticky(U128 m, int n) {
    if (n <= 0) return m;
    if (n >= 128) return {0, (m.hi | m.lo) != 0 ? 1U : 0U};
    bool sticky = false;
    U128 r{};
    if (n >= 64) {
        sticky = m.lo != 0 || (n > 64 && (m.hi << (128 - n)) != 0);
        r = {0, m.hi >> (n - 64)};
    } else {
        sticky = (m.lo << (64 - n)) != 0;
        r = {m.hi >> n, (m.lo >> n) | (m.hi << (64 - n))};
    }
    r.lo |= sticky ? 1U : 0U;
    return r;
}

// m shifted left until bit 127 is set; exponent lowered to match.  Every
// caller's m is nonzero.
U128 normalised(U128 m, int &exponent) {
    if (m.hi == 0 && m.lo == 0) return m;  // GCOVR_EXCL_BR_LINE: every caller's m is nonzero
    int shift = m.hi != 0 ? std::countl_zero(m.hi) : 64 + std::countl_zero(m.lo);
    exponent -= shift;
    if (shift >= 64) return {m.lo << (shift - 64), 0};
    if (shift == 0) return m;
    return {(m.hi << shift) | (m.lo >> (64 - shift)), m.lo << shift};
}

// The value m x 2^(exponent - kBias - 127), m normalised, rounded to the
// format: to nearest, ties to even, at the denormal position where the
// exponent is below 1.
SoftExtended round_pack(bool sign, int exponent, U128 m, int &flags) {
    bool tiny = exponent < 1;
    if (tiny) m = shift_right_sticky(m, 1 - exponent);
    std::uint64_t significand = m.hi;
    constexpr std::uint64_t half = 1ULL << 63;
    if (m.lo > half || (m.lo == half && (significand & 1) != 0)) {
        ++significand;
        if (significand == 0) {  // carried out of the significand
            significand = kIntegerBit;
            ++exponent;
        }
    }
    if (tiny) return with_sign(sign, (significand & kIntegerBit) != 0 ? 1 : 0, significand);
    if (exponent >= kMaxExponent) {
        flags |= FE_OVERFLOW;
        return infinity(sign);
    }
    return with_sign(sign, static_cast<std::uint16_t>(exponent), significand);
}

bool magnitude_less(const Finite &a, const Finite &b) {
    return a.exponent != b.exponent ? a.exponent < b.exponent : a.significand < b.significand;
}

// a + b for finite nonzero operands.
SoftExtended add_finite(Finite a, Finite b, int &flags) {
    if (magnitude_less(a, b)) std::swap(a, b);
    U128 big{a.significand, 0};
    U128 small = shift_right_sticky({b.significand, 0}, a.exponent - b.exponent);
    int exponent = a.exponent;
    U128 m{};
    if (a.sign == b.sign) {
        m.lo = small.lo;  // big has no bits in its low word: nothing carries from it
        m.hi = big.hi + small.hi;
        if (m.hi < big.hi) {  // carry out of bit 127
            m = shift_right_sticky(m, 1);
            m.hi |= kIntegerBit;
            ++exponent;
        }
    } else {
        m.lo = big.lo - small.lo;
        m.hi = big.hi - small.hi - (big.lo < small.lo ? 1U : 0U);
        // Exact cancellation gives +0 when rounding to nearest.
        if (m.hi == 0 && m.lo == 0) return zero(false);
    }
    m = normalised(m, exponent);
    return round_pack(a.sign, exponent, m, flags);
}

U128 product(std::uint64_t a, std::uint64_t b) {
    numbers::u128::U128 p = numbers::u128::product(a, b);
    return {numbers::u128::high64(p), numbers::u128::low64(p)};
}

// a / b x 2^127 of normalised significands (so below 2^128), truncated, with
// the remainder as a sticky bit: two 64-bit quotient digits of 63 bits each.
U128 quotient(std::uint64_t a, std::uint64_t b) {
    std::uint64_t rest = 0;
    std::uint64_t high = numbers::u128::quotient(numbers::u128::joined(a >> 1, a << 63), b, rest);
    std::uint64_t low = numbers::u128::quotient(numbers::u128::joined(rest >> 1, rest << 63), b, rest);
    return {high, (low << 1) | (rest != 0 ? 1U : 0U)};
}

bool is_nan_like(Kind k) { return k == Kind::nan || k == Kind::unsupported; }

}  // namespace

SoftExtended soft_from_double(double x, int &flags) {
    const numbers::FloatFields fields = numbers::fields_of(x);
    const bool sign = fields.negative;
    const int e = fields.biased;
    const std::uint64_t fraction = fields.fraction;
    if (e == numbers::infinite_biased<double>) {
        if (fraction == 0) return infinity(sign);
        constexpr std::uint64_t double_quiet = 1ULL << 51;
        if ((fraction & double_quiet) == 0) flags |= FE_INVALID;
        return with_sign(sign, kMaxExponent, kIntegerBit | kQuietBit | (fraction << 11));
    }
    if (e == 0 && fraction == 0) return zero(sign);
    // A double denormal is a normal number here.
    std::uint64_t significand = e != 0 ? kIntegerBit | (fraction << 11) : fraction << 11;
    int exponent = (e != 0 ? e : 1) - 1023 + kBias;
    int shift = std::countl_zero(significand);
    return with_sign(sign, static_cast<std::uint16_t>(exponent - shift), significand << shift);
}

namespace {

// An IEEE binary format narrower than this one.
struct Binary {
    int fraction_bits;
    int exponent_bits;
    int bias() const { return (1 << (exponent_bits - 1)) - 1; }
    std::uint64_t exponent_field(int e) const { return static_cast<std::uint64_t>(e) << fraction_bits; }
    std::uint64_t all_ones() const { return (1ULL << exponent_bits) - 1; }
};
constexpr Binary binary64{52, 11};
constexpr Binary binary32{23, 8};

// x rounded to the format, as its bit pattern: denormals included, an
// infinity and an overflow beyond the range, a NaN's top fraction bits kept
// and the NaN made quiet, the unit's default NaN for an unsupported encoding.
std::uint64_t narrowed_bits(SoftExtended x, Binary to, int &flags) {
    const std::uint64_t infinity_bits = to.exponent_field(static_cast<int>(to.all_ones()));
    const std::uint64_t quiet = 1ULL << (to.fraction_bits - 1);
    const std::uint64_t sign = sign_of(x) ? 1ULL << (to.fraction_bits + to.exponent_bits) : 0;
    switch (kind_of(x)) {  // GCOVR_EXCL_BR_LINE: the default arc of a switch over every kind
    case Kind::zero: return sign;
    case Kind::infinity: return sign | infinity_bits;
    case Kind::unsupported:
        flags |= FE_INVALID;
        return 1ULL << (to.fraction_bits + to.exponent_bits) | infinity_bits | quiet;
    case Kind::nan: {
        if (is_signalling(x)) flags |= FE_INVALID;
        std::uint64_t fraction = (x.significand << 1) >> (64 - to.fraction_bits);
        return sign | infinity_bits | quiet | fraction;
    }
    case Kind::finite: break;
    }
    Finite f = unpack(x);
    int power = f.exponent - kBias;  // of the leading bit
    int max_power = to.bias(), min_power = 1 - to.bias();
    if (power > max_power) {
        flags |= FE_OVERFLOW;
        return sign | infinity_bits;
    }
    // fraction_bits + 1 bits for a normal number, fewer for a denormal one.
    int drop = 63 - to.fraction_bits + (power >= min_power ? 0 : min_power - power);
    U128 m = shift_right_sticky({f.significand, 0}, drop);
    std::uint64_t kept = m.hi;
    constexpr std::uint64_t half = 1ULL << 63;
    if (m.lo > half || (m.lo == half && (kept & 1) != 0)) ++kept;
    // The leading bit of a normal number's significand adds one to its
    // exponent field, and a carry out of the significand adds another: the
    // sum is the bit pattern in both cases, and for a denormal that rounds
    // up to the smallest normal number too.
    std::uint64_t bits = power >= min_power ? to.exponent_field(power + to.bias() - 1) + kept : kept;
    if ((bits >> to.fraction_bits) >= to.all_ones()) {
        flags |= FE_OVERFLOW;
        return sign | infinity_bits;
    }
    return sign | bits;
}

}  // namespace

double soft_to_double(SoftExtended x, int &flags) {
    std::uint64_t bits = narrowed_bits(x, binary64, flags);
    double d = 0;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

float soft_to_float(SoftExtended x, int &flags) {
    auto bits = static_cast<std::uint32_t>(narrowed_bits(x, binary32, flags));
    float f = 0;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

SoftExtended soft_add(SoftExtended a, SoftExtended b, int &flags) {
    Kind ka = kind_of(a), kb = kind_of(b);
    if (ka == Kind::unsupported || kb == Kind::unsupported) return invalid(flags);
    if (ka == Kind::nan || kb == Kind::nan) return nan_result(a, b, flags);
    if (ka == Kind::infinity || kb == Kind::infinity) {
        if (ka == Kind::infinity && kb == Kind::infinity && sign_of(a) != sign_of(b)) return invalid(flags);
        return infinity(ka == Kind::infinity ? sign_of(a) : sign_of(b));
    }
    if (ka == Kind::zero && kb == Kind::zero) return zero(sign_of(a) && sign_of(b));
    // The other operand still goes through rounding, which makes a
    // pseudo-denormal normal as the unit does.
    if (ka == Kind::zero || kb == Kind::zero) {
        Finite f = unpack(ka == Kind::zero ? b : a);
        return round_pack(f.sign, f.exponent, {f.significand, 0}, flags);
    }
    return add_finite(unpack(a), unpack(b), flags);
}

SoftExtended soft_sub(SoftExtended a, SoftExtended b, int &flags) {
    // Only a NaN keeps its own sign through the subtraction.
    if (kind_of(b) == Kind::nan) return soft_add(a, b, flags);
    return soft_add(a, soft_neg(b), flags);
}

SoftExtended soft_mul(SoftExtended a, SoftExtended b, int &flags) {
    Kind ka = kind_of(a), kb = kind_of(b);
    if (ka == Kind::unsupported || kb == Kind::unsupported) return invalid(flags);
    if (ka == Kind::nan || kb == Kind::nan) return nan_result(a, b, flags);
    bool sign = sign_of(a) != sign_of(b);
    if (ka == Kind::infinity || kb == Kind::infinity) {
        if (ka == Kind::zero || kb == Kind::zero) return invalid(flags);
        return infinity(sign);
    }
    if (ka == Kind::zero || kb == Kind::zero) return zero(sign);
    Finite fa = unpack(a), fb = unpack(b);
    int exponent = fa.exponent + fb.exponent - kBias + 1;
    U128 m = normalised(product(fa.significand, fb.significand), exponent);
    return round_pack(sign, exponent, m, flags);
}

SoftExtended soft_div(SoftExtended a, SoftExtended b, int &flags) {
    Kind ka = kind_of(a), kb = kind_of(b);
    if (ka == Kind::unsupported || kb == Kind::unsupported) return invalid(flags);
    if (ka == Kind::nan || kb == Kind::nan) return nan_result(a, b, flags);
    bool sign = sign_of(a) != sign_of(b);
    if (ka == Kind::infinity) return kb == Kind::infinity ? invalid(flags) : infinity(sign);
    if (kb == Kind::infinity) return zero(sign);
    if (kb == Kind::zero) {
        if (ka == Kind::zero) return invalid(flags);
        flags |= FE_DIVBYZERO;
        return infinity(sign);
    }
    if (ka == Kind::zero) return zero(sign);
    Finite fa = unpack(a), fb = unpack(b);
    int exponent = fa.exponent - fb.exponent + kBias;
    U128 m = normalised(quotient(fa.significand, fb.significand), exponent);
    return round_pack(sign, exponent, m, flags);
}

bool soft_less(SoftExtended a, SoftExtended b, int &flags) {
    Kind ka = kind_of(a), kb = kind_of(b);
    if (is_nan_like(ka) || is_nan_like(kb)) {
        flags |= FE_INVALID;
        return false;
    }
    if (ka == Kind::zero && kb == Kind::zero) return false;
    bool a_negative = ka != Kind::zero && sign_of(a);
    bool b_negative = kb != Kind::zero && sign_of(b);
    if (a_negative != b_negative) return a_negative;
    // Same sign: compare magnitudes, zero the smallest and infinity the
    // largest (its exponent is above every finite one).
    auto below = [](Kind kx, SoftExtended x, Kind ky, SoftExtended y) {
        if (ky == Kind::zero) return false;
        if (kx == Kind::zero) return true;
        return magnitude_less(unpack(x), unpack(y));
    };
    return a_negative ? below(kb, b, ka, a) : below(ka, a, kb, b);
}

SoftExtended soft_neg(SoftExtended a) {
    a.sign_exponent ^= kSign;
    return a;
}

namespace {

void raise_reported(int flags) {
    if (flags != 0) fp_raise(flags);
}

SoftExtended raising_from_double(double x) {
    int flags = 0;
    SoftExtended r = soft_from_double(x, flags);
    raise_reported(flags);
    return r;
}

}  // namespace

SoftExtendedNumber::SoftExtendedNumber(double x) : value_(raising_from_double(x)) {}

SoftExtendedNumber::operator double() const {
    int flags = 0;
    double d = soft_to_double(value_, flags);
    raise_reported(flags);
    return d;
}

SoftExtendedNumber::operator float() const {
    int flags = 0;
    float f = soft_to_float(value_, flags);
    raise_reported(flags);
    return f;
}

namespace {

template <SoftExtended (*op)(SoftExtended, SoftExtended, int &)>
SoftExtended raising(SoftExtended a, SoftExtended b) {
    int flags = 0;
    SoftExtended r = op(a, b, flags);
    raise_reported(flags);
    return r;
}

}  // namespace

SoftExtendedNumber operator+(SoftExtendedNumber a, SoftExtendedNumber b) { return SoftExtendedNumber(raising<soft_add>(a.value_, b.value_)); }
SoftExtendedNumber operator-(SoftExtendedNumber a, SoftExtendedNumber b) { return SoftExtendedNumber(raising<soft_sub>(a.value_, b.value_)); }
SoftExtendedNumber operator*(SoftExtendedNumber a, SoftExtendedNumber b) { return SoftExtendedNumber(raising<soft_mul>(a.value_, b.value_)); }
SoftExtendedNumber operator/(SoftExtendedNumber a, SoftExtendedNumber b) { return SoftExtendedNumber(raising<soft_div>(a.value_, b.value_)); }
SoftExtendedNumber operator-(SoftExtendedNumber a) { return SoftExtendedNumber(soft_neg(a.value_)); }

bool operator<(SoftExtendedNumber a, SoftExtendedNumber b) {
    int flags = 0;
    bool r = soft_less(a.value_, b.value_, flags);
    raise_reported(flags);
    return r;
}

bool operator>(SoftExtendedNumber a, SoftExtendedNumber b) { return b < a; }

}  // namespace floating
