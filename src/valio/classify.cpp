// cf: the type code a conversion spec names (the rules are in valio_code.hpp,
// shared with the compile-time check of valio.hpp), and its error line.
#include <cstdint>

#include "console/output.h"
#include "valio/valio.h"
#include "valio/valio_code.hpp"

int8_t cf(const char *spec) {
    const int8_t code = spec != nullptr ? valio::code_of(spec) : int8_t{-1};
    if (code < 0) con::put_line("cf ERROR");
    return code;
}
