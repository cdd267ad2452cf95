#include "floating/double_double_math.h"

#include <cmath>

namespace floating {
namespace {

// pi / 2 in three parts; the third matters only for the cosine near pi / 2,
// whose argument there cancels the first two.
constexpr double pio2_hi = 0x1.921fb54442d18p+0;
constexpr double pio2_mid = 0x1.1a62633145c07p-54;
constexpr double pio2_lo = -0x1.f1976b7ed8fbcp-110;

// Terms of the Taylor series kept at most: for |r| <= 0.8 the first left out
// is below 2^-106 of the sum.
constexpr int series_terms = 15;

// A term below this changes neither series' double-double sum by 2^-106 of
// itself: the cosine's sum is at least cos 0.8 = 0.69, the sine's over r at
// least sin 0.8 / 0.8 = 0.89.
constexpr double negligible_term = 0x1p-107;

// How many terms of the series of sin r (offset 1) or cos r (offset 0) the
// sum needs for z = r^2: the fewest whose first left out,
// z^(n+1) / (2n + 2 + offset)!, is negligible.  Small arguments, as the
// later iterations bring, need only a few of the 15.
int terms_kept(double z, int offset) {
    double term = 1;
    for (int n = 0; n < series_terms; ++n) {  // GCOVR_EXCL_BR_LINE: for |r| <= 0.8 the return comes first
        term *= z / ((2.0 * n + 1 + offset) * (2.0 * n + 2 + offset));
        if (term < negligible_term) return n;
    }
    return series_terms;  // GCOVR_EXCL_LINE: for |r| <= 0.8 a term falls below negligible_term within them
}

// sin r and cos r for |r| <= 0.8, from their Taylor series in nested form:
// sin r = r (1 - r^2/(2 3) (1 - r^2/(4 5) (1 - ...))), and cos r alike
// with the divisors (1 2), (3 4), ...
DD sine(DD r) {
    DD z = multiply(r, r);
    DD p{1, 0};
    for (int k = terms_kept(z.hi, 1); k >= 1; --k)
        p = add({1, 0}, negated(divide(multiply(z, p), (2.0 * k) * (2.0 * k + 1))));
    return multiply(r, p);
}

DD cosine(DD r) {
    DD z = multiply(r, r);
    DD p{1, 0};
    for (int k = terms_kept(z.hi, 0); k >= 1; --k)
        p = add({1, 0}, negated(divide(multiply(z, p), (2.0 * k - 1) * (2.0 * k))));
    return p;
}

// Terms of the arcsine's series kept at most: for s <= 0.5 the first left
// out is below negligible_estimate_term, which is 2^-56 of the sum (at
// least 1) and so below the estimate's own rounding errors.
constexpr int estimate_terms = 30;
constexpr double negligible_estimate_term = 0x1p-56;

// The ratio of the k-th to the (k-1)-th coefficient of the arcsine's series.
double arcsine_ratio(int k) {
    double odd = 2.0 * k - 1;
    return odd * odd / ((2.0 * k) * (2.0 * k + 1));
}

// asin s for 0 <= s <= 0.5 to a few units in the last place, from its Taylor
// series s (1 + z/6 (1 + 9z/20 (1 + ...))) in plain doubles, z = s^2, with
// the terms the argument needs.  (The C library's arcsine would do as
// well, but its first call costs a program as short as ours more than all
// of this.)
double arcsine_estimate(double s) {
    double z = s * s;
    int n = 0;
    for (double term = 1; n < estimate_terms; ++n) {  // GCOVR_EXCL_BR_LINE: for s <= 0.5 the break comes by n = 23
        term *= z * arcsine_ratio(n + 1);
        if (term < negligible_estimate_term) break;
    }
    double p = 1;
    for (int k = n; k >= 1; --k) p = 1 + z * arcsine_ratio(k) * p;
    return s * p;
}

// asin s for 0 <= s <= 0.5, as a double-double: one Newton step on
// sin y = s from an estimate y, whose error it squares away.  The estimate
// sums at most 30 positive terms with 4 roundings each, so it is within
// 120 u < 2^-46 of y (u = 2^-53; a few units in practice).  The step
// divides s - sin y = cos y sin d - sin y (1 - cos d), d = asin s - y, by
// sqrt(1 - s^2) = cos(y + d) formed to 4 u: what is left of d is below
// d (tan(y) d + 4 u) < 2^-46 (2^-46 + 2^-51) y, and the sine's error, the
// residual's rounding and the division's add under 2^-98 y: the result is
// within 2^-91 of itself.
DD arcsine(DD s) {
    double y = arcsine_estimate(s.hi);
    DD sin_y = sine({y, 0});
    // s and sin y agree to about 50 bits, so their difference is exact.
    double residual = ((s.hi - sin_y.hi) - sin_y.lo) + s.lo;
    // The correction is a few units of y, so cos y is needed to about 50
    // bits only, for an error below 2^-100 of y: sqrt(1 - s^2) in doubles
    // gives them, as sin y and s agree that far.
    double cos_y = std::sqrt((1 - s.hi) * (1 + s.hi));
    return fast_two_sum(y, residual / cos_y);
}

// sqrt z for z > 0: the correctly rounded root and its correction from the
// exact remainder z - root^2.
DD square_root(double z) {
    double root = std::sqrt(z);
    DD square = two_product(root, root);
    return {root, ((z - square.hi) - square.lo) / (2 * root)};
}

// log m for 1/sqrt 2 <= m < sqrt 2, from log m = 2 atanh t with
// t = (m - 1) / (m + 1), |t| < 0.172: t (1 + t^2/3 + t^4/5 + ...), whose
// terms from t^42 on are below 2^-106 of the sum.
DD logarithm(double m) {
    constexpr int atanh_terms = 22;
    DD t = divide({m - 1, 0}, two_sum(m, 1));  // m - 1 is exact here
    DD z = multiply(t, t);
    DD p = divide({1, 0}, 2.0 * atanh_terms - 1);
    for (int n = atanh_terms - 2; n >= 0; --n) p = add(divide({1, 0}, 2.0 * n + 1), multiply(z, p));
    DD log = multiply(t, p);
    return {2 * log.hi, 2 * log.lo};
}

constexpr DD log10_of_2{0x1.34413509f79ffp-2, -0x1.9dc1da994fd21p-59};
constexpr DD one_over_ln10{0x1.bcb7b1526e50ep-2, 0x1.95355baaafad3p-57};

}  // namespace

DD asin_estimate(double a) {
    if (a <= 0.5) return arcsine({a, 0});
    // asin a = pi/2 - 2 asin sqrt((1 - a) / 2), whose arcsine argument is
    // at most 0.5 and whose result is at most pi/6 where the whole is at
    // least pi/6: the arcsine's error at most doubles.  1 - a is exact
    // here, and so is the halving.
    double z = (1 - a) / 2;
    DD t = z > 0 ? arcsine(square_root(z)) : DD{0, 0};
    return add({pio2_hi, pio2_mid}, {-2 * t.hi, -2 * t.lo});
}

DD log10_estimate(double x) {
    // x = m 2^k with m within a factor sqrt 2 of 1, so that log m is small
    // and log10 x = k log10 2 + log m / ln 10 has no cancellation but at 1:
    // where the two parts differ in sign (1 < x < 2 or 1/2 < x < 1) the
    // first is at most twice the whole, so their errors at most double.
    int k = 0;
    double m = std::frexp(x, &k);  // exact, denormals too; m in [1/2, 1)
    if (m < 0x1.6a09e667f3bcdp-1) {  // 1 / sqrt 2
        m *= 2;
        --k;
    }
    DD k_part = multiply(log10_of_2, {static_cast<double>(k), 0});
    return add(k_part, multiply(logarithm(m), one_over_ln10));
}

DD cos_estimate(double a) {
    if (a <= 0.79) return cosine({a, 0});
    // cos a = sin(pi/2 - a); pi/2 - a is exact in its first part, as a is
    // within a factor 2 of pi/2, and the three parts of pi/2 leave under
    // 2^-160 out, below 2^-106 of pi/2 - a, which is at least 2^-54 here.
    DD r = two_sum(pio2_hi - a, pio2_mid);
    r = fast_two_sum(r.hi, r.lo + pio2_lo);
    return sine(r);
}

}  // namespace floating
