// The engineering-notation stage of vpr: rewrites the text of a floating value
// as a mantissa of 1 to below 1000, a blank, "E" and an exponent that is a
// multiple of three, followed by the spec suffix.
#pragma once

#include <cstddef>
#include <cstdint>

namespace valio {

inline constexpr std::size_t format_capacity = 20;  // 19 characters and the terminator
inline constexpr std::size_t text_capacity = 40;    // 39 characters and the terminator

// Rewrites text (of text_capacity) for the VT_FLOAT or VT_DOUBLE value at
// `value`; builds its format in fmt (of format_capacity).
void engineering(const void *value, std::int8_t code, const char *suffix,
                 char *text, char *fmt);

}  // namespace valio
