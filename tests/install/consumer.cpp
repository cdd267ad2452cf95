// A C++ user of the installed valio, through valio.h and valio.hpp.
#include <valio.h>
#include <valio.hpp>

#include <cstdint>

int main() {
    double charge = 1.602176634e-19;
    float tenth = 0.1f;
    std::int16_t drop = -300;

    vpr("charge", &charge, "le\n");
    vpr("tenth", &tenth, "f\n");
    vpr("drop", &drop, "hd\n");
    vpr("", "from C++", "s\n");
    valio::print("typed", drop, "hd\n");
}
