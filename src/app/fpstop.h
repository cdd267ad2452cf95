// The floating-point stops: invalid operation, division by zero and overflow
// end the program with a run-time error message; underflow, inexact results
// and denormal operands never do.
//
// Detection tests the exception flags, so a stop is raised where the caller
// checks, not where a trap would happen to arrive (an x87 trap is delivered
// only at the next x87 instruction, which may come after output).  The caller
// clears the flags before a step of its arithmetic and checks after it; it
// must keep the compiler from moving the step across either call.
#pragma once

namespace app {

// Sets up the floating-point environment: every exception masked and its flag
// clear, rounding to nearest with ties to even, and on x87 a 64-bit
// significand for long double arithmetic.
void fpstop_init();
// Forgets the stop exceptions raised so far.  What raised them (a library
// function called within its domain, the digit conversion of a print) is not
// the arithmetic being guarded.
void fpstop_clear();
// Stops the program if an invalid operation, a division by zero or an
// overflow has been raised since fpstop_init() or fpstop_clear(): flushes
// standard output, writes the message to standard error, flushes every
// stream and exits with 128 plus the code of the message.  If several have
// been raised, invalid comes first, then division by zero, then overflow.
void fpstop_check();

}  // namespace app
