// The floating-point exception flags and rounding mode, with the meanings and
// the FE_ constants of <cfenv>.  On x86 with SSE2 they are the x87 and the SSE
// units' own status and control registers, read and written here without a
// call into the C library: a run of the program is so short that binding and
// first touching the library's functions costs more than all the arithmetic
// they guard.  Elsewhere they are <cfenv>'s functions.
#pragma once

namespace floating {

// The flags of `excepts` that are raised (fetestexcept).
int fp_raised(int excepts);
// Lowers the flags of `excepts` (feclearexcept).
void fp_clear(int excepts);
// The rounding mode (fegetround).
int fp_rounding();
// Sets the rounding mode; false for a mode that is none (fesetround).
bool fp_set_rounding(int mode);
// Every exception masked and its flag lowered, rounding to nearest with ties
// to even, no flushing of denormals, and on x87 a 64-bit significand.
void fp_set_default();

}  // namespace floating
