// Prompts for a few values with valio::prompt and prints them back with
// valio::print: a literal spec is checked against the variable's type while
// compiling.  examples/typed_values.c does the same in C.
//
//   c++ -std=c++20 typed_values.cpp $(pkg-config --cflags --libs valio)
//   printf '7\n1250\nnight shift\n' | ./a.out
//
// An empty answer keeps the default shown in brackets.
#include <cstdint>
#include <valio.hpp>

int main() {
    std::int16_t pieces;  // "d" is 16 bits wide on every platform
    double length;
    char shift[40] = "day shift";  // a text target needs room for 40

    valio::prompt("Pieces", pieces, "d", 12.0, "");
    valio::prompt("Bar length", length, "lf", 2500.5, "mm");
    valio::prompt("Shift", shift, "s", 0.0, "");

    valio::print("\npieces", pieces, "d\n");
    valio::print("length", length, "lf mm\n");
    valio::print("shift", shift, "s\n");
    // valio::print("pieces", pieces, "ld\n") would not compile: "ld" names a
    // 32-bit integer.  A spec through a pointer is checked when the call
    // runs, and refused with the line "vpr ERROR".
    const char *wide = "ld\n";
    valio::print("pieces", pieces, wide);
    return 0;
}
