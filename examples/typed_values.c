/* Prompts for a few values with VALIO_PROMPT and prints them back with
 * VALIO_PRINT: the macros pass the pointer's type along, so a spec that names
 * another type is refused instead of reading or writing the wrong width.
 * examples/typed_values.cpp does the same in C++, where the check is made
 * while compiling.
 *
 *   cc -std=c11 typed_values.c $(pkg-config --cflags --libs valio)
 *   printf '7\n1250\nnight shift\n' | ./a.out
 *
 * An empty answer keeps the default shown in brackets.
 */
#include <stdint.h>
#include <valio.h>

int main(void) {
    int16_t pieces;    /* "d" is 16 bits wide on every platform */
    double length;
    char shift[40] = "day shift";  /* room for a whole answer line */

    VALIO_PROMPT("Pieces", &pieces, "d", 12.0, "");
    VALIO_PROMPT("Bar length", &length, "lf", 2500.5, "mm");
    VALIO_PROMPT("Shift", &shift, "s", 0.0, "");  /* the array's address: its room is seen */

    VALIO_PRINT("\npieces", &pieces, "d\n");
    VALIO_PRINT("length", &length, "lf mm\n");
    VALIO_PRINT("shift", shift, "s\n");
    /* "ld" names a 32-bit integer: refused with the line "vpr ERROR". */
    VALIO_PRINT("pieces", &pieces, "ld\n");
    return 0;
}
