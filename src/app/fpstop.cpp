#include "app/fpstop.h"

#include <cfenv>
#include <cstddef>
#include <cstdlib>

#include "floating/fp_environment.h"
#include "console/output.h"

namespace app {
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
    console::flush_output();
    console::write_err(s.message, s.length);
    console::flush_output();
    std::exit(s.status);
}

}  // namespace

void fpstop_init() { floating::fp_set_default(); }

void fpstop_clear() { floating::fp_clear(stop_flags); }

void fpstop_check() {
    int raised = floating::fp_raised(stop_flags);
    if (raised == 0) return;
    // raised holds one of the stops' flags at least: the first of them in
    // order of precedence stops the program.
    const Stop *s = stops;
    while ((raised & s->flag) == 0) ++s;
    stop_program(*s);
}

}  // namespace app
