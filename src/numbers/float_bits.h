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

// The three fields of an IEEE value: value = (-1)^negative x 1.fraction x
// 2^(biased - bias) for a normal one; biased is 0 for zeros and subnormals
// and all ones (infinite_biased) for infinities and NaNs.
struct FloatFields {
    std::uint64_t fraction;
    int biased;
    bool negative;
};

template <class F>
struct FieldWidths;
template <>
struct FieldWidths<double> {
    using Bits = std::uint64_t;
    static constexpr int fraction_bits = 52, exponent_bits = 11;
};
template <>
struct FieldWidths<float> {
    using Bits = std::uint32_t;
    static constexpr int fraction_bits = 23, exponent_bits = 8;
};

template <class F>
inline constexpr int infinite_biased = (1 << FieldWidths<F>::exponent_bits) - 1;

// The one decoder of a float's or a double's bits.
template <class F>
constexpr FloatFields fields_of(F x) {
    using W = FieldWidths<F>;
    const auto bits = std::bit_cast<typename W::Bits>(x);
    const auto fraction = static_cast<std::uint64_t>(bits & ((typename W::Bits{1} << W::fraction_bits) - 1));
    const auto biased = static_cast<int>((bits >> W::fraction_bits) & static_cast<unsigned>(infinite_biased<F>));
    return {fraction, biased, (bits >> (W::fraction_bits + W::exponent_bits)) != 0};
}

inline bool is_finite(double x) { return fields_of(x).biased != infinite_biased<double>; }

// +0 or -0.  Told by the bits: g++ may compare with zero before the test of
// a NaN that guards the comparison (it does on 32-bit Arm), and comparing a
// signalling NaN raises the invalid operation.
inline bool is_zero(double x) { return (std::bit_cast<std::uint64_t>(x) << 1) == 0; }

inline bool is_nan(double x) {
    const FloatFields f = fields_of(x);
    return f.biased == infinite_biased<double> && f.fraction != 0;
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
