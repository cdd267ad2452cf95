// Typed calls that must not compile, one for each definition of CASE (see
// tests/CMakeLists.txt), and MATCHING, the calls that must: the same lines
// with the right types, so that a failure is known to come from the type.
#include <cstdint>

#include "valio.hpp"

// Each build defines one macro, so just one branch is compiled. The declarations sit above the
// branches so that a rejected call differs from an accepted one in its type or conversion alone.
void calls() {
    double d = 1;
    float f = 1;
    std::int16_t s = 1;
    std::uint16_t us = 1;
    int i = 1;
    char c = 'c';
    const char *text = "t";
    char room[40] = "";
    // One byte short of the 40 that a prompt for text needs; room above has exactly that many.
    char small[39] = "";
    // The array decays here, so the type no longer carries the 40 and a prompt cannot check the
    // room at compile time.
    char *pointer = room;
#if defined(MATCHING)
    valio::print("n", d, "lf");
    valio::print("n", d, "le mm");
    valio::print("n", f, "f");
    valio::print("n", s, "hd");
    // A full conversion with a width is accepted as well as the bare letters; the plain d goes
    // with the 16-bit type.
    valio::print("n", s, "%6d");
    valio::print("n", us, "u");
    // A 32-bit integer takes ld, which is why INT32_WITH_D below must fail although int and d
    // would agree in printf.
    valio::print("n", std::int32_t{1}, "ld");
    valio::print("n", c, "c");
    valio::print("n", text, "s");
    valio::print("n", room, "s");
    valio::prompt("p", d, "lf", 2, "mm");
    valio::prompt("p", room, "s", 0, "");
    valio::prompt("p", us, "hu", 2, "");
    char buf[16];
    (void)valio::print(stderr, "n", d, "lf");
    (void)valio::print_to(buf, sizeof buf, "n", s, "hd");
    (void)valio::prompt(stdin, stdout, "p", room, "s", 0, "");
    (void)i, (void)small, (void)pointer;
#elif defined(DOUBLE_WITH_D)
    valio::print("n", d, "d");
#elif defined(DOUBLE_WITH_F)
    // printf would take f for a double, but here f belongs to float and lf to double.
    valio::print("n", d, "f");
#elif defined(DOUBLE_WITH_X)
    valio::print("n", d, "x");
#elif defined(FLOAT_WITH_LF)
    valio::print("n", f, "lf");
#elif defined(INT16_WITH_LD)
    valio::print("n", s, "ld");
#elif defined(INT32_WITH_D)
    valio::print("n", i, "d");
#elif defined(CHAR_WITH_S)
    valio::print("n", c, "s");
#elif defined(TEXT_WITH_D)
    valio::print("n", text, "d");
#elif defined(PROMPT_UINT16_WITH_D)
    valio::prompt("p", us, "d", 2, "");
#elif defined(PROMPT_DOUBLE_WITH_FULL_D)
    // The percent sign and width must not hide the type: %6d is refused for a double just as d is.
    valio::prompt("p", d, "%6d", 2, "");
#elif defined(PROMPT_TEXT_OF_39)
    valio::prompt("p", small, "s", 0, "");
#elif defined(PROMPT_TEXT_POINTER)
    valio::prompt("p", pointer, "s", 0, "");
#elif defined(STREAM_DOUBLE_WITH_D)
    (void)valio::print(stderr, "n", d, "d");
#elif defined(BUFFER_FLOAT_WITH_LF)
    char buf[16];
    (void)valio::print_to(buf, sizeof buf, "n", f, "lf");
#elif defined(STREAMS_PROMPT_TEXT_POINTER)
    (void)valio::prompt(stdin, stdout, "p", pointer, "s", 0, "");
#endif
}
