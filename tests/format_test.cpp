// The formatted print: conversions, flags, width and precision, the number
// text rule as the conversions show it, cut texts and refused formats.
#include "console/format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "stdio_capture.h"

namespace {

constexpr std::size_t kBig = 4096;

std::string fmt_double(const char *f, double v, int *len = nullptr) {
    char buf[kBig];
    int n = con::format(buf, sizeof buf, f, v);
    if (len) *len = n;
    return n < 0 ? "<-1>" : std::string(buf);
}

struct DoubleCase {
    const char *fmt;
    double value;
    const char *expected;
};

void check_doubles(const std::vector<DoubleCase> &cases) {
    for (const auto &c : cases) {
        int n = 0;
        std::string got = fmt_double(c.fmt, c.value, &n);
        EXPECT_EQ(got, c.expected) << c.fmt << " of " << c.value;
        EXPECT_EQ(n, static_cast<int>(std::strlen(c.expected))) << c.fmt << " of " << c.value;
    }
}

// The second rounding is half away from zero on the 16-digit string, where
// the C library rounds the exact binary value (ties to even).
TEST(Format, PrecisionRoundsHalfAwayFromSixteenDigits) {
    check_doubles({
        {"%.8lf", 0.001953125, "0.00195313"},  // exact tie 2^-9: away from zero
        {"%.8lf", -0.001953125, "-0.00195313"},
        {"%.2lf", 0.125, "0.13"},    // exact binary tie
        {"%.2lf", 0.375, "0.38"},
        {"%.1lf", 0.25, "0.3"},
        {"%.0lf", 0.5, "1"},
        {"%.0lf", 1.5, "2"},
        {"%.0lf", 2.5, "3"},          // C gives 2 (ties to even)
        {"%.0lf", -2.5, "-3"},
        {"%.2lf", 1.005, "1.01"},     // 1.00499999999999989... has 16 digits 1.005000000000000
        {"%.3lf", 2.0005, "2.001"},
        {"%.1lf", 0.35, "0.4"},       // 0.34999999999999997... -> 0.3500000000000000
        {"%.2lf", 1.115, "1.12"},
        {"%.1le", 1.25, "1.3e+00"},
        {"%.2le", 1.005, "1.01e+00"},
        {"%.2lg", 0.125, "0.13"},
        {"%.3lg", 1.0005e10, "1e+10"},
    });
}

}  // namespace
