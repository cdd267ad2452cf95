/* Prompts on standard output for answers read from standard input, writes
 * the values to a log of its own with valio_fvpr, and then shows the log.
 * Each call returns what it did: valio_fvin 1 for an answer, 0 for the
 * default, valio_fvpr the bytes it wrote (-1 with errno when a stream
 * failed or a spec was refused).
 *
 *   cc -std=c11 stream_values.c $(pkg-config --cflags --libs valio)
 *   printf '1250\n\n' | ./a.out
 */
#include <stdint.h>
#include <stdio.h>
#include <valio.h>

int main(void) {
    FILE *log = tmpfile();
    if (log == NULL) return 1;

    double length;
    int16_t pieces;
    int16_t answered = 0;
    answered = (int16_t)(answered + valio_fvin(stdin, stdout, "Bar length", &length, "lf", 2500.5, "mm"));
    answered = (int16_t)(answered + VALIO_FPROMPT(stdin, stdout, "Pieces", &pieces, "d", 12, ""));

    int16_t bytes = 0;
    bytes = (int16_t)(bytes + valio_fvpr(log, "length", &length, "lf mm\n"));
    bytes = (int16_t)(bytes + VALIO_FPRINT(log, "pieces", &pieces, "d\n"));
    /* "ld" names a 32-bit integer: the line "vpr ERROR" goes to the log, -1 */
    int16_t refused = (int16_t)VALIO_FPRINT(log, "pieces", &pieces, "ld\n");

    valio_vpr("\nanswered", &answered, "d\n");
    valio_vpr("log bytes", &bytes, "d\n");
    valio_vpr("refused", &refused, "d\n");
    valio_vpr("", "-- the log --", "s\n");
    rewind(log);
    char line[80];
    while (fgets(line, sizeof line, log) != NULL) valio_vpr("", line, "s");
    fclose(log);
    return 0;
}
