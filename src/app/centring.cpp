#include "app/centring.h"

#include <cfenv>
#include <cmath>

#include "engines/format.h"
#include "app/fpstop.h"
#include "floating/rounded_math.h"
#include "floating/extended.h"
#include "floating/fp_environment.h"
#include "floating/soft_extended.h"

namespace {

using floating::Extended;

// Both factors come from the 13-decimal value 3.1415926535898, not from pi:
// the report values are those this pair gives.
constexpr double DEG_PER_RAD = 57.295779513082195;  // 180 / 3.1415926535898
constexpr double RAD_PER_DEG = 0.017453292519943334;  // 3.1415926535898 / 180

// Makes x live in memory at this point: it is computed before and read
// after, and no call or memory access moves across.  The compiler knows
// nothing of the exception flags, so this is what keeps an operation between
// the flag calls around it.
template <class T>
void pin(T &x) {
    __asm__ __volatile__("" : "+m"(x) : : "memory");
}

// op(in...) with the flags cleared before and checked after: a stop comes at
// this step and at no other.
template <class Op, class... In>
double guarded(Op op, In... in) {
    app::fpstop_clear();
    (pin(in), ...);
    double result = op(in...);
    pin(result);
    app::fpstop_check();
    return result;
}

// asin, cos and sqrt always get arguments within their domain here; whatever
// flags they raise, the next guarded step clears.
double after_library_call(double value) {
    pin(value);
    return value;
}

// An infinity divided by zero is an exact infinity and raises no flag, yet
// any offset but 0 over a zero radius is a division by zero.
void raise_infinity_over_zero(double dividend, double divisor) {
    if (divisor == 0 && std::isinf(dividend)) floating::fp_raise(FE_DIVBYZERO);
}

// The ratio del1 / radius, clamped to [-1, 1] for the arcsine.
template <class Ext>
double asin_argument(double del1, double radius) {
    return guarded(
        [](double d, double r) {
            raise_infinity_over_zero(d, r);
            Ext ratio = Ext{d} / r;
            Ext magnitude = ratio < 0 ? -ratio : ratio;
            if (magnitude < 1) return static_cast<double>(ratio);
            return ratio > 0 ? 1.0 : -1.0;
        },
        del1, radius);
}

template <class Ext>
Iteration step(double del1, double radius) {
    double arcsine = after_library_call(floating::rounded_asin(asin_argument<Ext>(del1, radius)));
    double angle = guarded([](double a) { return static_cast<double>(Ext{a} * DEG_PER_RAD); },
                           arcsine);
    double cosine_argument =
        guarded([](double a) { return static_cast<double>(Ext{a} * RAD_PER_DEG); }, angle);
    double cosine = after_library_call(floating::rounded_cos(cosine_argument));
    double del2 = guarded(
        [](double c, double r) { return static_cast<double>((Ext{1.0} - c) * r); }, cosine,
        radius);
    // The sum overflows (a stop) when rounded to double, not in long double.
    // An infinite del1 makes it infinite without a stop, as squaring an
    // infinity is exact: that line shows "inf", and as the clamp has already
    // made del2 finite, the next iteration carries on from a finite offset.
    double sum_of_squares = guarded(
        [](double a, double b) { return static_cast<double>(Ext{a} * a + Ext{b} * b); }, del1,
        del2);
    double error = after_library_call(std::sqrt(sum_of_squares));
    return {del1, del2, error};
}

}  // namespace

double centring_radius(double diameter) {
    return guarded([](double d) { return static_cast<double>(Extended{d} * 0.5); }, diameter);
}

Iteration centring_step(double del1, double radius) { return step<Extended>(del1, radius); }

Iteration centring_step_in_software(double del1, double radius) {
    return step<floating::SoftExtendedNumber>(del1, radius);
}

void print_iteration(std::int16_t number, const Iteration &it) {
    engines::print("iteration: del1,del2,error= %d: %.8lf, %.8lf, %.8lf\n", number, it.del1, it.del2,
               it.error);
}

void run_centring(double del1, double radius) {
    for (std::int16_t i = 0; i < iteration_count; ++i) {
        Iteration it = centring_step(del1, radius);
        print_iteration(static_cast<std::int16_t>(i + 1), it);
        del1 = it.del2;
    }
}
