#include "app/fpstop.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cfloat>
#include <cmath>
#include <limits>
#include <span>

#include "floating/fp_environment.h"
#include "console/output.h"
#include "floating/soft_extended.h"
#include "process_run.h"
#include "stop_messages.h"

namespace {

using testio::divide_message;
using testio::invalid_message;
using testio::overflow_message;

// Operands the compiler cannot fold.
volatile double zero = 0.0;
volatile double one = 1.0;
volatile double huge = DBL_MAX;
volatile double tiny = DBL_MIN;
volatile double denormal = DBL_TRUE_MIN * 3;
volatile double infinity = std::numeric_limits<double>::infinity();
volatile double sink;
volatile long double wide_sink;

struct Case {
    const char *name;
    void (*raise)();
    const char *err;
    int status;
};

// Each operation runs between fpstop_init() and fpstop_check(), in the
// software extended arithmetic, which the centring iteration computes in
// where long double is another format, on every target ...
const Case software_cases[] = {
    {"software zero by zero", [] { sink = static_cast<double>(floating::SoftExtendedNumber(zero) / zero); }, invalid_message, 129},
    {"software infinity minus infinity",
     [] { sink = static_cast<double>(floating::SoftExtendedNumber(infinity) - infinity); }, invalid_message, 129},
    {"software one by zero", [] { sink = static_cast<double>(-floating::SoftExtendedNumber(one) / zero); }, divide_message, 131},
    {"software rounding to double", [] { sink = static_cast<double>(floating::SoftExtendedNumber(huge) * 2); },
     overflow_message, 132},
    {"software rounding to a denormal", [] { sink = static_cast<double>(floating::SoftExtendedNumber(tiny) * 1e-10); }, "", 0},
    {"software inexact", [] { sink = static_cast<double>(floating::SoftExtendedNumber(one) / 3); }, "", 0},
    {"software exact arithmetic on infinities",
     [] { sink = static_cast<double>(floating::SoftExtendedNumber(infinity) * 2 + infinity); }, "", 0},
};

#if FLOATING_FLAGS_IN_SOFTWARE
// ... and alone where the hardware raises no flags.
const Case hardware_cases[] = {
    {"double one by zero, which raises nothing", [] { sink = one / zero; }, "", 0},
};
#else
// ... and in the hardware: SSE double arithmetic or x87 long double
// arithmetic on x86.
const Case hardware_cases[] = {
    {"zero by zero", [] { sink = zero / zero; }, invalid_message, 129},
    {"infinity minus infinity", [] { sink = infinity - infinity; }, invalid_message, 129},
    {"x87 zero times infinity",
     [] { wide_sink = static_cast<long double>(zero) * std::numeric_limits<long double>::infinity(); },
     invalid_message, 129},
    {"one by zero", [] { sink = one / zero; }, divide_message, 131},
    {"x87 minus one by zero", [] { wide_sink = -static_cast<long double>(one) / zero; },
     divide_message, 131},
    {"double product beyond the range", [] { sink = huge * 2; }, overflow_message, 132},
    // The product fits the extended range; only its rounding to double overflows.
    {"x87 rounding to double", [] { sink = static_cast<double>(static_cast<long double>(huge) * 2); },
     overflow_message, 132},
    // These never stop.
    {"underflow to a denormal", [] { sink = tiny * 1e-10; }, "", 0},
    {"underflow to zero", [] { sink = tiny * tiny; }, "", 0},
    {"x87 rounding to a denormal",
     [] { sink = static_cast<double>(static_cast<long double>(tiny) * 1e-10L); }, "", 0},
    {"inexact", [] { sink = one / 3; }, "", 0},
    {"denormal operand", [] { sink = denormal * 2 + denormal; }, "", 0},
    {"exact arithmetic on infinities", [] { sink = infinity * 2 + infinity / 3; }, "", 0},
};
#endif

// A division by zero in the arithmetic the program's stops come from.
void divide_by_zero() {
    if constexpr (floating::fp_flags_in_software)
        sink = static_cast<double>(floating::SoftExtendedNumber(one) / zero);
    else
        sink = one / zero;
}

TEST(FpStop, EachExceptionStopsWithItsMessageAndStatus) {
    for (const auto &table : {std::span<const Case>(software_cases), std::span<const Case>(hardware_cases)}) {
        for (const Case &c : table) {
            testio::Outcome o = testio::run_forked([&] {
                app::fpstop_init();
                c.raise();
                app::fpstop_check();
            });
            EXPECT_EQ(o.err, c.err) << c.name;
            EXPECT_EQ(o.status, c.status) << c.name;
            EXPECT_EQ(o.out, "") << c.name;
        }
    }
}

TEST(FpStop, InvalidComesBeforeDivisionAndDivisionBeforeOverflow) {
    struct Raised { int flags; const char *err; int status; } rows[] = {
        {FE_OVERFLOW | FE_INVALID, invalid_message, 129},
        {FE_OVERFLOW | FE_DIVBYZERO, divide_message, 131},
        {FE_OVERFLOW | FE_DIVBYZERO | FE_INVALID | FE_UNDERFLOW | FE_INEXACT, invalid_message, 129},
        {FE_UNDERFLOW | FE_INEXACT, "", 0},
    };
    for (const Raised &r : rows) {
        testio::Outcome o = testio::run_forked([&] {
            app::fpstop_init();
            floating::fp_raise(r.flags);
            app::fpstop_check();
        });
        EXPECT_EQ(o.err, r.err) << r.flags;
        EXPECT_EQ(o.status, r.status) << r.flags;
    }
}

TEST(FpStop, ClearForgetsWhatWasRaisedBefore) {
    testio::Outcome o = testio::run_forked([] {
        app::fpstop_init();
        divide_by_zero();
        app::fpstop_clear();
        sink = one / 3;
        app::fpstop_check();
    });
    EXPECT_EQ(o, (testio::Outcome{"", "", 0}));
}

TEST(FpStop, InitForgetsFlagsRaisedBeforeIt) {
    testio::Outcome o = testio::run_forked([] {
        divide_by_zero();
        app::fpstop_init();
        app::fpstop_check();
    });
    EXPECT_EQ(o, (testio::Outcome{"", "", 0}));
}

// Buffered output is flushed before the message, so the screen shows the
// text in the order it was produced; nothing after the faulting step runs.
TEST(FpStop, StopFlushesOutputFirstAndEndsTheProgram) {
    testio::Outcome o = testio::run_forked([] {
        app::fpstop_init();
        console::write_out("before", 6);
        divide_by_zero();
        app::fpstop_check();
        console::write_out("after", 5);
        console::flush_output();
    });
    EXPECT_EQ(o, (testio::Outcome{"before", divide_message, 131}));
}

#if defined(__x86_64__) || defined(__i386__)
// A process may start with the x87 rounding to 53 bits (some systems do);
// the setup restores the 64-bit significand and rounding to nearest.
TEST(FpStop, InitSelectsExtendedPrecisionAndRoundingToNearest) {
    testio::Outcome o = testio::run_forked([] {
        unsigned short double_precision = 0x027f;
        __asm__ __volatile__("fldcw %0" : : "m"(double_precision));
        std::fesetround(FE_UPWARD);
        app::fpstop_init();
        volatile long double small = 0x1p-60L;
        volatile long double sum = 1.0L + small;
        volatile double third = one / 3;
        bool extended = sum - 1.0L == small;
        bool nearest = third == 0x1.5555555555555p-2;
        std::exit(extended && nearest ? 0 : 1);
    });
    EXPECT_EQ(o.status, 0);
}
#endif

}  // namespace
