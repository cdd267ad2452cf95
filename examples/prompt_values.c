/* Prompts for a few values of different types with vin and prints them back
 * with vpr: units in the prompts and after the printed values, engineering
 * notation for a small double, comma grouping of large numbers.
 *
 *   cc prompt_values.c $(pkg-config --cflags --libs valio)
 *   printf 'night shift\n\n3000000\n1234.25\n0.0000052\n\nn\n' | ./a.out
 *
 * An empty answer keeps the default shown in brackets.
 */
#include <stdint.h>
#include <valio.h>

int main(void) {
    /* A VT_STRING target holds its default and has room for a whole answer
     * line: 39 characters and the terminator. */
    char shift[40] = "day shift";
    int16_t batch;  /* VT_INT is 16 bits wide on every platform */
    uint32_t parts; /* VT_ULONG: 32 bits */
    double length;
    double mass;
    float feed;
    int8_t confirmed;

    vin("Shift", shift, "s", 0.0, "");
    vin("Batch size", &batch, "d", 12.0, "pieces");
    vin("Parts made", &parts, "lu", 1500000.0, "");
    vin("Bar length", &length, "lf", 2500.5, "mm");
    vin("Part mass", &mass, "le", 0.00042, "kg");
    vin("Feed", &feed, "g", 0.25, "mm/rev");
    vin("Confirm", &confirmed, "c", 'Y', "");

    /* The text after the conversion letter of a bare spec is printed after
     * the value; one with an "e" in it would turn the value into engineering
     * notation, so units with an "e" go into the name instead. */
    vpr("\nshift", shift, "s\n");
    vpr("batch", &batch, "d\n");
    vpr("parts", &parts, "lu\n");
    vpr("length", &length, "lf mm\n");
    vpr("mass", &mass, "le kg\n");
    vpr("feed (mm/rev)", &feed, "g\n");
    vpr("confirmed", &confirmed, "c\n");
    return 0;
}
