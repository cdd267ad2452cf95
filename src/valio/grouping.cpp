#include "valio/grouping.h"

#include <cstring>

#include "numbers/decimal_text.h"
#include "numbers/digit_groups.h"

namespace valio {
namespace {

using numbers::is_decimal_digit;

// Where the integer part of the number in s[0, n) ends: the offset of its last
// ".", else of its first " E", else just past its last digit; -1 when it holds
// no digit at all.
std::ptrdiff_t integer_end(const char *s, std::ptrdiff_t n) {
    for (std::ptrdiff_t i = n; i-- > 0;)
        if (s[i] == '.') return i;
    for (std::ptrdiff_t i = 0; i + 1 < n; ++i)
        if (s[i] == ' ' && s[i + 1] == 'E') return i;
    for (std::ptrdiff_t i = n; i-- > 0;)
        if (is_decimal_digit(s[i])) return i + 1;
    return -1;
}

}  // namespace

std::size_t group_digits(char *text, std::size_t cap, std::size_t begin, std::size_t length) {
    std::size_t total = std::strlen(text);
    if (begin >= total) return 0;
    if (length > total - begin) length = total - begin;

    char *s = text + begin;
    std::ptrdiff_t end = integer_end(s, static_cast<std::ptrdiff_t>(length));
    if (end < 0) return 0;
    // An insertion only moves what lies at or after its own place, so the
    // places before it, and the characters in front of them, stay where
    // they were.
    const auto digit_before = [s](std::ptrdiff_t at) { return is_decimal_digit(s[at - 1]); };
    const auto commas = static_cast<std::size_t>(numbers::comma_places(end, digit_before, [](std::ptrdiff_t) {}));
    if (commas == 0 || total + commas >= cap) return 0;

    // One pass from the terminator back: every byte moves right by the
    // commas that go in at or before its place, and each comma lands just
    // in front of the bytes it pushed.  Bytes before a place are read before
    // anything is written there.
    auto shift = static_cast<std::ptrdiff_t>(commas);
    auto from = static_cast<std::ptrdiff_t>(total - begin);  // the terminator
    numbers::comma_places(end, digit_before, [&](std::ptrdiff_t at) {
        for (; from >= at; --from) s[from + shift] = s[from];
        --shift;
        s[at + shift] = ',';
    });
    return commas;
}

std::size_t group_digits(char *text, std::size_t cap) { return group_digits(text, cap, 0, std::strlen(text)); }

}  // namespace valio
