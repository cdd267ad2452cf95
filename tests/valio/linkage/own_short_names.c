/* A program that defines all four short names with valio's own signatures:
 * its calls reach its functions, while valio's routines, which print
 * defaults and count decimals with each other's help, never do. */
#include <stdint.h>
#include <stdio.h>
#include <valio.h>

int8_t cf(const char *spec) {
    printf("program's cf(%s)\n", spec);
    return 99;
}
int prec(const void *value, const char *spec) {
    (void)value;
    printf("program's prec(%s)\n", spec);
    return 77;
}
void vpr(const char *name, const void *value, const char *spec) {
    (void)value;
    printf("program's vpr(%s, %s)\n", name, spec);
}
void vin(const char *prompt, void *target, const char *spec, double dflt, const char *unit) {
    (void)target;
    (void)dflt;
    printf("program's vin(%s, %s, %s)\n", prompt, spec, unit);
}

int main(void) {
    double length = 0;
    int16_t count = 0;
    printf("%d\n", cf("lf"));
    printf("%d\n", prec(&length, "lf"));
    vpr("n", &count, "d");
    vin("ask", &length, "lf", 1.5, "m");
    printf("valio_cf = %d\n", valio_cf("lf"));
    valio_vin("Length", &length, "lf", 0.25, "m");
    valio_vin("Count", &count, "hd", 1234, "");
    valio_vpr("length", &length, "lf\n");
    valio_vpr("count", &count, "hd\n");
    VALIO_PROMPT("Typed", &length, "lf", 2.5, "");
    VALIO_PRINT("typed", &length, "le\n");
    fflush(stdout);
    return 0;
}
