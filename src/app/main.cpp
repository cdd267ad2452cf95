#include <csignal>
#include <cstring>

#include "app/centring.h"
#include "app/scrinit.h"
#include "engines/format.h"
#include "app/fpstop.h"
#include "console/output.h"
#include "console/stream_buffers.h"
#include "console/terminal.h"
#include "valio/valio.h"

namespace {

// A run whose output could not be written ends with this status and one line
// on standard error, so that no script takes a lost report for a good one.
constexpr int lost_output_status = 1;
constexpr std::size_t message_capacity = 128;  // the prefix and any strerror text

int status_after_output() {
    console::flush_output();
    if (!console::output_failed()) return 0;
    char message[message_capacity];
    const int error = console::output_error();
    // C does not promise that a failed write sets errno, so the line may have
    // no reason to give; but every C library we build for sets it, so no
    // test can reach the line without one.
    if (error != 0)  // GCOVR_EXCL_BR_LINE: errno is set on every target
        engines::format(message, sizeof message, "vantrel: write error: %s\n", std::strerror(error));
    else
        engines::format(message, sizeof message, "vantrel: write error\n");  // GCOVR_EXCL_LINE
    // The formatter leaves the message terminated, cut to its room if need be.
    console::write_err(message, std::strlen(message));
    return lost_output_status;
}

}  // namespace

// The command line is ignored: every run asks the same two questions.
int main() {
    // A reader that goes away must show as a write error, not end the run
    // silently by the signal (Windows has no such signal: the write fails).
#ifdef SIGPIPE
    std::signal(SIGPIPE, SIG_IGN);
#endif
    // Nothing redirects the standard streams during a run: each is asked
    // once whether it is a terminal.
    console::keep_terminal_answers();
    console::use_own_stream_buffers();
    app::fpstop_init();
    scrinit();
    console::put_line("VANTREL MANEUVER\n");

    double diameter = 0;
    double del1 = 0;
    vin("Workpiece diameter", &diameter, "lf", 2.0, "");
    vin("Initial offset", &del1, "lf", 0.1, "");

    double radius = centring_radius(diameter);
    engines::print("\n");
    run_centring(del1, radius);

    return status_after_output();
}
