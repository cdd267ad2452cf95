// The centring iteration: on a circle of radius R the point at lateral offset
// del1 from the vertical centre line lies del2 = R (1 - cos asin(del1 / R))
// below the top of the circle, at the straight distance error from it; del2
// is the offset the next repetition of the maneuver leaves.
//
// Arithmetic is carried in the 80-bit extended format (a 64-bit significand,
// in hardware or in software) and rounded to double only where a value is
// stored or passed to or from asin, cos and sqrt.  An invalid operation, a division by zero or an overflow stops the
// program at the step that raises it (app/fpstop.h), before anything
// after that step is printed.
#pragma once

#include <cstdint>

inline constexpr int iteration_count = 6;

struct Iteration {
    double del1;
    double del2;   // the next del1
    double error;
};

// Half the diameter.
double centring_radius(double diameter);
// One iteration from offset del1.
Iteration centring_step(double del1, double radius);
// The same iteration with its intermediates in software arithmetic of the
// same format, which the targets without it in hardware use: on a target
// with the hardware the two can be held against each other.
Iteration centring_step_in_software(double del1, double radius);
// Prints the report line of iteration `number` (counted from 1).
void print_iteration(std::int16_t number, const Iteration &it);
// Runs and prints all iterations, each from the previous one's del2.
void run_centring(double del1, double radius);
