// Double-double arithmetic: a value as the unevaluated sum hi + lo of two
// doubles, about 106 significant bits, from IEEE double operations alone.
// Every operation must round to double once: no extended registers (x87)
// and no fused multiply-add (the build turns contraction off).
#pragma once

#include <cfloat>

namespace floating {

static_assert(FLT_EVAL_METHOD == 0, "double operations must round to double");

// hi + lo with hi the double nearest the sum, so |lo| is at most half the
// gap from hi to its neighbour on lo's side.
struct DD {
    double hi, lo;
};

// Exact a + b as a double-double (Knuth's two-sum).
inline DD two_sum(double a, double b) {
    double s = a + b;
    double b_part = s - a;
    double error = (a - (s - b_part)) + (b - b_part);
    return {s, error};
}

// Exact a + b where |a| >= |b| or a is 0 (Dekker's fast two-sum).
inline DD fast_two_sum(double a, double b) {
    double s = a + b;
    return {s, b - (s - a)};
}

// a split into two halves of 26 bits each, whose products are exact.
inline DD split(double a) {
    constexpr double splitter = 134217729.0;  // 2^27 + 1
    double c = splitter * a;
    double hi = c - (c - a);
    return {hi, a - hi};
}

// Exact a x b as a double-double (Dekker's product).
inline DD two_product(double a, double b) {
    double p = a * b;
    DD x = split(a), y = split(b);
    double error = ((x.hi * y.hi - p) + x.hi * y.lo + x.lo * y.hi) + x.lo * y.lo;
    return {p, error};
}

// The sum to within 3 u^2 of itself, u = 2^-53, below 2^-104 (the proof is
// Joldes, Muller and Popescu's, 2017, for this sequence of operations).
inline DD add(DD a, DD b) {
    DD s = two_sum(a.hi, b.hi);
    DD t = two_sum(a.lo, b.lo);
    s = fast_two_sum(s.hi, s.lo + t.hi);
    return fast_two_sum(s.hi, s.lo + t.lo);
}

inline DD negated(DD a) { return {-a.hi, -a.lo}; }

// The product to within 7 u^2 of itself, below 2^-103 (a.lo b.lo, under
// u^2 of it, left out).
inline DD multiply(DD a, DD b) {
    DD p = two_product(a.hi, b.hi);
    return fast_two_sum(p.hi, p.lo + (a.hi * b.lo + a.lo * b.hi));
}

// The quotient to within 3 u^2 of itself, below 2^-104.
inline DD divide(DD a, double d) {
    double q = a.hi / d;
    DD p = two_product(q, d);
    double rest = ((a.hi - p.hi) - p.lo) + a.lo;
    return fast_two_sum(q, rest / d);
}

// The quotient to within 11 u^2 of itself, below 2^-102: q = a.hi / b.hi
// is within 2u of a / b, the rest a - q b is formed to 7 u^2 of a, and
// its quotient by b.hi alone is within 2u of rest / b, below 4 u^2 of q.
inline DD divide(DD a, DD b) {
    double q = a.hi / b.hi;
    DD rest = add(a, negated(multiply({q, 0}, b)));
    return fast_two_sum(q, rest.hi / b.hi);
}

}  // namespace floating
