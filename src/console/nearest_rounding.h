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

namespace con {

// The rounding mode, as std::fegetround() gives it.  On x86 the C libraries
// read it from the x87 control word (and set the SSE unit alike); reading
// that word in place costs a fraction of the call, which every entry point
// pays.
inline int rounding_mode() {
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
    static_assert(FE_TONEAREST == 0 && FE_DOWNWARD == 0x400 && FE_UPWARD == 0x800 && FE_TOWARDZERO == 0xc00,
                  "the modes are the control word's rounding bits");
    unsigned short control;
    __asm__ volatile("fnstcw %0" : "=m"(control));
    return control & 0xc00;
#else
    return std::fegetround();
#endif
}

class NearestRounding {
public:
    NearestRounding() : callers_(rounding_mode()) {
        if (callers_ != FE_TONEAREST) std::fesetround(FE_TONEAREST);
    }
    ~NearestRounding() {
        if (callers_ != FE_TONEAREST) std::fesetround(callers_);
    }
    NearestRounding(const NearestRounding &) = delete;
    NearestRounding &operator=(const NearestRounding &) = delete;

private:
    int callers_;
};

}  // namespace con
