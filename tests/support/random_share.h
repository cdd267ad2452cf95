// How many values a long random comparison runs in this build.  On the
// build's own machine each runs its full count, and so it does under wine,
// which runs Windows code at full speed.  Under an emulator (qemu) every
// instruction is emulated: there each runs a fifth.  Under AddressSanitizer
// every memory access is checked, at a cost that differs from one comparison
// to another, so each names its own part for a sanitizer build.  Every long
// random comparison takes its count from here.
#pragma once

namespace share {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool sanitized_build = true;
#else
inline constexpr bool sanitized_build = false;
#endif

// The build system defines VANTREL_EMULATED_TARGET for a target run under
// an emulator.
#if defined(VANTREL_EMULATED_TARGET)
inline constexpr bool emulated_target = true;
#else
inline constexpr bool emulated_target = false;
#endif

inline constexpr int emulated_divisor = 5;

// What a full count is divided by here: `sanitized` in a sanitizer build.
constexpr int random_divisor(int sanitized = 1) {
    return sanitized_build ? sanitized : emulated_target ? emulated_divisor : 1;
}

// A comparison's count of values here, of `full` on the build's own machine;
// a sanitizer build runs full / sanitized of them.
constexpr int random_count(int full, int sanitized = 1) { return full / random_divisor(sanitized); }

}  // namespace share
