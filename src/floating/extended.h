// The type the centring iteration and the engineering products are formed
// in: the 80-bit extended format with its 64-bit significand, the
// hardware's where long double is that format and the same arithmetic in
// software (soft_extended.h) elsewhere, so that every target computes the
// same bits.
#pragma once

#include <cfloat>
#include <cstring>

#include "floating/soft_extended.h"

namespace floating {

#if LDBL_MANT_DIG == 64
using Extended = long double;

// The value whose encoding is `x`: its significand, then its sign and
// exponent, as the hardware lays them out.
inline Extended extended_of(SoftExtended x) {
    long double v = 0;
    std::memcpy(&v, &x.significand, sizeof x.significand);
    std::memcpy(reinterpret_cast<unsigned char *>(&v) + sizeof x.significand, &x.sign_exponent,
                sizeof x.sign_exponent);
    return v;
}
#else
using Extended = SoftExtendedNumber;

inline Extended extended_of(SoftExtended x) { return SoftExtendedNumber(x); }
#endif

}  // namespace floating
