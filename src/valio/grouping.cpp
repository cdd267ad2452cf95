#include "valio/grouping.h"

#include <cstring>

#include "console/decimal_text.h"

namespace valio {
namespace {

using con::is_decimal_digit;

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

// How many commas go into s[0, n) ending its integer part at `end`.  An
// insertion only moves what lies at or after its own place, so the places
// before it, and the characters in front of them, stay where they were.
std::size_t comma_count(const char *s, std::ptrdiff_t end) {
    std::size_t count = 0;
    for (std::ptrdiff_t at = end - 3; at > 0; at -= 3)
        if (is_decimal_digit(s[at - 1])) ++count;
    return count;
}

}  // namespace

void group_digits(char *text, std::size_t cap, std::size_t begin,
                  std::size_t length) {
    std::size_t total = std::strlen(text);
    if (begin >= total) return;
    if (length > total - begin) length = total - begin;

    char *s = text + begin;
    std::ptrdiff_t end = integer_end(s, static_cast<std::ptrdiff_t>(length));
    if (end < 0) return;
    std::size_t commas = comma_count(s, end);
    if (commas == 0 || total + commas >= cap) return;

    // Each insertion moves the rest of the text and its terminator one place
    // to the right.
    std::size_t tail = total - begin + 1;  // bytes from s to the terminator, inclusive
    for (std::ptrdiff_t at = end - 3; at > 0; at -= 3) {
        if (!is_decimal_digit(s[at - 1])) continue;
        std::size_t from = static_cast<std::size_t>(at);
        std::memmove(s + from + 1, s + from, tail - from);
        s[from] = ',';
        ++tail;
    }
}

void group_digits(char *text, std::size_t cap) {
    group_digits(text, cap, 0, std::strlen(text));
}

}  // namespace valio
