/* The yardstick for the program's start-up cost: the bytes of a default run
 * (both prompts answered with Enter on a pipe), printed by C stdio alone. */
#include <stdio.h>

int main(void) {
    fputs("VANTREL MANEUVER\n\nWorkpiece diameter [2] ? ", stdout);
    fflush(stdout);
    fputs("Initial offset [0.1] ? ", stdout);
    fflush(stdout);
    fputs("\n"
          "iteration: del1,del2,error= 1: 0.10000000, 0.00501256, 0.10012555\n"
          "iteration: del1,del2,error= 2: 0.00501256, 0.00001256, 0.00501258\n"
          "iteration: del1,del2,error= 3: 0.00001256, 0.00000000, 0.00001256\n"
          "iteration: del1,del2,error= 4: 0.00000000, 0.00000000, 0.00000000\n"
          "iteration: del1,del2,error= 5: 0.00000000, 0.00000000, 0.00000000\n"
          "iteration: del1,del2,error= 6: 0.00000000, 0.00000000, 0.00000000\n",
          stdout);
    return 0;
}
