// An exact reference for the digits of floating values, written apart from
// the code it checks: the full decimal expansion of m x 2^e (always finite),
// then the two roundings on that digit string, then the texts of "%.Nf",
// "%.Ne" and "%.Ng" built from it.  Slow and simple on purpose.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace exact {

// A nonnegative integer in base 10^9, least significant limb first.
using Big = std::vector<std::uint32_t>;
constexpr std::uint64_t kBase = 1000000000;

inline void mul_small(Big &b, std::uint32_t k) {
    std::uint64_t carry = 0;
    for (auto &limb : b) {
        std::uint64_t v = limb * std::uint64_t{k} + carry;
        limb = static_cast<std::uint32_t>(v % kBase);
        carry = v / kBase;
    }
    while (carry) {
        b.push_back(static_cast<std::uint32_t>(carry % kBase));
        carry /= kBase;
    }
}

inline std::string decimal(const Big &b) {
    std::string s = std::to_string(b.back());
    for (std::size_t i = b.size() - 1; i-- > 0;) {
        std::string limb = std::to_string(b[i]);
        s += std::string(9 - limb.size(), '0') + limb;
    }
    return s;
}

// |v| = 0.digits x 10^point, digits without leading zeros (empty for zero).
struct Expansion {
    std::string digits;
    int point = 0;
};

// m x 2^e exactly: m x 2^e for e >= 0, m x 5^-e / 10^-e otherwise.
inline Expansion expand(std::uint64_t m, int e) {
    Expansion x;
    if (m == 0) return x;
    Big b{static_cast<std::uint32_t>(m % kBase), static_cast<std::uint32_t>(m / kBase % kBase),
          static_cast<std::uint32_t>(m / kBase / kBase)};
    while (b.size() > 1 && b.back() == 0) b.pop_back();
    int twos = e > 0 ? e : 0, fives = e < 0 ? -e : 0;
    for (; twos >= 29; twos -= 29) mul_small(b, 1u << 29);
    for (; twos > 0; --twos) mul_small(b, 2);
    for (; fives >= 13; fives -= 13) mul_small(b, 1220703125u);  // 5^13
    for (; fives > 0; --fives) mul_small(b, 5);
    x.digits = decimal(b);
    x.point = static_cast<int>(x.digits.size()) + (e < 0 ? e : 0);
    return x;
}

inline Expansion expand(double v) {
    int e = 0;
    double f = std::frexp(std::fabs(v), &e);
    return expand(static_cast<std::uint64_t>(std::ldexp(f, 53)), e - 53);
}

inline Expansion expand(long double v) {
    int e = 0;
    long double f = std::frexp(std::fabs(v), &e);
    return expand(static_cast<std::uint64_t>(std::ldexp(f, 64)), e - 64);
}

// Adds one unit at the last digit of s (all digits), carrying; true when the
// carry makes a new leading digit.
inline bool increment(std::string &s) {
    for (std::size_t i = s.size(); i-- > 0;) {
        if (s[i] != '9') {
            ++s[i];
            return false;
        }
        s[i] = '0';
    }
    s.insert(s.begin(), '1');
    s.pop_back();
    return true;
}

// The first rounding: 16 digits, to nearest, ties to even.  Returns the 16
// digits and adjusts point.  Zero gives sixteen '0' and point 1.
inline std::string sixteen(Expansion x, int &point) {
    if (x.digits.empty()) {
        point = 1;
        return std::string(16, '0');
    }
    point = x.point;
    std::string d = x.digits;
    if (d.size() <= 16) return d + std::string(16 - d.size(), '0');
    std::string head = d.substr(0, 16), tail = d.substr(16);
    bool above = tail[0] > '5' || (tail[0] == '5' && tail.find_first_not_of('0', 1) != std::string::npos);
    bool tie = tail[0] == '5' && !above;
    bool up = above || (tie && (head[15] - '0') % 2 == 1);
    if (up && increment(head)) ++point;
    return head;
}

// The second rounding: half away from zero to `count` significant digits of
// the 16; zero or negative counts give 0 or one unit of the position kept.
// Returns false when the result is zero.
inline bool half_away(std::string &d, int &point, long count) {
    if (count < 16) {
        bool up = count >= 0 && d[static_cast<std::size_t>(count)] >= '5';
        std::string kept = count > 0 ? d.substr(0, static_cast<std::size_t>(count)) : "";
        if (up && count == 0) {
            kept = "1";
            ++point;
        } else if (up && increment(kept)) {
            ++point;
        }
        d = kept + std::string(16 - kept.size(), '0');
    }
    return d.find_first_not_of('0') != std::string::npos;
}

inline char digit_at(const std::string &d, long i) { return i >= 0 && i < 16 ? d[static_cast<std::size_t>(i)] : '0'; }

inline std::string fixed_text(const std::string &d, int point, long decimals) {
    std::string s;
    if (point > 0)
        for (long i = 0; i < point; ++i) s += digit_at(d, i);
    else
        s = "0";
    if (decimals > 0) s += '.';
    for (long i = 0; i < decimals; ++i) s += digit_at(d, point + i);
    return s;
}

inline std::string exponent_text(const std::string &d, int exp, long decimals) {
    std::string s(1, d[0]);
    if (decimals > 0) s += '.';
    for (long i = 1; i <= decimals; ++i) s += digit_at(d, i);
    std::string e = std::to_string(exp < 0 ? -exp : exp);
    if (e.size() < 2) e = "0" + e;
    return s + "e" + (exp < 0 ? "-" : "+") + e;
}

inline std::string strip_zeros(std::string s) {
    if (s.find('.') == std::string::npos) return s;
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s;
}

// The text of "%.<precision><conv>" (conv one of f e g) for a finite value.
template <class T>
std::string text(char conv, long precision, T v) {
    int point = 0;
    std::string d = sixteen(expand(v), point);
    bool zero = v == 0;
    std::string sign = std::signbit(v) && !zero ? "-" : "";
    if (conv == 'f') {
        if (!half_away(d, point, point + precision)) point = 1;
        return sign + fixed_text(d, point, precision);
    }
    if (conv == 'e') {
        half_away(d, point, precision + 1);
        return sign + exponent_text(d, zero ? 0 : point - 1, precision);
    }
    long p = precision == 0 ? 1 : precision;
    if (!half_away(d, point, p)) point = 1;
    long x = zero ? 0 : point - 1;
    if (p > x && x >= -4) return sign + strip_zeros(fixed_text(d, point, p - 1 - x));
    std::string t = exponent_text(d, static_cast<int>(x), p - 1);
    std::size_t e = t.find('e');
    return sign + strip_zeros(t.substr(0, e)) + t.substr(e);
}

}  // namespace exact
