/* A C user of the installed valio: its header must compile as plain C and the
 * library must link with the C compiler's driver. */
#include <stdint.h>
#include <valio.h>

int main(void) {
    int16_t code = cf("lf");
    double length = 1234.5;
    uint32_t count = 4294967295u;

    vpr("cf(lf)", &code, "d\n");
    vpr("length", &length, "lf\n");
    vpr("count", &count, "lu\n");
    vpr("", "from C", "s\n");
    return 0;
}
