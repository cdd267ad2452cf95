// The count of a word's leading zero bits, for a word that is not zero.
//
// On x86-64 the baseline has only BSR for it, which some processors take
// several cycles for, and the count lies on the longest chain of every
// number's rounding.  LZCNT takes one, and a processor without it runs the
// same bytes as BSR (the prefix that tells them apart is ignored there),
// which gives 63 minus the count instead.  Counting 1 the same way tells
// which of the two ran: LZCNT gives 63, BSR 0, so one exclusive or with it
// and 63 makes the count on every processor, and that second count is off
// the chain.
#pragma once

#include <bit>
#include <cstdint>

namespace numbers {

#if defined(__x86_64__) && defined(__GNUC__)
namespace detail {
inline std::uint64_t lzcnt_or_bsr(std::uint64_t w) {
    std::uint64_t r;
    asm("lzcnt %1, %0" : "=r"(r) : "rm"(w) : "cc");
    return r;
}
}  // namespace detail

inline int leading_zeros(std::uint64_t w) {
    const std::uint64_t fix = detail::lzcnt_or_bsr(1) ^ 63;  // 0 for LZCNT, 63 for BSR
    return static_cast<int>(detail::lzcnt_or_bsr(w) ^ fix);
}
#else
inline int leading_zeros(std::uint64_t w) { return std::countl_zero(w); }
#endif

}  // namespace numbers
