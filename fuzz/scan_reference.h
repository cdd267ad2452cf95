// The grammar of the formatted scan, read here independently of the
// scanner: white space, integers that wrap modulo 2^64, decimal floating
// texts.
#pragma once

#include <cstdint>
#include <string>

namespace fz {

inline bool space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
inline bool digit(char c) { return c >= '0' && c <= '9'; }

inline std::size_t skip_space(const std::string &t) {
    std::size_t i = 0;
    while (i < t.size() && space(t[i])) ++i;
    return i;
}

// Length of [+-] digits starting at i, or 0 when there is no digit.
inline std::size_t integer_length(const std::string &t, std::size_t i) {
    std::size_t j = i;
    if (j < t.size() && (t[j] == '+' || t[j] == '-')) ++j;
    std::size_t first = j;
    while (j < t.size() && digit(t[j])) ++j;
    return j > first ? j - i : 0;
}

// Length of [+-] digits [. digits] [(e|E) [+-] digits] (one mantissa digit at
// least) starting at i, or 0.
inline std::size_t decimal_length(const std::string &t, std::size_t i) {
    std::size_t j = i, digits = 0;
    if (j < t.size() && (t[j] == '+' || t[j] == '-')) ++j;
    for (; j < t.size() && digit(t[j]); ++j) ++digits;
    if (j < t.size() && t[j] == '.')
        for (++j; j < t.size() && digit(t[j]); ++j) ++digits;
    if (digits == 0) return 0;
    if (j < t.size() && (t[j] == 'e' || t[j] == 'E')) {
        std::size_t k = j + 1;
        if (k < t.size() && (t[k] == '+' || t[k] == '-')) ++k;
        if (k < t.size() && digit(t[k])) {
            while (k < t.size() && digit(t[k])) ++k;
            j = k;
        }
    }
    return j - i;
}

inline std::uint64_t wrapped(const std::string &number) {
    std::uint64_t v = 0;
    std::size_t i = 0;
    bool negative = number[0] == '-';
    if (number[0] == '+' || number[0] == '-') i = 1;
    for (; i < number.size(); ++i) v = v * 10 + static_cast<std::uint64_t>(number[i] - '0');
    return negative ? ~v + 1 : v;
}

}  // namespace fz
