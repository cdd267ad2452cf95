/* A program with a function of its own named prec, of another signature than
 * valio's: it leaves the short names undeclared and calls the valio_ ones.
 * The library's decimal count must still be its own. */
#define VALIO_NO_SHORT_NAMES
#include <stdint.h>
#include <valio.h>

int prec(int level);
int prec(int level) { return level * 2; }

int main(void) {
    double x = 0.125;
    float f = 2.5f;
    valio_vpr("x", &x, "lf\n");
    valio_vpr("f", &f, "e\n");
    VALIO_PRINT("typed", &x, "8.3lf\n");
    int16_t n = (int16_t)prec(21);
    valio_vpr("program's prec(21)", &n, "d\n");
    n = (int16_t)valio_prec(&x, "lf");
    valio_vpr("valio_prec", &n, "d\n");
    return 0;
}
