// What the program prints on a pipe: its dialogue and its report lines, as
// the process-level tests expect them.
#pragma once

#include <string>

namespace testio {

// The prompts end without a newline and a piped answer is not echoed, so
// the empty line after the prompts follows the second prompt directly.
inline const std::string dialogue =
    "VANTREL MANEUVER\n\nWorkpiece diameter [2] ? Initial offset [0.1] ? \n";

inline std::string line(int n, const char *del1, const char *del2, const char *error) {
    return "iteration: del1,del2,error= " + std::to_string(n) + ": " + del1 + ", " + del2 + ", " +
           error + "\n";
}

// Lines `from` to 6 once everything has reached zero.
inline std::string zero_lines(int from) {
    std::string text;
    for (int n = from; n <= 6; ++n) text += line(n, "0.00000000", "0.00000000", "0.00000000");
    return text;
}

// Lines 2 to 6 of a run with diameter 2 and offset 0.1 or -0.1.
inline const std::string default_tail = line(2, "0.00501256", "0.00001256", "0.00501258") +
                                        line(3, "0.00001256", "0.00000000", "0.00001256") +
                                        zero_lines(4);
// The six lines of the defaults.
inline const std::string default_lines =
    line(1, "0.10000000", "0.00501256", "0.10012555") + default_tail;

}  // namespace testio
