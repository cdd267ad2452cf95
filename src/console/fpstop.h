// The floating-point stops: invalid operation, division by zero and overflow
// end the program with a run-time error message; underflow, inexact results
// and denormal operands never do.
#pragma once

namespace con {

// Clears the exception flags and sets rounding to nearest.
void fpstop_init();
// Stops the program if an invalid operation, a division by zero or an
// overflow has been raised since fpstop_init(): writes its message to
// standard error, flushes every stream and exits with 128 plus its code.
void fpstop_check();

}  // namespace con
