// What a floating-point stop writes to standard error, as the tests of the
// stops themselves, of the centring loop and of the program expect it.  The
// exit status of each is 128 plus the number after M610.
#pragma once

namespace testio {

inline constexpr char invalid_message[] =
    "\r\nrun-time error M6101: MATH\r\n- floating-point error: invalid\r\n";
inline constexpr char divide_message[] =
    "\r\nrun-time error M6103: MATH\r\n- floating-point error: divide by 0\r\n";
inline constexpr char overflow_message[] =
    "\r\nrun-time error M6104: MATH\r\n- floating-point error: overflow\r\n";

}  // namespace testio
