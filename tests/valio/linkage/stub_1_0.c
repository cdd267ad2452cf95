/* The interface of libvalio.so.1 as version 1.0 exported it: its six names
 * without symbol versions and without code.  A program linked with this stub
 * holds the references a program built with 1.0 holds, and runs on the
 * library of today. */
#include <stddef.h>
#include <stdint.h>

int8_t cf(const char *spec);
int prec(const void *value, const char *spec);
void vpr(const char *name, const void *value, const char *spec);
void vin(const char *prompt, void *target, const char *spec, double dflt, const char *unit);
void valio_print(const char *name, const void *value, int kind, size_t size, const char *spec);
void valio_prompt(const char *prompt, void *target, int kind, size_t size, const char *spec,
                  double dflt, const char *unit);

int8_t cf(const char *spec) { return (int8_t)(spec != NULL); }
int prec(const void *value, const char *spec) { return value != spec; }
void vpr(const char *name, const void *value, const char *spec) { (void)name, (void)value, (void)spec; }
void vin(const char *prompt, void *target, const char *spec, double dflt, const char *unit) {
    (void)prompt, (void)target, (void)spec, (void)dflt, (void)unit;
}
void valio_print(const char *name, const void *value, int kind, size_t size, const char *spec) {
    (void)name, (void)value, (void)kind, (void)size, (void)spec;
}
void valio_prompt(const char *prompt, void *target, int kind, size_t size, const char *spec,
                  double dflt, const char *unit) {
    (void)prompt, (void)target, (void)kind, (void)size, (void)spec, (void)dflt, (void)unit;
}
