/* A program that defines all four short names with valio's own signatures:
 * its calls reach its functions, while valio's routines, which print
 * defaults and count decimals with each other's help, never do.  Every line
 * goes out through valio_vpr, whose bytes are the same on every platform. */
#include <stdint.h>
#include <valio.h>

static void say(const char *who, const char *what) {
    valio_vpr("", who, "s");
    valio_vpr("", what, "s\n");
}

int8_t cf(const char *spec) {
    say("program's cf ", spec);
    return 99;
}
int prec(const void *value, const char *spec) {
    (void)value;
    say("program's prec ", spec);
    return 77;
}
void vpr(const char *name, const void *value, const char *spec) {
    (void)value;
    say("program's vpr ", name);
    (void)spec;
}
void vin(const char *prompt, void *target, const char *spec, double dflt, const char *unit) {
    (void)target, (void)spec, (void)dflt, (void)unit;
    say("program's vin ", prompt);
}

int main(void) {
    double length = 0;
    int16_t count = cf("lf");
    valio_vpr("cf", &count, "d\n");
    count = (int16_t)prec(&length, "lf");
    valio_vpr("prec", &count, "d\n");
    vpr("n", &count, "d");
    vin("ask", &length, "lf", 1.5, "m");
    count = valio_cf("lf");
    valio_vpr("valio_cf", &count, "d\n");
    valio_vin("Length", &length, "lf", 0.25, "m");
    valio_vin("Count", &count, "hd", 1234, "");
    valio_vpr("length", &length, "lf\n");
    valio_vpr("count", &count, "hd\n");
    VALIO_PROMPT("Typed", &length, "lf", 2.5, "");
    VALIO_PRINT("typed", &length, "le\n");
    return 0;
}
