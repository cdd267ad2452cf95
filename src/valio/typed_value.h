// A caller's value, handed over as `const void *` with its type code: the one
// place it is read.  The address need not be aligned, and the bytes are only
// copied, so a signalling NaN raises nothing.
#pragma once

#include <cstdint>
#include <cstring>

#include "numbers/float_bits.h"
#include "valio/valio.h"

namespace valio {

template <class T>
T loaded(const void *at) {
    T v;
    std::memcpy(&v, at, sizeof v);
    return v;
}

// A VT_FLOAT or VT_DOUBLE value as a double: a float widened exactly.
inline double floating_value(const void *at, std::int8_t code) {
    return code == VT_FLOAT ? numbers::widened(loaded<float>(at)) : loaded<double>(at);
}

}  // namespace valio
