/* VALIO_PROMPT and VALIO_FPROMPT of a text target whose room the macro sees
 * and finds too small must not compile; MATCHING holds the calls that must,
 * with the room of 40 and the char pointer a single character takes. */
#include <stdint.h>
#include <stdio.h>

#include "valio.h"

void calls(void);
void calls(void) {
    char room[40] = "";
    char small[39] = "";
    char eight[8] = "";
    char c = 'c';
    const char *text = "t";
#if defined(MATCHING)
    VALIO_PROMPT("p", &room, "s", 0, "");
    VALIO_PROMPT("p", &c, "c", 0, "");
    (void)VALIO_FPROMPT(stdin, stdout, "p", &room, "s", 0, "");
    VALIO_PRINT("n", text, "s");
    VALIO_PRINT("n", &room, "s");
    VALIO_PRINT("n", &eight, "s");
    (void)small;
#elif defined(PROMPT_TEXT_OF_39)
    VALIO_PROMPT("p", &small, "s", 0, "");
#elif defined(PROMPT_TEXT_OF_8)
    VALIO_PROMPT("p", &eight, "s", 0, "");
#elif defined(FPROMPT_TEXT_OF_39)
    (void)VALIO_FPROMPT(stdin, stdout, "p", &small, "s", 0, "");
#endif
    (void)room, (void)small, (void)eight, (void)c, (void)text;
}
