#include "app/centring.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "app/fpstop.h"
#include "console/output.h"
#include "process_run.h"
#include "random_share.h"
#include "stdio_capture.h"
#include "stop_messages.h"

namespace {

constexpr double inf = std::numeric_limits<double>::infinity();

// Exact doubles, so that a change of intermediate precision or of the degree
// round trip shows.
TEST(CentringStep, ExactResults) {
    struct Row {
        const char *why;
        double del1, radius, del2, error;
    } rows[] = {
        {"default first step", 0.1, 1, 0x1.4880d9b23ad8p-8, 0x1.9a1d3fb4202a8p-4},
        // Without the round trip through degrees the cosine argument would
        // be one unit higher here, and del2 two units higher.
        {"degree round trip", 0.79, 1, 0x1.8c2db84e85c5cp-2, 0x1.c261a5ef779d2p-1},
        // The clamp gives asin(1); 1 - cos(90 degrees) carried in long double
        // rounds to the double just below 1.
        {"offset beyond the radius", 1.5, 1, 0x1.fffffffffffffp-1, 0x1.cd82b446159f3p+0},
        // Here the long double product rounds back to the radius itself, so
        // the offset stays put; in double it would come out one unit lower
        // and shrink from step to step.
        {"extended product rounds to the radius", 3, 1.1, 1.1, 0x1.98ffe3286153cp+1},
        {"offset equal to the radius", 1.1, 1.1, 1.1, 0x1.8e3e170bf282ep+0},
        // The cosine 0x1.88f5938f7a663p-3 is the nearest double; glibc's
        // cos gives the next one up, and this step then del2 and error one
        // unit lower, which prints error as 40936.84656922.
        {"correctly rounded cosine", 0x1.edc808330b33bp+14, 0x1.f7213b1e0598cp+14, 0x1.96978a3351edp+14,
         0x1.3fd1b171857e5p+15},
        // Negative radius: the clamp takes -1 and del2 is negative.
        {"negative radius", 0.1, -1, -0x1.4880d9b23ad8p-8, 0x1.9a1d3fb4202a8p-4},
        {"zero offset", 0, 1, 0, 0},
        // The sum of squares underflows to zero without a stop.
        {"tiny values", 1e-300, 0x1.56e1fc2f8f359p-998, 0x1.56e1fc2f8f359p-998, 0},
        // An infinite offset clamps like any offset beyond the radius.
        {"infinite offset", inf, 1, 0x1.fffffffffffffp-1, inf},
        {"minus infinite offset", -inf, 1, 0x1.fffffffffffffp-1, inf},
    };
    for (const Row &r : rows) {
        Iteration it = centring_step(r.del1, r.radius);
        EXPECT_EQ(it.del1, r.del1) << r.why;
        EXPECT_EQ(it.del2, r.del2) << r.why << ": " << std::hexfloat << it.del2;
        EXPECT_EQ(it.error, r.error) << r.why << ": " << std::hexfloat << it.error;
    }
}

// Iteration 4 of the default run: the cosine rounds to exactly 1, so del2
// is exactly 0, and for a negative radius a negative zero.
TEST(CentringStep, OffsetsShrinkToSignedZero) {
    for (double radius : {1.0, -1.0}) {
        double del1 = 0.1;
        Iteration it{};
        for (int i = 0; i < 4; ++i) {
            it = centring_step(del1, radius);
            del1 = it.del2;
        }
        EXPECT_EQ(it.del2, 0.0);
        EXPECT_EQ(std::signbit(it.del2), radius < 0);
    }
}

TEST(CentringRadius, HalvesWithoutStopping) {
    struct Row { double diameter, radius; } rows[] = {
        {2, 1}, {-2, -1}, {inf, inf}, {DBL_TRUE_MIN, 0}, {DBL_MAX, DBL_MAX / 2},
    };
    for (const Row &r : rows) EXPECT_EQ(centring_radius(r.diameter), r.radius) << r.diameter;
    EXPECT_TRUE(std::signbit(centring_radius(-0.0)));
}

using testio::divide_message;
using testio::invalid_message;
using testio::overflow_message;

// Each stop ends the run at its step: the report line of that iteration is
// never printed.
TEST(RunCentring, StopsBeforeTheLineOfTheFaultingStep) {
    struct Row {
        const char *why;
        double del1, radius;
        const char *err;
        int status;
    } rows[] = {
        {"offset over a zero radius", 0.1, 0, divide_message, 131},
        {"offset over a negative zero radius", 0.1, -0.0, divide_message, 131},
        // inf / 0 raises no flag of its own.
        {"infinite offset over a zero radius", inf, 0, divide_message, 131},
        {"negative infinite offset over a negative zero radius", -inf, -0.0, divide_message, 131},
        {"zero over zero", 0, 0, invalid_message, 129},
        {"infinite radius: zero times infinity", 0.1, inf, invalid_message, 129},
        {"infinity over infinity", inf, inf, invalid_message, 129},
        {"sum of squares beyond the double range", 2e154, 1e154, overflow_message, 132},
    };
    for (const Row &r : rows) {
        testio::Outcome o = testio::run_forked([&] {
            app::fpstop_init();
            run_centring(r.del1, r.radius);
        });
        EXPECT_EQ(o, (testio::Outcome{"", r.err, r.status})) << r.why;
        // The software arithmetic stops at the same step.
        testio::Outcome soft = testio::run_forked([&] {
            app::fpstop_init();
            print_iteration(1, centring_step_in_software(r.del1, r.radius));
        });
        EXPECT_EQ(soft, (testio::Outcome{"", r.err, r.status})) << "in software: " << r.why;
    }
}

#if LDBL_MANT_DIG == 64
// Where long double is the extended format in hardware, the software
// arithmetic must give the same bits at every step: offsets around the
// radius (the clamp), far below it (the cosine near 1) and radii of any
// size short of the overflow stop.
TEST(CentringStep, SoftwareArithmeticGivesTheHardwareBits) {
    app::fpstop_init();
    std::uint64_t state = 1;
    auto next = [&state] {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return state >> 11;
    };
    int mismatches = 0;
    for (int i = 0; i < share::random_count(100'000) && mismatches < 10; ++i) {
        double radius = std::ldexp(1.0 + static_cast<double>(next()) * 0x1p-53, static_cast<int>(next() % 600) - 300);
        double scale = std::ldexp(1.0, -static_cast<int>(next() % 60));
        double del1 = radius * (static_cast<double>(next()) * 0x1p-52 - 0.5) * ((i & 1) != 0 ? 2.5 : scale);
        if ((next() & 1) != 0) radius = -radius;
        Iteration hw = centring_step(del1, radius);
        Iteration soft = centring_step_in_software(del1, radius);
        if (hw.del2 != soft.del2 || hw.error != soft.error ||
            std::signbit(hw.del2) != std::signbit(soft.del2)) {
            ++mismatches;
            ADD_FAILURE() << std::hexfloat << del1 << " over " << radius << ": del2 " << hw.del2 << " / "
                          << soft.del2 << ", error " << hw.error << " / " << soft.error;
        }
    }
}
#endif

TEST(RunCentring, PrintsSixLinesCarryingDel2Forward) {
    std::string out = testio::capture_stdout([] {
        app::fpstop_init();
        run_centring(0.1, 1);
        console::flush_output();
    });
    EXPECT_EQ(out,
              "iteration: del1,del2,error= 1: 0.10000000, 0.00501256, 0.10012555\n"
              "iteration: del1,del2,error= 2: 0.00501256, 0.00001256, 0.00501258\n"
              "iteration: del1,del2,error= 3: 0.00001256, 0.00000000, 0.00001256\n"
              "iteration: del1,del2,error= 4: 0.00000000, 0.00000000, 0.00000000\n"
              "iteration: del1,del2,error= 5: 0.00000000, 0.00000000, 0.00000000\n"
              "iteration: del1,del2,error= 6: 0.00000000, 0.00000000, 0.00000000\n");
}

// An infinite offset shows as "inf" in the first line; the clamp has already
// brought del2 back to the radius, so the run goes on with finite values.
TEST(RunCentring, InfiniteOffsetPrintsOnceThenRecovers) {
    testio::Outcome o = testio::run_forked([] {
        app::fpstop_init();
        run_centring(inf, 1);
    });
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.err, "");
    EXPECT_EQ(o.out.substr(0, o.out.find('\n', o.out.find('\n') + 1) + 1),
              "iteration: del1,del2,error= 1: inf, 1.00000000, inf\n"
              "iteration: del1,del2,error= 2: 1.00000000, 0.99999999, 1.41421355\n");
}

}  // namespace
