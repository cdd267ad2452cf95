/* A program written against valio 1.0's header (tests/valio/header_1_0),
 * run on the library of today: every 1.0 call gives what it gave. */
#include <stdint.h>
#include <valio.h>

#ifdef VALIO_VERSION_MAJOR
#error "built against the 1.0 header, which has no version macros"
#endif

int main(void) {
    double length = 0;
    int16_t count = 0;
    char name[40] = "none";
    count = cf("lf");
    vpr("cf", &count, "d\n");
    count = (int16_t)prec(&(double){0.125}, "lf");
    vpr("prec", &count, "d\n");
    count = 0;
    vin("Length", &length, "lf", 0.25, "m");
    vin("Count", &count, "hd", 1234, "");
    vin("Name", name, "s", 0, "");
    vpr("length", &length, "lf\n");
    vpr("count", &count, "hd\n");
    vpr("name", name, "s\n");
    VALIO_PRINT("typed", &length, "le\n");
    VALIO_PROMPT("Typed", &count, "d", 7, "");
    VALIO_PRINT("typed count", &count, "d\n");
    vpr("bad", &length, "x\n");
    return 0;
}
