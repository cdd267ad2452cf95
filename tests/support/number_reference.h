// An independent reference for the digits we print: the exact decimal
// expansion of a binary floating value (a small bignum), rounded to 16
// significant digits with ties to even, then half away from zero to what a
// conversion keeps; and the layout of one e/E/f/F/g/G conversion with its
// flags, width and precision.  Slow and plain on purpose, and written apart
// from the code it checks: the tests and the fuzz targets compare the digit
// rule and the formatter against it.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace ref {

// value = 0.d[0]d[1]...d[15] x 10^point, as number_text.h defines it.
struct Sixteen {
    std::string d;  // 16 digits
    int point = 1;
    bool negative = false;
    bool zero = true;
};

// Decimal digits of the mantissa hi x 2^64 + lo (not zero; up to 128 bits,
// as a long double with a 113-bit significand needs) times 2^exp2, and the
// position of the decimal point: value = 0.digits x 10^point.
inline std::string exact_digits_wide(std::uint64_t hi, std::uint64_t lo, int exp2, int &point) {
    constexpr std::uint64_t base = 1000000000;  // limbs of 9 decimal digits
    std::vector<std::uint64_t> limb;            // least significant first
    // limb = limb x factor + addend; factor x base fits 64 bits.
    auto multiply_add = [&](std::uint64_t factor, std::uint64_t addend) {
        std::uint64_t carry = addend;
        for (auto &l : limb) {
            std::uint64_t t = l * factor + carry;
            l = t % base;
            carry = t / base;
        }
        while (carry) {
            limb.push_back(carry % base);
            carry /= base;
        }
    };
    multiply_add(0, hi);
    multiply_add(std::uint64_t{1} << 32, lo >> 32);
    multiply_add(std::uint64_t{1} << 32, lo & 0xffffffffu);
    // Multiplying by 2^k (k > 0), or by 5^k when exp2 = -k, so that
    // m x 2^-k = m x 5^k x 10^-k.
    int k = exp2 < 0 ? -exp2 : exp2;
    for (; k >= 13; k -= 13) multiply_add(exp2 < 0 ? 1220703125ull : 8192ull, 0);
    std::uint64_t rest = 1;
    for (; k > 0; --k) rest *= exp2 < 0 ? 5 : 2;
    multiply_add(rest, 0);
    std::string s = std::to_string(limb.back());
    for (std::size_t i = limb.size() - 1; i-- > 0;) {
        std::string part = std::to_string(limb[i]);
        s += std::string(9 - part.size(), '0') + part;
    }
    point = static_cast<int>(s.size()) + (exp2 < 0 ? exp2 : 0);
    return s;
}

// The same for a mantissa of up to 64 bits.
inline std::string exact_digits(std::uint64_t mantissa, int exp2, int &point) {
    return exact_digits_wide(0, mantissa, exp2, point);
}

// Adds one unit at the last digit of s (all decimal digits); true on a carry
// out of the first digit, which leaves s as "1000...".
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

template <class Float>
Sixteen sixteen(Float value) {
    Sixteen r;
    r.d.assign(16, '0');
    r.negative = std::signbit(value);
    if (value == 0) return r;
    r.zero = false;
    int e = 0;
    Float f = std::frexp(std::fabs(value), &e);  // f in [0.5, 1)
    constexpr int bits = std::numeric_limits<Float>::digits;
    std::string all;
    if constexpr (bits <= 64) {
        auto mantissa = static_cast<std::uint64_t>(std::ldexp(f, bits));
        all = exact_digits(mantissa, e - bits, r.point);
    } else {
        const Float top = std::ldexp(f, 64);
        const auto hi = static_cast<std::uint64_t>(top);
        const auto lo = static_cast<std::uint64_t>(std::ldexp(top - static_cast<Float>(hi), 64));
        all = exact_digits_wide(hi, lo, e - 128, r.point);
    }
    if (all.size() <= 16) {
        r.d = all + std::string(16 - all.size(), '0');
        return r;
    }
    r.d = all.substr(0, 16);
    char next = all[16];
    bool beyond = all.find_first_not_of('0', 17) != std::string::npos;
    bool up = next > '5' || (next == '5' && (beyond || (r.d[15] - '0') % 2 == 1));
    if (up && increment(r.d)) ++r.point;
    return r;
}

// The first `keep` digits of the 16, rounded half away from zero at the next
// one; digits past the 16th are 0.  Returns the kept digits (keep >= 1), and
// raises point on a carry.
inline std::string kept_digits(const Sixteen &s, int keep, int &point) {
    std::string d = s.d;
    if (keep < 16) {
        bool up = d[static_cast<std::size_t>(keep)] >= '5';
        d.resize(static_cast<std::size_t>(keep));
        if (up && increment(d)) ++point;
    } else {
        d += std::string(static_cast<std::size_t>(keep - 16), '0');
    }
    return d;
}

// Fixed form: the digits of |value| x 10^decimals, rounded, as an integer
// text; "0" when it rounds to zero.
inline std::string fixed_units(const Sixteen &s, int decimals) {
    if (s.zero) return "0";
    int keep = s.point + decimals;
    if (keep < 0) return "0";
    if (keep == 0) return s.d[0] >= '5' ? "1" : "0";
    int point = s.point;
    std::string d = kept_digits(s, keep, point);
    return point > s.point ? d + "0" : d;  // a carry: d is "10...0", one digit short
}

inline std::string fixed_body(const Sixteen &s, int decimals, bool alt) {
    std::string units = fixed_units(s, decimals);
    auto p = static_cast<std::size_t>(decimals);
    if (units.size() < p + 1) units.insert(0, p + 1 - units.size(), '0');
    std::string body = units.substr(0, units.size() - p);
    if (p > 0 || alt) body += '.';
    body += units.substr(units.size() - p);
    return body;
}

// Exponent form: the mantissa digits (decimals + 1 of them) and the exponent.
inline std::string exponent_digits(const Sixteen &s, int decimals, int &exponent) {
    if (s.zero) {
        exponent = 0;
        return std::string(static_cast<std::size_t>(decimals) + 1, '0');
    }
    int point = s.point;
    std::string d = kept_digits(s, decimals + 1, point);
    exponent = point - 1;
    return d;
}

inline std::string exponent_body(const Sixteen &s, int decimals, bool alt, char e) {
    int exponent = 0;
    std::string d = exponent_digits(s, decimals, exponent);
    std::string body = d.substr(0, 1);
    if (decimals > 0 || alt) body += '.';
    body += d.substr(1);
    body += e;
    body += exponent < 0 ? '-' : '+';
    std::string x = std::to_string(exponent < 0 ? -exponent : exponent);
    if (x.size() < 2) x.insert(0, "0");
    return body + x;
}

inline std::string general_body(const Sixteen &s, int precision, bool alt, char e) {
    int p = precision == 0 ? 1 : precision;
    int x = 0;
    exponent_digits(s, p - 1, x);
    std::string body = (p > x && x >= -4) ? fixed_body(s, p - 1 - x, alt)
                                          : exponent_body(s, p - 1, alt, e);
    if (alt) return body;
    std::size_t dot = body.find('.');
    if (dot == std::string::npos) return body;
    std::size_t mark = body.find_first_of("eE");
    std::string tail = mark == std::string::npos ? "" : body.substr(mark);
    std::string head = body.substr(0, mark);
    while (head.back() == '0') head.pop_back();
    if (head.back() == '.') head.pop_back();
    return head + tail;
}

struct Spec {
    bool minus = false, plus = false, space = false, alt = false, zero = false;
    int width = 0;
    int precision = -1;  // -1: none given
    char letter = 'f';
};

// The text of one floating conversion of a finite value.
template <class Float>
std::string floating(Float value, const Spec &spec) {
    Sixteen s = sixteen(value);
    char letter = spec.letter;
    bool upper = letter == 'E' || letter == 'G';
    int precision = spec.precision < 0 ? 6 : spec.precision;
    std::string body;
    switch (letter) {
    case 'f': case 'F': body = fixed_body(s, precision, spec.alt); break;
    case 'e': case 'E': body = exponent_body(s, precision, spec.alt, upper ? 'E' : 'e'); break;
    default: body = general_body(s, precision, spec.alt, upper ? 'E' : 'e'); break;
    }
    std::string sign = (s.negative && !s.zero) ? "-" : spec.plus ? "+" : spec.space ? " " : "";
    auto width = static_cast<std::size_t>(spec.width);
    std::size_t length = sign.size() + body.size();
    if (length >= width) return sign + body;
    std::string pad(width - length, spec.zero && !spec.minus ? '0' : ' ');
    if (spec.minus) return sign + body + pad;
    if (spec.zero) return sign + pad + body;
    return pad + sign + body;
}

}  // namespace ref
