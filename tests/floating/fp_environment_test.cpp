// The flags and rounding mode read and written directly agree with <cfenv>
// in both directions, for the x87 unit as for the SSE one where both exist;
// where the flags are kept in software, they are raised, read and lowered
// there, and the one rounding mode is to nearest.
#include "floating/fp_environment.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cfloat>

namespace {

volatile double zero = 0.0;
volatile double one = 1.0;
volatile double huge = DBL_MAX;
volatile double tiny = DBL_MIN;
volatile double sink;
volatile long double wide_zero = 0.0L;
volatile long double wide_one = 1.0L;
volatile long double wide_huge = LDBL_MAX;
volatile long double wide_tiny = LDBL_MIN;
volatile long double wide_sink;

// Every flag alone, then all of them: each is read back as raised and
// lowered alone.  The software arithmetic raises its flags this way.
TEST(FpEnvironment, RaiseReadAndLowerEachFlag) {
    const int flags[] = {FE_INVALID, FE_DIVBYZERO, FE_OVERFLOW, FE_UNDERFLOW, FE_INEXACT};
    for (int flag : flags) {
        floating::fp_clear(FE_ALL_EXCEPT);
        floating::fp_raise(flag);
        EXPECT_EQ(floating::fp_raised(flag), flag);
        // Overflow and underflow may bring inexact with them (the C library
        // of 32-bit Arm raises them by an operation that does).
        EXPECT_EQ(floating::fp_raised(FE_ALL_EXCEPT & ~flag & ~FE_INEXACT), 0) << flag;
    }
    const int all = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW | FE_UNDERFLOW | FE_INEXACT;
    floating::fp_raise(all);
    for (int flag : flags) {
        floating::fp_clear(flag);
        EXPECT_EQ(floating::fp_raised(flag), 0) << flag;
    }
    EXPECT_EQ(floating::fp_raised(all), 0);
}

#if FLOATING_FLAGS_IN_SOFTWARE
// The compiler's software routines raise nothing; the default lowers the
// software flags and leaves the C library rounding to nearest.
TEST(FpEnvironment, SoftwareFlagsAreOursAlone) {
    floating::fp_clear(FE_ALL_EXCEPT);
    sink = one / zero;
    sink = zero / zero;
    EXPECT_EQ(floating::fp_raised(FE_ALL_EXCEPT), 0);
    EXPECT_TRUE(floating::fp_set_rounding(FE_TONEAREST));
    EXPECT_EQ(floating::fp_rounding(), std::fegetround());
    floating::fp_raise(FE_INVALID | FE_OVERFLOW);
    floating::fp_set_default();
    EXPECT_EQ(floating::fp_raised(FE_ALL_EXCEPT), 0);
    EXPECT_EQ(std::fegetround(), FE_TONEAREST);
}
#else
struct Raise {
    const char *what;
    void (*raise)();
    int flag;
};

// Each in double arithmetic (SSE on x86) and in long double (x87 there).
const Raise raises[] = {
    {"invalid", [] { sink = zero / zero; }, FE_INVALID},
    {"division by zero", [] { sink = one / zero; }, FE_DIVBYZERO},
    {"overflow", [] { sink = huge * 2; }, FE_OVERFLOW},
    {"underflow", [] { sink = tiny * tiny; }, FE_UNDERFLOW},
    {"inexact", [] { sink = one / 3; }, FE_INEXACT},
    {"long double invalid", [] { wide_sink = wide_zero / wide_zero; }, FE_INVALID},
    {"long double division by zero", [] { wide_sink = wide_one / wide_zero; }, FE_DIVBYZERO},
    {"long double overflow", [] { wide_sink = wide_huge * 2; }, FE_OVERFLOW},
    {"long double underflow", [] { wide_sink = wide_tiny * wide_tiny; }, FE_UNDERFLOW},
    {"long double inexact", [] { wide_sink = wide_one / 3; }, FE_INEXACT},
};

TEST(FpEnvironment, RaisedFlagsAreTheLibrarysAndClearLowersOnlyThoseAsked) {
    for (const Raise &r : raises) {
        std::feclearexcept(FE_ALL_EXCEPT);
        EXPECT_EQ(floating::fp_raised(FE_ALL_EXCEPT), 0) << r.what;
        r.raise();
        const int raised = std::fetestexcept(FE_ALL_EXCEPT);
        ASSERT_NE(raised & r.flag, 0) << r.what;
        EXPECT_EQ(floating::fp_raised(FE_ALL_EXCEPT), raised) << r.what;
        EXPECT_EQ(floating::fp_raised(r.flag), r.flag) << r.what;
        EXPECT_EQ(floating::fp_raised(FE_ALL_EXCEPT & ~r.flag), raised & ~r.flag) << r.what;
        floating::fp_clear(r.flag);
        EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), raised & ~r.flag) << r.what;
        floating::fp_clear(FE_ALL_EXCEPT);
        EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), 0) << r.what;
    }
}

// Thirds of both signs in double and in long double: the four modes give
// four different sets of them, in each unit.
struct Thirds {
    double plus, minus;
    long double wide_plus, wide_minus;
    bool operator==(const Thirds &) const = default;
};

// Each quotient is stored as it is made: the compiler knows nothing of the
// rounding mode and would otherwise move a division past the mode's change
// (g++ does on MIPS and RISC-V).
Thirds thirds() {
    volatile double plus = one / 3, minus = -one / 3;
    volatile long double wide_plus = wide_one / 3, wide_minus = -wide_one / 3;
    return {plus, minus, wide_plus, wide_minus};
}

TEST(FpEnvironment, RoundingModeSetAndReadBothWays) {
    const int modes[] = {FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO, FE_TONEAREST};
    for (int mode : modes) {
        ASSERT_EQ(std::fesetround(mode), 0);
        EXPECT_EQ(floating::fp_rounding(), mode);
        const Thirds want = thirds();
        std::fesetround(mode == FE_UPWARD ? FE_DOWNWARD : FE_UPWARD);
        EXPECT_FALSE(thirds() == want) << mode;

        ASSERT_TRUE(floating::fp_set_rounding(mode)) << mode;
        EXPECT_EQ(std::fegetround(), mode);
        EXPECT_TRUE(thirds() == want) << mode;
    }
    // Past every mode whether the modes are bits of a field (x86, Arm) or
    // the numbers 0 to 3 (s390x, POWER, MIPS, RISC-V).
    const int unknown = (FE_UPWARD | FE_DOWNWARD | FE_TOWARDZERO) + 1;
    EXPECT_FALSE(floating::fp_set_rounding(unknown));
    EXPECT_EQ(std::fegetround(), FE_TONEAREST);
}

TEST(FpEnvironment, DefaultRoundsToNearestWithNoFlagsAndKeepsDenormals) {
    std::fesetround(FE_UPWARD);
    sink = zero / zero;
    wide_sink = wide_one / wide_zero;
#if defined(__x86_64__) || (defined(__i386__) && defined(__SSE2__))
    // Flushing to zero and reading denormals as zero, which some runtimes
    // switch on, are switched off again.
    unsigned csr = 0;
    __asm__ __volatile__("stmxcsr %0" : "=m"(csr));
    csr |= 0x8040u;
    __asm__ __volatile__("ldmxcsr %0" : : "m"(csr));
#endif
    floating::fp_set_default();
    EXPECT_EQ(std::fegetround(), FE_TONEAREST);
    EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), 0);
    EXPECT_EQ(one / 3, 0x1.5555555555555p-2);
    volatile double denormal = tiny / 4;
    EXPECT_EQ(denormal * 4, DBL_MIN);
}
#endif

}  // namespace
