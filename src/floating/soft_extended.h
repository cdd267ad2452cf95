// The 80-bit extended format (sign, 15-bit biased exponent, 64-bit
// significand with an explicit integer bit) computed in integers, for targets
// whose long double is another format.
//
// Each operation gives the bits the x87 unit gives for the same operands at
// 64-bit precision, rounding to nearest with ties to even: denormal results,
// signed zeros, infinities and the unit's NaN rules included (a signalling
// NaN comes back quiet, of two NaNs the one with the larger significand wins,
// an invalid operation on numbers gives the negative quiet NaN with the
// significand 0xC000000000000000).  Encodings the unit does not support (an
// exponent with a clear integer bit, pseudo-infinities and pseudo-NaNs) are
// invalid operands as they are there.
//
// The exceptions that stop the program are reported, not raised: each
// operation adds FE_INVALID, FE_DIVBYZERO and FE_OVERFLOW to `flags` where
// the unit would raise them.  Underflow, inexact results and denormal
// operands are not reported.
#pragma once

#include <cstdint>

namespace floating {

struct SoftExtended {
    std::uint64_t significand;    // bit 63 is the integer bit
    std::uint16_t sign_exponent;  // bit 15 the sign, bits 0-14 the biased exponent
};

SoftExtended soft_from_double(double x, int &flags);
// Rounded to double, denormals included; beyond the range of double it is an
// infinity and an overflow.
double soft_to_double(SoftExtended x, int &flags);
// Rounded to float in one step (not through a double), likewise.
float soft_to_float(SoftExtended x, int &flags);
SoftExtended soft_add(SoftExtended a, SoftExtended b, int &flags);
SoftExtended soft_sub(SoftExtended a, SoftExtended b, int &flags);
SoftExtended soft_mul(SoftExtended a, SoftExtended b, int &flags);
SoftExtended soft_div(SoftExtended a, SoftExtended b, int &flags);
// a < b as an ordered comparison: a NaN on either side is an invalid operation
// and the answer is false.
bool soft_less(SoftExtended a, SoftExtended b, int &flags);
// Flips the sign of anything, NaNs too, without an exception.
SoftExtended soft_neg(SoftExtended a);

// The operators the centring iteration and the engineering notation write,
// on SoftExtended values.  Each raises the exceptions it reports with
// fp_raise(), where fpstop_check() finds them as it finds the hardware's (and
// where the target has no flags, finds them alone).
class SoftExtendedNumber {
public:
    SoftExtendedNumber(double x);  // implicit, as a double converts to long double
    explicit SoftExtendedNumber(SoftExtended v) : value_(v) {}
    explicit operator double() const;
    explicit operator float() const;

    friend SoftExtendedNumber operator+(SoftExtendedNumber a, SoftExtendedNumber b);
    friend SoftExtendedNumber operator-(SoftExtendedNumber a, SoftExtendedNumber b);
    friend SoftExtendedNumber operator*(SoftExtendedNumber a, SoftExtendedNumber b);
    friend SoftExtendedNumber operator/(SoftExtendedNumber a, SoftExtendedNumber b);
    friend SoftExtendedNumber operator-(SoftExtendedNumber a);
    friend bool operator<(SoftExtendedNumber a, SoftExtendedNumber b);
    friend bool operator>(SoftExtendedNumber a, SoftExtendedNumber b);

private:
    SoftExtended value_;
};

}  // namespace floating
