// Arcsine, cosine and base-10 logarithm in double-double arithmetic: fast
// estimates, each within estimate_relative_error of the true value, which
// settle the rounding to a double of all but about one argument in 2^26.
#pragma once

#include "floating/double_double.h"

namespace floating {

// A bound on |estimate - true value| / |estimate|, with room to spare: the
// analyses beside the functions give 2^-90 for the arcsine and 2^-96 for
// the others.
constexpr double estimate_relative_error = 0x1p-80;

// asin a for 2^-26 <= a <= 1.
DD asin_estimate(double a);
// cos a for 2^-27 <= a <= 2.
DD cos_estimate(double a);
// log10 x for positive finite x other than 1.
DD log10_estimate(double x);

}  // namespace floating
