/*
 * Checks software arithmetic on the 80-bit extended format bit by bit: sums, differences,
 * products, quotients, ordering, and conversions to and from float and double, together with the
 * exceptions each reports. Tables of chosen operands carry the expected encodings and flags and
 * run on every target. Where long double has a 64-bit significand, the HardCases rows and two
 * streams of seeded random operands are also put to the processor, and the answers must agree.
 * Results are compared as bit patterns, so signed zeros and NaN payloads count. The hardware
 * helpers share volatile globals, and each clears the exception flags just before its operation
 * and reads them just after.
 */
#include "floating/soft_extended.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cfloat>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <limits>

#include "floating/fp_environment.h"
#include "random_share.h"

namespace {

using floating::SoftExtended;

// Underflow and inexact are left out, so a rounded or denormal result is expected with flags 0.
constexpr int stop_flags = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;

// The exponent comes first here but second in the aggregate, so the arguments swap places. Nothing
// is normalised, which lets the tables build encodings such as x80(kOne, J >> 1), whose integer
// bit is missing.
SoftExtended x80(std::uint16_t sign_exponent, std::uint64_t significand) {
    return {significand, sign_exponent};
}

// Copies the representation, so a NaN payload or the sign of a zero comes from the given bits and
// not from a numeric conversion.
double bits_double(std::uint64_t bits) {
    double d = 0;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

std::uint64_t double_bits(double d) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &d, sizeof bits);
    return bits;
}

// The enumerators index op_names, so both lists must keep the same order.
enum class Op { add, sub, mul, div };
const char *const op_names[] = {"+", "-", "*", "/"};

// Sends one operation to the matching soft function, so that tables and random loops can treat the
// four alike. Callers in this file pass flags already set to 0, and what they read back therefore
// belongs to this operation alone.
SoftExtended soft(Op op, SoftExtended a, SoftExtended b, int &flags) {
    switch (op) {
    case Op::add: return floating::soft_add(a, b, flags);
    case Op::sub: return floating::soft_sub(a, b, flags);
    case Op::mul: return floating::soft_mul(a, b, flags);
    case Op::div: return floating::soft_div(a, b, flags);
    }
    // Reached only with a value outside the four enumerators; the result is then all zero bits,
    // which is +0.
    return {};
}

// Four exponent digits, a colon, sixteen significand digits and the terminator take 22 bytes,
// within the 32 of the buffer.
std::string hex(SoftExtended x) {
    char text[32];
    std::snprintf(text, sizeof text, "%04x:%016llx", static_cast<unsigned>(x.sign_exponent),
                  static_cast<unsigned long long>(x.significand));
    return text;
}

::testing::AssertionResult same(SoftExtended got, int got_flags, SoftExtended want, int want_flags) {
    // Compares encodings and not values: +0 and -0 differ, while two NaNs agree when sign and
    // payload do. The flags must match exactly, so an extra exception fails as surely as a lost
    // one.
    if (got.significand == want.significand && got.sign_exponent == want.sign_exponent &&
        got_flags == want_flags)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << hex(got) << " flags " << got_flags << ", want "
                                         << hex(want) << " flags " << want_flags;
}

constexpr std::uint64_t J = 1ULL << 63;       // the integer bit
constexpr std::uint16_t kNeg = 0x8000;
constexpr std::uint16_t kOne = 0x3FFF;        // exponent of 1.0
constexpr std::uint16_t kMax = 0x7FFE;        // largest finite exponent
constexpr std::uint64_t kQuiet = 3ULL << 62;  // integer and quiet bits

// A value is significand / 2^63 times 2^(exponent - 0x3FFF). With only the integer bit set the
// first factor is 1, so the exponent alone gives the power of two.
const SoftExtended one = x80(kOne, J);
const SoftExtended two = x80(kOne + 1, J);
// J | J >> 1 is 1.5, and the exponent one above kOne doubles it to 3.
const SoftExtended three = x80(kOne + 1, J | J >> 1);
const SoftExtended pzero = x80(0, 0);
const SoftExtended nzero = x80(kNeg, 0);
const SoftExtended pinf = x80(0x7FFF, J);
const SoftExtended ninf = x80(kNeg | 0x7FFF, J);
// The sign bit is part of the expected encoding: an invalid operation must give
// ffff:c000000000000000, and the same NaN with a positive sign would fail.
const SoftExtended default_nan = x80(kNeg | 0x7FFF, kQuiet);
const SoftExtended largest = x80(kMax, ~0ULL);
const SoftExtended smallest_normal = x80(1, J);
// Exponent field 0 has the same scale as field 1, so the lowest significand bit is worth 2^(1 -
// 16383 - 63) = 2^-16445.
const SoftExtended smallest_denormal = x80(0, 1);

// The cases where rounding, exponent limits and special values meet.  Each
// row's result is what the x87 unit gives; on x86 the unit is asked too.
struct HardCase {
    const char *why;
    Op op;
    SoftExtended a, b, result;
    // Holds only exceptions from stop_flags, since the hardware side is masked with them before
    // the comparison.
    int flags;
};

// The unit in the last place of 1.0 is 2^-63, so x80(kOne - 64, J), which is 2^-64, is exactly
// half of it and makes the ties. In the low-word row the significands multiply to (2^64 - 1)(2^63
// + 1) = 2^127 + 2^63 - 1. The high word is exactly 2^63, which alone would be the tie at
// 2^-16446, and only the 2^63 - 1 in the low word puts the product above it.
const HardCase hard_cases[] = {
    // Ties: one plus half a unit in the last place rounds to even (down),
    // one plus a unit and a half rounds to even (up).
    {"tie rounds down to even", Op::add, one, x80(kOne - 64, J), one, 0},
    {"tie rounds up to even", Op::add, x80(kOne, J | 1), x80(kOne - 64, J), x80(kOne, J | 2), 0},
    {"just above a tie rounds up", Op::add, one, x80(kOne - 64, J | 1), x80(kOne, J | 1), 0},
    // The largest significand plus half a unit carries into the exponent.
    {"carry into the exponent", Op::add, x80(kOne, ~0ULL), x80(kOne - 64, J), two, 0},
    {"product rounds to nearest", Op::mul, x80(kOne, ~0ULL), x80(kOne, ~0ULL), x80(kOne + 1, ~0ULL - 1), 0},
    {"cancellation is exact", Op::sub, x80(kOne, J | 1), one, x80(kOne - 63, J), 0},
    {"one third", Op::div, one, three, x80(kOne - 2, 0xAAAAAAAAAAAAAAABULL), 0},
    // Overflow to infinity, by rounding too.
    {"sum beyond the range", Op::add, largest, largest, pinf, FE_OVERFLOW},
    {"rounding beyond the range", Op::add, largest, x80(kMax - 64, J), pinf, FE_OVERFLOW},
    {"just below rounding beyond the range", Op::add, largest, x80(kMax - 65, J), largest, 0},
    {"negative product beyond the range", Op::mul, x80(kNeg | kMax, J), two, ninf, FE_OVERFLOW},
    {"quotient beyond the range", Op::div, largest, x80(kOne - 1, J), pinf, FE_OVERFLOW},
    // Denormal results, and a denormal rounding up to the smallest normal.
    {"halving the smallest normal", Op::div, smallest_normal, two, x80(0, J >> 1), 0},
    {"denormal product rounds up to normal", Op::mul, x80(0, ~0ULL >> 1), x80(kOne, J | 1), smallest_normal, 0},
    {"denormal sum carries to normal", Op::add, x80(0, ~0ULL >> 1), smallest_denormal, smallest_normal, 0},
    {"half the smallest denormal is a tie to zero", Op::mul, smallest_denormal, x80(kOne - 1, J), pzero, 0},
    {"beyond half rounds to the smallest denormal", Op::mul, smallest_denormal, x80(kOne - 1, J | 1),
     smallest_denormal, 0},
    {"underflow to a signed zero", Op::mul, x80(kNeg | 1, J), x80(1, J), nzero, 0},
    // A product just above half the smallest denormal, by bits only in the
    // low word of the exact product: they must survive the shift to the
    // denormal position as a sticky bit, or the tie goes to zero.
    {"a low word beyond half rounds to the smallest denormal", Op::mul, x80(8160, ~0ULL), x80(8159, J | 1),
     smallest_denormal, 0},
    // Signed zeros.
    {"x - x is +0", Op::sub, three, three, pzero, 0},
    {"-0 + -0 is -0", Op::add, nzero, nzero, nzero, 0},
    {"-0 - +0 is -0", Op::sub, nzero, pzero, nzero, 0},
    {"+0 + -0 is +0", Op::add, pzero, nzero, pzero, 0},
    {"-0 * 3 is -0", Op::mul, nzero, three, nzero, 0},
    {"3 / -inf is -0", Op::div, three, ninf, nzero, 0},
    // Invalid operations give the default NaN.
    {"0 * inf", Op::mul, pzero, pinf, default_nan, FE_INVALID},
    {"inf - inf", Op::sub, pinf, pinf, default_nan, FE_INVALID},
    {"inf + -inf", Op::add, pinf, ninf, default_nan, FE_INVALID},
    {"0 / 0", Op::div, nzero, pzero, default_nan, FE_INVALID},
    {"inf / inf", Op::div, ninf, pinf, default_nan, FE_INVALID},
    // Division by zero; an infinity divided by zero is exact.
    {"x / 0", Op::div, three, pzero, pinf, FE_DIVBYZERO},
    {"x / -0", Op::div, three, nzero, ninf, FE_DIVBYZERO},
    {"denormal / 0", Op::div, smallest_denormal, nzero, ninf, FE_DIVBYZERO},
    {"inf / 0", Op::div, ninf, pzero, ninf, 0},
    {"inf + inf", Op::add, pinf, pinf, pinf, 0},
    {"inf * -3", Op::mul, pinf, floating::soft_neg(three), ninf, 0},
    // NaN propagation: a signalling NaN is quietened and invalid; a quiet
    // one beats a signalling one; otherwise the larger significand wins.
    {"quiet NaN passes", Op::add, x80(0x7FFF, kQuiet | 5), one, x80(0x7FFF, kQuiet | 5), 0},
    {"signalling NaN is quietened", Op::mul, one, x80(kNeg | 0x7FFF, J | 5), x80(kNeg | 0x7FFF, kQuiet | 5),
     FE_INVALID},
    {"quiet NaN beats signalling", Op::sub, x80(0x7FFF, J | 9), x80(0x7FFF, kQuiet | 1),
     x80(0x7FFF, kQuiet | 1), FE_INVALID},
    {"larger significand wins", Op::div, x80(0x7FFF, kQuiet | 1), x80(kNeg | 0x7FFF, kQuiet | 2),
     x80(kNeg | 0x7FFF, kQuiet | 2), 0},
    {"equal significands: positive wins", Op::add, x80(kNeg | 0x7FFF, kQuiet), x80(0x7FFF, kQuiet),
     x80(0x7FFF, kQuiet), 0},
    {"NaN minus keeps its sign", Op::sub, one, x80(0x7FFF, kQuiet | 3), x80(0x7FFF, kQuiet | 3), 0},
    {"NaN times zero", Op::mul, x80(0x7FFF, kQuiet | 3), pzero, x80(0x7FFF, kQuiet | 3), 0},
    // Encodings the unit rejects.
    {"unnormal operand", Op::add, x80(kOne, J >> 1), one, default_nan, FE_INVALID},
    {"pseudo-infinity operand", Op::mul, x80(0x7FFF, 0), one, default_nan, FE_INVALID},
    {"pseudo-denormal operand is read", Op::add, x80(0, J), pzero, smallest_normal, 0},
};

#if LDBL_MANT_DIG == 64

// The significand fills bytes 0 to 7 and the sign and exponent bytes 8 and 9. The fields are
// copied one by one because long double takes more storage than these ten bytes. No arithmetic
// takes place, so encodings the unit rejects reach it unchanged.
long double to_hardware(SoftExtended x) {
    long double v = 0;
    std::memcpy(&v, &x.significand, 8);
    std::memcpy(reinterpret_cast<unsigned char *>(&v) + 8, &x.sign_exponent, 2);
    return v;
}

// The inverse of to_hardware: it reads only the ten bytes that carry the value, so padding in the
// long double can't upset a comparison.
SoftExtended from_hardware(long double v) {
    SoftExtended x{};
    std::memcpy(&x.significand, &v, 8);
    std::memcpy(&x.sign_exponent, reinterpret_cast<const unsigned char *>(&v) + 8, 2);
    return x;
}

// Volatile makes the compiler load the operands and store the result at run time. Without it an
// operation could be folded to a constant or moved past the reading of the flags, and its
// exceptions would be lost. The helpers below overwrite these on each call, so they must not run
// at the same time in two threads.
volatile long double hw_a, hw_b, hw_r;

// Gives the processor's answer for comparison with soft. The operands are in place before the
// flags are cleared, so what is read afterwards comes from the operation. Unlike the soft
// functions' callers, callers here needn't reset flags, as it is assigned outright.
SoftExtended hardware(Op op, SoftExtended a, SoftExtended b, int &flags) {
    hw_a = to_hardware(a);
    hw_b = to_hardware(b);
    floating::fp_clear(FE_ALL_EXCEPT);
    switch (op) {
    case Op::add: hw_r = hw_a + hw_b; break;
    case Op::sub: hw_r = hw_a - hw_b; break;
    case Op::mul: hw_r = hw_a * hw_b; break;
    case Op::div: hw_r = hw_a / hw_b; break;
    }
    flags = floating::fp_raised(stop_flags);
    return from_hardware(hw_r);
}

double hardware_to_double(SoftExtended x, int &flags) {
    hw_a = to_hardware(x);
    floating::fp_clear(FE_ALL_EXCEPT);
    // The volatile destination forces the value to be rounded to a real double here, before the
    // flags are read. An overflow shows only in that step, because the operand itself is in range
    // for the wider format.
    volatile double d = static_cast<double>(hw_a);
    flags = floating::fp_raised(stop_flags);
    return d;
}

// Returns the bits and not the float, because a NaN never equals itself and its payload has to be
// compared.
std::uint32_t hardware_to_float_bits(SoftExtended x, int &flags) {
    hw_a = to_hardware(x);
    floating::fp_clear(FE_ALL_EXCEPT);
    volatile float f = static_cast<float>(hw_a);
    flags = floating::fp_raised(stop_flags);
    // memcpy doesn't take a pointer to volatile, so the value goes through a plain copy.
    float copy = f;
    std::uint32_t bits = 0;
    std::memcpy(&bits, &copy, sizeof bits);
    return bits;
}

// Widening loses nothing, so of the stopping exceptions only invalid can appear, from a signalling
// NaN.
SoftExtended hardware_from_double(double d, int &flags) {
    volatile double in = d;
    floating::fp_clear(FE_ALL_EXCEPT);
    hw_r = in;
    flags = floating::fp_raised(stop_flags);
    return from_hardware(hw_r);
}

bool hardware_less(SoftExtended a, SoftExtended b, int &flags) {
    hw_a = to_hardware(a);
    hw_b = to_hardware(b);
    floating::fp_clear(FE_ALL_EXCEPT);
    // An ordered comparison with a NaN is false and raises invalid, for a quiet NaN too; soft_less
    // is held to the same.
    volatile bool r = hw_a < hw_b;
    flags = floating::fp_raised(stop_flags);
    return r;
}
#endif

class SoftExtendedTest : public ::testing::Test {
protected:
    // Runs before each test body, so every test starts by setting up the floating-point
    // environment itself and does not rely on the one before it.
    void SetUp() override { floating::fp_set_default(); }
};

// Each row is checked against the soft result and then, where possible, against the x87 unit. The
// two messages tell the cases apart: a failure of the second check alone points to the row or the
// hardware side, not to the soft code.
TEST_F(SoftExtendedTest, HardCases) {
    for (const HardCase &c : hard_cases) {
        int flags = 0;
        SoftExtended r = soft(c.op, c.a, c.b, flags);
        EXPECT_TRUE(same(r, flags, c.result, c.flags)) << c.why;
#if LDBL_MANT_DIG == 64
        int hw_flags = 0;
        SoftExtended hw = hardware(c.op, c.a, c.b, hw_flags);
        EXPECT_TRUE(same(hw, hw_flags, c.result, c.flags)) << "x87 disagrees with the row: " << c.why;
#endif
    }
}

// Rounding to double at the edges of its range and precision.
TEST_F(SoftExtendedTest, RoundingToDouble) {
    const std::uint64_t inf_bits = 0x7FF0000000000000ULL;
    // A double keeps 53 of the 64 significand bits and drops the low 11, so its last place is bit
    // 11 and a tie is bit 10 alone. J | 1 << 10 is half a unit above 1.0 and falls back to it,
    // while J | 3 << 10 is one and a half units and goes up to the even 2. Below 2^-1022 fewer
    // bits are kept: 1.5 x 2^-1074 lies between 1 and 2 denormal units and becomes 2.
    struct Row {
        const char *why;
        SoftExtended x;
        // Expected encoding. NaN payloads are cut and not rounded: in the quiet NaN row the low
        // eleven ones vanish without a carry, leaving 0xFFF.
        std::uint64_t bits;
        int flags;
    } rows[] = {
        {"one", one, 0x3FF0000000000000ULL, 0},
        {"tie rounds to even", x80(kOne, J | 1ULL << 10), 0x3FF0000000000000ULL, 0},
        {"tie rounds up to even", x80(kOne, J | 3ULL << 10), 0x3FF0000000000002ULL, 0},
        {"carry into the exponent", x80(kOne, ~0ULL), 0x4000000000000000ULL, 0},
        {"largest double", x80(0x3FFF + 1023, ~0ULL << 11), 0x7FEFFFFFFFFFFFFFULL, 0},
        {"rounds beyond the largest double", x80(0x3FFF + 1023, ~0ULL << 10), inf_bits, FE_OVERFLOW},
        {"beyond the range of double", x80(kNeg | (0x3FFF + 1024), J), inf_bits | 1ULL << 63, FE_OVERFLOW},
        {"infinity is exact", pinf, inf_bits, 0},
        {"smallest normal", x80(0x3FFF - 1022, J), 0x0010000000000000ULL, 0},
        {"denormal rounds up to the smallest normal", x80(0x3FFF - 1023, ~0ULL), 0x0010000000000000ULL, 0},
        {"denormal tie rounds to even", x80(0x3FFF - 1074, J | J >> 1), 2, 0},
        {"half the smallest denormal is zero", x80(0x3FFF - 1075, J), 0, 0},
        {"above half the smallest denormal", x80(kNeg | (0x3FFF - 1075), J | 1), 0x8000000000000001ULL, 0},
        {"far below the denormals", smallest_denormal, 0, 0},
        {"negative zero", nzero, 1ULL << 63, 0},
        {"quiet NaN keeps its top bits", x80(0x7FFF, kQuiet | 0xFFFULL << 11 | 0x7FF), 0x7FF8000000000FFFULL, 0},
        {"signalling NaN is quietened", x80(kNeg | 0x7FFF, J | 1ULL << 11), 0xFFF8000000000001ULL, FE_INVALID},
        {"unnormal is an invalid operand", x80(kOne, J >> 1), 0xFFF8000000000000ULL, FE_INVALID},
        {"pseudo-infinity is an invalid operand", x80(0x7FFF, 0), 0xFFF8000000000000ULL, FE_INVALID},
    };
    for (const Row &r : rows) {
        int flags = 0;
        double d = floating::soft_to_double(r.x, flags);
        // Comparing bits lets the NaN rows pass and tells -0 from +0, neither of which a
        // comparison of doubles would do.
        EXPECT_EQ(double_bits(d), r.bits) << r.why;
        EXPECT_EQ(flags, r.flags) << r.why;
    }
}

// Straight to float: one rounding, never through a double.
TEST_F(SoftExtendedTest, RoundingToFloat) {
    // A float keeps 24 bits and drops the low 40, so bit 39 alone is a tie. The smallest denormal
    // float is 2^-149, hence the exponents 0x3FFF - 149 and 0x3FFF - 150 for that value and for
    // its half, which ties to zero. In the signalling NaN row, bit 40 is the lowest payload bit
    // that survives and ends up as the final 1 of 0x7FC00001.
    struct Row {
        const char *why;
        SoftExtended x;
        std::uint32_t bits;
        int flags;
    } rows[] = {
        {"one", one, 0x3F800000U, 0},
        // Through a double this would round twice: first up to the tie, then
        // to even, which is down.
        {"just above a tie, below double's rounding", x80(kOne, J | 1ULL << 39 | 1ULL << 10), 0x3F800001U, 0},
        {"tie rounds to even", x80(kOne, J | 1ULL << 39), 0x3F800000U, 0},
        {"beyond the largest float", x80(0x3FFF + 127, ~0ULL), 0x7F800000U, FE_OVERFLOW},
        {"denormal float", x80(kNeg | (0x3FFF - 149), J), 0x80000001U, 0},
        {"half the smallest denormal is zero", x80(0x3FFF - 150, J), 0, 0},
        {"signalling NaN is quietened", x80(0x7FFF, J | 1ULL << 40), 0x7FC00001U, FE_INVALID},
        {"unnormal is an invalid operand", x80(kOne, J >> 1), 0xFFC00000U, FE_INVALID},
    };
    for (const Row &r : rows) {
        int flags = 0;
        float f = floating::soft_to_float(r.x, flags);
        std::uint32_t bits = 0;
        std::memcpy(&bits, &f, sizeof bits);
        EXPECT_EQ(bits, r.bits) << r.why;
        EXPECT_EQ(flags, r.flags) << r.why;
    }
}

// The conversion operators round as the functions do and raise, in the
// floating-point environment, the exceptions those report, where the
// program's check of the flags finds them.
TEST_F(SoftExtendedTest, ConversionOperatorsRaiseWhatTheyReport) {
    // One operand is converted to both types, with separate flags because the ranges differ: 2^200
    // is exact as a double but overflows a float. In the row rounded once, the double is exactly 1
    // + 2^-24, a tie that would become 1.0 if narrowed again; the expected 0x3F800001 is reached
    // only straight from the extended value.
    struct Row {
        const char *why;
        SoftExtended x;
        std::uint64_t double_bits;
        std::uint32_t float_bits;
        int double_flags, float_flags;
    } rows[] = {
        {"one", one, 0x3FF0000000000000ULL, 0x3F800000U, 0, 0},
        {"rounded once to float", x80(kOne, J | 1ULL << 39 | 1ULL << 10), 0x3FF0000010000000ULL, 0x3F800001U, 0, 0},
        {"beyond float's range", x80(kOne + 200, J), 0x4C70000000000000ULL, 0x7F800000U, 0, FE_OVERFLOW},
        {"beyond double's range", x80(kNeg | (kOne + 1024), J), 0xFFF0000000000000ULL, 0xFF800000U, FE_OVERFLOW,
         FE_OVERFLOW},
        {"unnormal", x80(kOne, J >> 1), 0xFFF8000000000000ULL, 0xFFC00000U, FE_INVALID, FE_INVALID},
    };
    for (const Row &r : rows) {
        const floating::SoftExtendedNumber w(r.x);
        // Cleared after w is built, so that only the conversion can account for the flags read
        // next.
        floating::fp_clear(FE_ALL_EXCEPT);
        const double d = static_cast<double>(w);
        EXPECT_EQ(floating::fp_raised(stop_flags), r.double_flags) << r.why;
        // Exceptions stay raised until cleared, so without this the double's overflow or invalid
        // would be counted for the float as well.
        floating::fp_clear(FE_ALL_EXCEPT);
        const float f = static_cast<float>(w);
        EXPECT_EQ(floating::fp_raised(stop_flags), r.float_flags) << r.why;
        std::uint32_t f_bits = 0;
        std::memcpy(&f_bits, &f, sizeof f_bits);
        EXPECT_EQ(double_bits(d), r.double_bits) << r.why;
        EXPECT_EQ(f_bits, r.float_bits) << r.why;
    }
    // The last row leaves invalid raised, and this keeps it from outliving the test.
    floating::fp_clear(FE_ALL_EXCEPT);
}

// The 53 bits of a double fit in 64, with the fraction moved up by 11 places, so no row rounds.
// The largest denormal has 52 one bits, the top one worth 2^-1023; aligned to the integer bit they
// leave twelve zeros below, hence ~0 << 12. The signalling NaN keeps its payload bit at position
// 11 and gains the quiet bit.
TEST_F(SoftExtendedTest, FromDoubleIsExact) {
    struct Row {
        std::uint64_t bits;
        SoftExtended x;
        int flags;
    } rows[] = {
        {0x3FF0000000000000ULL, one, 0},
        {0x8000000000000000ULL, nzero, 0},
        {1, x80(0x3FFF - 1074, J), 0},                       // denormal doubles are normal here
        {0x000FFFFFFFFFFFFFULL, x80(0x3FFF - 1023, ~0ULL << 12), 0},
        {0xFFF0000000000000ULL, ninf, 0},
        {0x7FF0000000000001ULL, x80(0x7FFF, kQuiet | 1ULL << 11), FE_INVALID},  // signalling
    };
    for (const Row &r : rows) {
        int flags = 0;
        SoftExtended x = floating::soft_from_double(bits_double(r.bits), flags);
        EXPECT_TRUE(same(x, flags, r.x, r.flags)) << std::hex << r.bits;
    }
}

TEST_F(SoftExtendedTest, OrderedComparison) {
    // Not reset between the calls: the first eight comparisons, equal zeros and infinities among
    // them, must leave it at 0 before the NaN sets it.
    int flags = 0;
    EXPECT_TRUE(floating::soft_less(nzero, one, flags));
    EXPECT_FALSE(floating::soft_less(nzero, pzero, flags));
    EXPECT_FALSE(floating::soft_less(pzero, nzero, flags));
    EXPECT_TRUE(floating::soft_less(ninf, floating::soft_neg(largest), flags));
    EXPECT_TRUE(floating::soft_less(floating::soft_neg(three), floating::soft_neg(two), flags));
    EXPECT_TRUE(floating::soft_less(smallest_denormal, smallest_normal, flags));
    // With exponent field 0 the integer bit is worth 2^-16382, the same as with field 1, so two
    // different encodings stand for one value and neither is less.
    EXPECT_FALSE(floating::soft_less(x80(0, J), smallest_normal, flags));  // pseudo-denormal equals it
    EXPECT_TRUE(floating::soft_less(largest, pinf, flags));
    EXPECT_EQ(flags, 0);
    EXPECT_FALSE(floating::soft_less(x80(0x7FFF, kQuiet), one, flags));
    EXPECT_EQ(flags, FE_INVALID);
}

#if LDBL_MANT_DIG == 64
// A small random generator, the same sequence on every target.
struct Random {
    std::uint64_t state;
    // The arithmetic is unsigned 64-bit and wraps, so a seed fixes the whole sequence and a
    // reported mismatch comes back on the next run.
    std::uint64_t next() {
        std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
};

// Bit patterns weighted towards the places where things happen: the
// exponent's ends, short significands (exact results and ties), and now and
// then an encoding the unit rejects.
SoftExtended random_operand(Random &rng) {
    std::uint64_t r = rng.next();
    std::uint64_t significand = rng.next();
    // The mask keeps the shift count between 0 and 63; a shift by 64 would be undefined. A count
    // of 63 leaves at most the top bit.
    if ((r & 3) == 0) significand &= ~0ULL << (r >> 8 & 63);  // few low bits
    auto e = static_cast<std::uint16_t>(r >> 16 & 0x7FFF);
    // Half of the draws, kinds 8 to 15, keep the plain exponent. The others give denormals (0),
    // zeros (7), infinities and NaNs (1), the top 64 finite exponents (2), the lowest 128 normal
    // ones (3), and exponents from 32 below to 31 above that of 1.0 (4 to 6), where two operands
    // often overlap in a sum.
    switch (r >> 32 & 15) {
    case 0: e = 0; break;
    case 7: e = 0, significand = 0; break;
    case 1: e = 0x7FFF; break;
    case 2: e = static_cast<std::uint16_t>(kMax - (r >> 40 & 63)); break;
    case 3: e = static_cast<std::uint16_t>(1 + (r >> 40 & 127)); break;
    case 4: case 5: case 6: e = static_cast<std::uint16_t>(kOne - 32 + (r >> 40 & 63)); break;
    default: break;
    }
    // One draw in 64 keeps the integer bit as it fell, which may give an unnormal or a
    // pseudo-denormal. In the rest the bit is made to agree with the exponent field: set when it
    // isn't 0, clear when it is.
    bool canonical = (r >> 48 & 63) != 0;
    if (canonical) significand = e != 0 ? significand | J : significand & ~J;
    auto sign = static_cast<std::uint16_t>(r >> 63 << 15);
    return x80(sign | e, significand);
}

// A second operand close to the first: cancellation, ties and equal values.
SoftExtended nearby_operand(Random &rng, SoftExtended a) {
    std::uint64_t r = rng.next();
    SoftExtended b = a;
    // Adds -3 to 4 in wrapping arithmetic, and 0 when the low three bits are 3, so equal
    // significands do occur.
    b.significand += (r & 7) - 3;
    if (r & 8) b.sign_exponent ^= 0x8000;
    // Moves the exponent by -1 to 2. At the ends of its range the change runs into the sign bit,
    // for example 0x7FFF + 1 = 0x8000; that is harmless, as both sides get the same operand.
    if (r & 16) b.sign_exponent = static_cast<std::uint16_t>(b.sign_exponent + ((r >> 8) & 3) - 1);
    // The addition may have cleared the integer bit: ~0 + 1 wraps to 0 and becomes J here. An
    // exponent field of 0 is left alone, so pseudo-denormals remain possible.
    if ((b.sign_exponent & 0x7FFF) != 0) b.significand |= J;
    return b;
}

// Long enough to reach the rare paths, short enough for a sanitizer build.
constexpr int random_rounds = share::random_count(500'000);

// Even rounds take a second operand near the first, odd rounds an independent one. Each pair goes
// through all four operations and the comparison, on both sides.
TEST_F(SoftExtendedTest, RandomOperationsMatchTheX87Unit) {
    Random rng{42};
    int mismatches = 0;
    // Mismatches are counted per operation but tested once a round, so a broken build stops after
    // 10 to 13 arithmetic reports and not after one for every operand. Comparison failures are not
    // counted.
    for (int i = 0; i < random_rounds && mismatches < 10; ++i) {
        SoftExtended a = random_operand(rng);
        SoftExtended b = (i & 1) ? random_operand(rng) : nearby_operand(rng, a);
        for (Op op : {Op::add, Op::sub, Op::mul, Op::div}) {
            int flags = 0, hw_flags = 0;
            SoftExtended r = soft(op, a, b, flags);
            SoftExtended hw = hardware(op, a, b, hw_flags);
            ::testing::AssertionResult ok = same(r, flags, hw, hw_flags);
            if (!ok) {
                ++mismatches;
                ADD_FAILURE() << hex(a) << " " << op_names[static_cast<int>(op)] << " " << hex(b) << ": "
                              << ok.message();
            }
        }
        int flags = 0, hw_flags = 0;
        bool less = floating::soft_less(a, b, flags);
        // hardware_less fills hw_flags while this line is evaluated, so the check of the flags has
        // to come after it.
        EXPECT_EQ(less, hardware_less(a, b, hw_flags)) << hex(a) << " < " << hex(b);
        EXPECT_EQ(flags, hw_flags) << hex(a) << " < " << hex(b);
    }
}

// Each round checks narrowing to double, narrowing to float and widening from double. The two low
// bits of i decide whether the exponent is redrawn near the double or float range, so adjusted and
// plain operands mix in all four ways. The redrawn powers run from 2^-1090 to 2^1049 and from
// 2^-160 to 2^139, past both the smallest denormal and the overflow limit of each type.
TEST_F(SoftExtendedTest, RandomConversionsMatchTheX87Unit) {
    Random rng{7};
    for (int i = 0; i < random_rounds; ++i) {
        SoftExtended x = random_operand(rng);
        // Exponents around the range of double, denormals included.
        if (i & 1) x.sign_exponent = static_cast<std::uint16_t>((x.sign_exponent & 0x8000) |
                                                               (0x3FFF - 1090 + rng.next() % 2140));
        // A redrawn exponent may meet a significand without its integer bit. Setting it keeps
        // unnormals and pseudo-infinities out of this loop; the tables above cover them.
        if ((x.sign_exponent & 0x7FFF) != 0) x.significand |= J;
        int flags = 0, hw_flags = 0;
        double d = floating::soft_to_double(x, flags);
        double hw = hardware_to_double(x, hw_flags);
        // ASSERT ends the test at the first difference, so no count of mismatches is needed here.
        ASSERT_EQ(double_bits(d), double_bits(hw)) << hex(x);
        ASSERT_EQ(flags, hw_flags) << hex(x);

        // Exponents around the range of float.
        SoftExtended y = x;
        if (i & 2) y.sign_exponent = static_cast<std::uint16_t>((y.sign_exponent & 0x8000) |
                                                               (0x3FFF - 160 + rng.next() % 300));
        if ((y.sign_exponent & 0x7FFF) != 0) y.significand |= J;
        // Reset before each further soft call, so that exceptions from the previous conversion
        // can't be taken for this one's. hw_flags needs no reset, because the hardware helpers
        // assign it.
        flags = 0;
        float f = floating::soft_to_float(y, flags);
        std::uint32_t f_bits = 0;
        std::memcpy(&f_bits, &f, sizeof f_bits);
        // The hardware conversion runs inside this check and sets the hw_flags that the next line
        // reads.
        ASSERT_EQ(f_bits, hardware_to_float_bits(y, hw_flags)) << hex(y);
        ASSERT_EQ(flags, hw_flags) << hex(y);

        // All 64 bits are drawn at random, so about one input in 2048 has the exponent of
        // infinities and NaNs, and as many have that of the denormals.
        double in = bits_double(rng.next());
        flags = 0;
        SoftExtended back = floating::soft_from_double(in, flags);
        SoftExtended hw_back = hardware_from_double(in, hw_flags);
        ASSERT_TRUE(same(back, flags, hw_back, hw_flags)) << std::hex << double_bits(in);
    }
}
#endif

}  // namespace
