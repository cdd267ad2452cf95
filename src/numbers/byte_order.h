// Eight bytes of text as one word and back, the first byte the word's lowest
// whatever the machine's byte order: the digit routines that handle eight
// digits at a time lay them out so.  On a little-endian machine each is one
// plain load or store; on any other the bytes are put together one by one,
// which the compiler turns into a byte-reversing load or store where the
// machine has one (big-endian s390x does).
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

namespace numbers {

inline std::uint64_t load_little64(const char *p) {
    std::uint64_t word = 0;
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(&word, p, sizeof word);
    } else {
        for (int i = 7; i >= 0; --i) word = word << 8 | static_cast<unsigned char>(p[i]);
    }
    return word;
}

inline void store_little64(char *p, std::uint64_t word) {
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(p, &word, sizeof word);
    } else {
        for (int i = 0; i < 8; ++i) p[i] = static_cast<char>(static_cast<unsigned char>(word >> (8 * i)));
    }
}

}  // namespace numbers
