// The floating-point exception flags and rounding mode, with the meanings and
// the FE_ constants of <cfenv>.  On x86 with SSE2 they are the x87 and the SSE
// units' own status and control registers, read and written here without a
// call into the C library: a run of the program is so short that binding and
// first touching the library's functions costs more than all the arithmetic
// they guard.  Elsewhere they are <cfenv>'s functions, but where doubles are
// computed by the compiler's software routines (32-bit Arm without a
// floating-point unit), which raise no flag, the flags are a word of this
// library's that only fp_raise() sets: what the software extended arithmetic
// reports.
#pragma once

namespace floating {

// The soft-float ABIs of Arm, MIPS, RISC-V and POWER; any other target is
// taken to have the flags in hardware.
#if defined(__SOFTFP__) || defined(__mips_soft_float) || defined(__riscv_float_abi_soft) || defined(_SOFT_FLOAT)
#define FLOATING_FLAGS_IN_SOFTWARE 1
#else
#define FLOATING_FLAGS_IN_SOFTWARE 0
#endif
inline constexpr bool fp_flags_in_software = FLOATING_FLAGS_IN_SOFTWARE != 0;

// The flags of `excepts` that are raised (fetestexcept).
int fp_raised(int excepts);
// Lowers the flags of `excepts` (feclearexcept).
void fp_clear(int excepts);
// Raises the flags of `excepts` (feraiseexcept), as an operation that
// computes in software reports them.
void fp_raise(int excepts);
// The rounding mode (fegetround).
int fp_rounding();
// Sets the rounding mode; false for a mode that is none (fesetround).
bool fp_set_rounding(int mode);
// Every exception masked and its flag lowered, rounding to nearest with ties
// to even, no flushing of denormals, and on x87 a 64-bit significand.
void fp_set_default();

}  // namespace floating
