/* Four threads print to one stream at once.  Each valio call holds the
 * stream's lock for all it writes, so every line comes out whole and each
 * thread's lines in its own order; the program checks both and tells.
 *
 *   cc -std=c11 -pthread thread_values.c $(pkg-config --cflags --libs valio)
 *   ./a.out
 */
#include <pthread.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>
#include <valio.h>

enum { threads = 4, lines = 5000 };

static FILE *shared;

/* Thread t prints "t<t> = <t * 100000 + k>" for k = 0, 1, ... */
static void *print_lines(void *arg) {
    const int t = (int)(intptr_t)arg;
    char name[4] = {'t', (char)('0' + t), '\0', '\0'};
    for (int32_t k = 0; k < lines; ++k) {
        int32_t value = t * 100000 + k;
        valio_fvpr(shared, name, &value, "ld\n");
    }
    return NULL;
}

int main(void) {
    shared = tmpfile();
    if (shared == NULL) return 1;
    pthread_t id[threads];
    for (int t = 0; t < threads; ++t) pthread_create(&id[t], NULL, print_lines, (void *)(intptr_t)t);
    for (int t = 0; t < threads; ++t) pthread_join(id[t], NULL);

    /* Each line must be the next one of its thread. */
    int32_t next[threads] = {0};
    int16_t whole = 0, broken = 0;
    char line[40], expected[40];
    rewind(shared);
    while (fgets(line, sizeof line, shared) != NULL) {
        const int t = line[1] - '0';
        int ok = line[0] == 't' && t >= 0 && t < threads && next[t] < lines;
        if (ok) {
            int32_t value = t * 100000 + next[t]++;
            char name[3] = {'t', line[1], '\0'};
            valio_snvpr(expected, sizeof expected, name, &value, "ld\n");
            ok = strcmp(line, expected) == 0;
        }
        if (ok) ++whole; else ++broken;
    }
    fclose(shared);
    int16_t count = threads;
    valio_vpr("threads", &count, "d\n");
    valio_vpr("whole lines", &whole, "d\n");
    valio_vpr("broken lines", &broken, "d\n");
    return broken == 0 && whole == threads * lines ? 0 : 1;
}
