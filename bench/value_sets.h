// The two value sets every benchmark also runs on, the same in each:
//   R: 10,000 doubles, magnitude log-uniform from 1e-12 to 1e12, random sign:
//      what computations give;
//   S: 10,000 short decimals as people type them: half picked from a few
//      common answers, half random decimals of 1 to 6 integer digits and 0 to
//      4 decimals, a fifth of them negative.
// Each comes as values and as texts (R printed with "%.17g", S as typed).
#pragma once

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace benchio {

inline const std::vector<double> &set_r() {
    static const std::vector<double> all = [] {
        std::mt19937_64 rng(2027);
        std::uniform_real_distribution<double> exponent(-12.0, 12.0);
        std::vector<double> v;
        for (int i = 0; i < 10000; ++i) {
            const double x = std::pow(10.0, exponent(rng));
            v.push_back(rng() & 1 ? -x : x);
        }
        return v;
    }();
    return all;
}

inline const std::vector<std::string> &set_r_texts() {
    static const std::vector<std::string> all = [] {
        std::vector<std::string> v;
        for (double x : set_r()) {
            char text[32];
            std::snprintf(text, sizeof text, "%.17g", x);
            v.emplace_back(text);
        }
        return v;
    }();
    return all;
}

inline const std::vector<std::string> &set_s_texts() {
    static const std::vector<std::string> all = [] {
        static const char *const common[] = {"2.0", "0.1", "123.456", "42",  "1234.5678",
                                             "99.99", "2.5", "1e6",   "0.3", "-1.5"};
        std::mt19937_64 rng(1998);
        std::vector<std::string> v;
        for (int i = 0; i < 10000; ++i) {
            std::string t;
            if (rng() % 2) {
                t = common[rng() % std::size(common)];
            } else {
                const std::size_t whole = 1 + rng() % 6, decimals = rng() % 5;
                t += static_cast<char>((whole == 1 ? '0' : '1') + rng() % (whole == 1 ? 10 : 9));
                while (t.size() < whole) t += static_cast<char>('0' + rng() % 10);
                if (decimals > 0) t += '.';
                for (std::size_t d = 0; d < decimals; ++d) t += static_cast<char>('0' + rng() % 10);
            }
            if (rng() % 5 == 0 && t[0] != '-') t.insert(0, 1, '-');
            v.push_back(t);
        }
        return v;
    }();
    return all;
}

inline const std::vector<double> &set_s() {
    static const std::vector<double> all = [] {
        std::vector<double> v;
        for (const std::string &t : set_s_texts()) v.push_back(std::strtod(t.c_str(), nullptr));
        return v;
    }();
    return all;
}

}  // namespace benchio
