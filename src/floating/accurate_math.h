// Sine, cosine and base-10 logarithm to within 2^-244, in fixed point: slow
// beside the double-double estimates, and exact enough to tell on which side
// of a midpoint between two doubles the true value lies.
#pragma once

#include <cstdint>

#include "floating/fixed_point.h"

namespace floating {

// The bound on every result's error, in units of 2^-256 (2^-244).
constexpr std::uint32_t accurate_error_units = 4096;

// sin y for 0 <= y <= 1.6.
Fixed accurate_sine(const Fixed &y);
// cos x for 0 <= x <= 2.
Fixed accurate_cosine(const Fixed &x);
// log10 x for a positive finite double.
Fixed accurate_log10(double x);

}  // namespace floating
