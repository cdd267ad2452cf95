#include "console/fpstop.h"

#include <cfenv>
#include <cstddef>
#include <cstdlib>

#include "console/output.h"

namespace con {
namespace {

struct Stop {
    int flag;
    const char *message;  // the whole text for standard error
    std::size_t length;
    int status;           // 128 plus the two digits after "M61"
};

template <std::size_t N>
constexpr Stop stop(int flag, const char (&message)[N], int status) {
    return {flag, message, N - 1, status};
}

// In order of precedence when one step raised more than one of them.
constexpr Stop stops[] = {
    stop(FE_INVALID, "\r\nrun-time error M6101: MATH\r\n- floating-point error: invalid\r\n", 129),
    stop(FE_DIVBYZERO, "\r\nrun-time error M6103: MATH\r\n- floating-point error: divide by 0\r\n", 131),
    stop(FE_OVERFLOW, "\r\nrun-time error M6104: MATH\r\n- floating-point error: overflow\r\n", 132),
};
constexpr int stop_flags = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;

[[noreturn]] void stop_program(const Stop &s) {
    // What was printed before the faulting step reaches the console before
    // the message does.
    flush_output();
    write_err(s.message, s.length);
    flush_output();
    std::exit(s.status);
}

#if defined(__x86_64__) || defined(__i386__)
// Precision control of the x87 control word: 0b11 selects the 64-bit
// significand.  Linux starts processes that way, other systems need not.
void use_extended_x87_precision() {
    unsigned short control = 0;
    __asm__ __volatile__("fnstcw %0" : "=m"(control));
    control = static_cast<unsigned short>(control | 0x0300u);
    __asm__ __volatile__("fldcw %0" : : "m"(control));
}
#else
void use_extended_x87_precision() {}
#endif

}  // namespace

void fpstop_init() {
    // The default environment masks every exception, clears every flag and
    // rounds to nearest; it also leaves denormals alone (no flush to zero).
    std::fesetenv(FE_DFL_ENV);
    std::feclearexcept(FE_ALL_EXCEPT);  // Windows' FE_DFL_ENV leaves the SSE flags set
    std::fesetround(FE_TONEAREST);
    use_extended_x87_precision();
}

void fpstop_clear() { std::feclearexcept(stop_flags); }

void fpstop_check() {
    int raised = std::fetestexcept(stop_flags);
    if (raised == 0) return;
    for (const Stop &s : stops)
        if (raised & s.flag) stop_program(s);
}

}  // namespace con
