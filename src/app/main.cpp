#include <cstdlib>

#include "app/centring.h"
#include "app/scrinit.h"
#include "console/format.h"
#include "console/fpstop.h"
#include "console/output.h"
#include "valio/valio.h"

// The command line is ignored: every run asks the same two questions.
int main() {
    con::fpstop_init();
    scrinit();
    con::put_line("VANTREL MANEUVER\n");

    double diameter = 0;
    double del1 = 0;
    vin("Workpiece diameter", &diameter, "lf", 2.0, "");
    vin("Initial offset", &del1, "lf", 0.1, "");

    double radius = centring_radius(diameter);
    con::print("\n");
    run_centring(del1, radius);

    con::flush_output();
    std::exit(0);
}
