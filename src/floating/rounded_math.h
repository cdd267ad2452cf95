// Arcsine, cosine and base-10 logarithm of doubles, rounded correctly to
// nearest, so that every target gives the same double.  C libraries do
// not: theirs differ from one another, and even between x86-64 processors
// with and without fused multiply-add, in about one argument in two
// thousand.  A double-double estimate with a proven error bound settles
// nearly every argument; the few whose true value may lie on either side of
// a midpoint between two doubles within that bound are decided in 256-bit
// fixed point.
//
// Domains: rounded_asin on [-1, 1], rounded_cos on [-2, 2], which hold every
// argument of the centring iteration, and rounded_log10 on the positive
// finite doubles; outside them, and for NaNs, they give the C library's
// result.
#pragma once

namespace floating {

double rounded_asin(double x);
double rounded_cos(double x);
double rounded_log10(double x);

}  // namespace floating
