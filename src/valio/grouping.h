// The digit-grouping stage of vpr: inserts "," between the groups of three
// digits of the integer part of the printed number.
#pragma once

#include <cstddef>

namespace valio {

// Groups the digits of text in place; text has room for cap bytes.
void group_digits(char *text, std::size_t cap);

}  // namespace valio
