// Floating values told apart by their bits.  A comparison that meets a
// signalling NaN, or merely widening one, raises the invalid-operation
// exception the program stops on; these never do, on any value.
#pragma once

#include <bit>
#include <cstdint>
#include <limits>

namespace numbers {

static_assert(std::numeric_limits<float>::is_iec559 && std::numeric_limits<double>::is_iec559,
              "values are classified by their IEEE bit patterns");

inline bool is_finite(double x) {
    constexpr std::uint64_t exponent = std::uint64_t{0x7ff} << 52;
    return (std::bit_cast<std::uint64_t>(x) & exponent) != exponent;
}

inline bool is_nan(double x) {
    return (std::bit_cast<std::uint64_t>(x) & ~(std::uint64_t{1} << 63)) > (std::uint64_t{0x7ff} << 52);
}

// f as a double, exactly; a NaN keeps its sign and payload and comes out
// quiet, as the hardware's widening gives it, without raising anything.
inline double widened(float f) {
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(f);
    if ((bits & 0x7fffffffu) <= 0x7f800000u) return static_cast<double>(f);
    const std::uint64_t sign = std::uint64_t{bits >> 31} << 63;
    const std::uint64_t payload = std::uint64_t{bits & 0x007fffffu} << 29;
    return std::bit_cast<double>(sign | (std::uint64_t{0x7ff} << 52) | (std::uint64_t{1} << 51) | payload);
}

// The single nearest to d (ties to even, in the current rounding mode); one
// beyond the single range by half a unit of its last place or more is an
// infinity, made without raising the overflow exception.  A NaN keeps its
// sign and the top of its payload and comes out quiet, as the hardware's
// narrowing gives it.
inline float narrowed(double d) {
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(d);
    const std::uint64_t magnitude = bits & ~(std::uint64_t{1} << 63);
    const auto sign = static_cast<std::uint32_t>(bits >> 63) << 31;
    if (magnitude > (std::uint64_t{0x7ff} << 52)) {
        const auto payload = static_cast<std::uint32_t>((magnitude >> 29) & 0x003fffffu);
        return std::bit_cast<float>(sign | 0x7fc00000u | payload);
    }
    // 2^128 - 2^103, halfway between the largest single and 2^128.
    if (magnitude >= std::bit_cast<std::uint64_t>(0x1.ffffffp127)) return std::bit_cast<float>(sign | 0x7f800000u);
    return static_cast<float>(d);
}

}  // namespace numbers
