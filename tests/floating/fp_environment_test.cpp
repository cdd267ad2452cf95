// The flags and rounding mode read and written directly agree with <cfenv>
// in both directions, for the x87 unit as for the SSE one where both exist.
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

Thirds thirds() { return {one / 3, -one / 3, wide_one / 3, -wide_one / 3}; }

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
    const int unknown = FE_UPWARD | FE_DOWNWARD | FE_TOWARDZERO | 1;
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

}  // namespace
