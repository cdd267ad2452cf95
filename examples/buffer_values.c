/* Builds the text of a value in buffers of several sizes with valio_snvpr,
 * which keeps snprintf's contract: the result is the whole text's length,
 * the buffer holds as much as fits and is always terminated, and a buffer
 * of size 0 (even a null one) only measures.
 *
 *   cc -std=c11 buffer_values.c $(pkg-config --cflags --libs valio)
 *   ./a.out
 */
#include <stddef.h>
#include <stdint.h>
#include <valio.h>

int main(void) {
    double rate = 1234567.25;
    int16_t length = (int16_t)valio_snvpr(NULL, 0, "rate", &rate, "lf mm");
    valio_vpr("whole length", &length, "d\n");

    char buf[32];
    const size_t sizes[] = {1, 8, 22, 23, 32};  /* 23: the text and its terminator */
    for (size_t i = 0; i < sizeof sizes / sizeof sizes[0]; ++i) {
        int16_t n = (int16_t)valio_snvpr(buf, sizes[i], "rate", &rate, "lf mm");
        uint16_t size = (uint16_t)sizes[i];
        valio_vpr("size", &size, "u");
        valio_vpr(", result", &n, "d");
        valio_vpr(", text", buf, "[%s]\n");
    }

    /* A refused spec: -1, and the buffer holds the error line. */
    int16_t n = (int16_t)VALIO_SNPRINT(buf, sizeof buf, "rate", &rate, "d");
    valio_vpr("refused", &n, "d");
    valio_vpr(", text", buf, "%s");
    return 0;
}
