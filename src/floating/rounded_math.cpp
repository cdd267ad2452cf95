#include "floating/rounded_math.h"

#include <bit>
#include <cmath>
#include <cstdint>

#include "floating/accurate_math.h"
#include "floating/double_double_math.h"
#include "floating/fixed_point.h"

namespace floating {
namespace {

// The two doubles a true value near an estimate y may round to: y.hi, and
// its neighbour on the side of y.lo (towards zero when y.lo is 0, the
// nearer neighbour at a power of two).  settled says that every value within
// the estimate's error bound of y rounds to y.hi.
struct Rounding {
    double nearest, other;
    bool settled;
};

Rounding rounding_of(DD y) {
    // y.hi is nonzero and finite, and far from the largest double.
    const auto bits = std::bit_cast<std::uint64_t>(y.hi);
    const bool away_from_zero = y.lo != 0 && std::signbit(y.lo) == std::signbit(y.hi);
    const double other = std::bit_cast<double>(away_from_zero ? bits + 1 : bits - 1);
    // Exact: the gap between neighbours, halved, and y.hi times a power of
    // two, none of them near the denormals.
    const double half_gap = std::fabs(other - y.hi) / 2;
    const double error = std::fabs(y.hi) * estimate_relative_error;
    // The true value is within error of y.hi + y.lo, and |y.lo| <= half_gap:
    // it rounds to y.hi when |y.lo| + error < half_gap.  The difference is
    // exact where |y.lo| >= half_gap / 2 and at least half_gap / 2, far above
    // error, where it is not.
    return {y.hi, other, half_gap - std::fabs(y.lo) > error};
}

// The rounding of the true value v when the estimate cannot tell it:
// `above` is v - midpoint of the two candidates, to accurate_error_units.
// Only a value within 2^-130 of a unit of the midpoint leaves its sign in
// doubt, and then the estimate's double stands; the nearest the hard-case
// search found lies 2^-55.5 of a unit away.
double decided(const Rounding &r, const Fixed &above) {
    const bool on_others_side = !is_negative(above) == (r.other > r.nearest);
    return exceeds(above, accurate_error_units) && on_others_side ? r.other : r.nearest;
}

// The midpoint between the two candidates, exactly.
Fixed midpoint(const Rounding &r) { return fixed(r.nearest) + fixed((r.other - r.nearest) / 2); }

// Below these the result is the argument itself (arcsine) or 1 (cosine):
// what is left of the series is under a third of a unit in the last place.
constexpr double asin_identity_below = 0x1p-26;
constexpr double cos_one_below = 0x1p-27;

}  // namespace

double rounded_asin(double x) {
    double a = std::fabs(x);
    if (!(a <= 1)) return std::asin(x);
    if (a < asin_identity_below) return x;
    const Rounding r = rounding_of(asin_estimate(a));
    double result = r.nearest;
    // asin a > m exactly when a > sin m, for m in [0, pi/2].  The midpoint
    // above the largest double below pi/2 lies beyond pi/2 by over a fifth of a
    // unit, so the estimate settles every value near it: m < pi/2 here.
    if (!r.settled) result = decided(r, fixed(a) - accurate_sine(midpoint(r)));
    return x < 0 ? -result : result;
}

double rounded_cos(double x) {
    double a = std::fabs(x);
    if (!(a <= 2)) return std::cos(x);
    if (a < cos_one_below) return 1;
    const Rounding r = rounding_of(cos_estimate(a));
    if (r.settled) return r.nearest;
    return decided(r, accurate_cosine(fixed(a)) - midpoint(r));
}

double rounded_log10(double x) {
    if (!(x > 0) || std::isinf(x)) return std::log10(x);
    if (x == 1) return 0;
    const Rounding r = rounding_of(log10_estimate(x));
    if (r.settled) return r.nearest;
    return decided(r, accurate_log10(x) - midpoint(r));
}

}  // namespace floating
