// Every number the library works out (the digits it prints, the counts it
// searches, the values it stores) must be a function of its inputs alone,
// whatever rounding mode the caller left set.  The floating-point steps on
// the way round to nearest, ties to even, so each entry point that takes such
// a step holds one of these for the length of the call: it switches to
// round-to-nearest when the caller's mode is another one and puts the
// caller's mode back on the way out.  Changing the mode raises no
// floating-point exception.
#pragma once

#include <cfenv>

#include "floating/fp_environment.h"

namespace floating {

class NearestRounding {
public:
    NearestRounding() : callers_(fp_rounding()) {
        if (callers_ != FE_TONEAREST) fp_set_rounding(FE_TONEAREST);
    }
    ~NearestRounding() {
        if (callers_ != FE_TONEAREST) fp_set_rounding(callers_);
    }
    NearestRounding(const NearestRounding &) = delete;
    NearestRounding &operator=(const NearestRounding &) = delete;

private:
    int callers_;
};

}  // namespace floating
