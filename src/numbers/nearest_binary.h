// The double or float nearest to a decimal value w x 10^q, ties to even.
// Worked out in integers from a 128-bit product with a power of five, so the
// result depends on nothing but w and q: not on the rounding mode the caller
// left set, and no floating-point exception is raised.  Beyond the range
// the result is an infinity, below it zero.
#pragma once

#include <cstdint>

namespace numbers {

// For any w below 2^64, exactly as it stands.
double nearest_double(std::uint64_t w, long long q, bool negative);
float nearest_float(std::uint64_t w, long long q, bool negative);

// For a significand cut to w, with nonzero digits left out after it: the
// nearest value when both w and w + 1 give it, else false.
bool nearest_double_cut(std::uint64_t w, long long q, bool negative, double &out);
bool nearest_float_cut(std::uint64_t w, long long q, bool negative, float &out);

}  // namespace numbers
