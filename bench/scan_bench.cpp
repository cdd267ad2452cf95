// Reading decimal texts: engines::scan("%lf") and engines::parse_double against the
// fastest peers, fast_float::from_chars and std::from_chars, and against
// double-conversion and strtod, in one run on three sets of 10,000 texts:
// 1 to 17 significant digits, R printed with "%.17g" and S as typed (see
// value_sets.h).  The figures that matter are the ratios printed at the end,
// "ours / peer".
#include <benchmark/benchmark.h>
#include <double-conversion/double-conversion.h>
#include <fast_float/fast_float.h>

#include <cfenv>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "engines/scan.h"
#include "ratio_reporter.h"
#include "value_sets.h"

namespace {

// 1 to 17 digits with the point anywhere among them or around them, some
// with an exponent, as answers and round-trip texts are written.
const std::vector<std::string> &digit_texts() {
    static const std::vector<std::string> all = [] {
        std::mt19937_64 rng(42);
        std::vector<std::string> v;
        for (int i = 0; i < 10000; ++i) {
            const std::size_t n = 1 + rng() % 17;
            std::string digits;
            digits += static_cast<char>('1' + rng() % 9);
            while (digits.size() < n) digits += static_cast<char>('0' + rng() % 10);
            const std::size_t point = rng() % (n + 1);
            // Built by appending: GCC 12 at -O3 takes "literal" + string for
            // an overlapping copy (-Wrestrict).
            std::string t;
            if (point == 0) t += '0';
            t.append(digits, 0, point);
            if (point < n) {
                t += '.';
                t.append(digits, point);
            }
            if (rng() % 4 == 0) {
                t += 'e';
                t += std::to_string(static_cast<int>(rng() % 40) - 20);
            }
            if (rng() % 2) t.insert(0, 1, '-');
            v.push_back(t);
        }
        return v;
    }();
    return all;
}

using TextSet = const std::vector<std::string> &(*)();

template <class Fn>
void each_text(benchmark::State &state, TextSet set, Fn fn) {
    const auto &t = set();
    for (auto _ : state)
        for (const std::string &s : t) benchmark::DoNotOptimize(fn(s));
    state.SetItemsProcessed(state.iterations() * static_cast<long>(t.size()));
}

template <TextSet Set>
void BM_strtod(benchmark::State &state) {
    each_text(state, Set, [](const std::string &s) { return std::strtod(s.c_str(), nullptr); });
}

// The peers are handed the text's end, which they need and ours finds.
template <TextSet Set>
void BM_from_chars(benchmark::State &state) {
    each_text(state, Set, [](const std::string &s) {
        double d = 0;
        std::from_chars(s.data(), s.data() + s.size(), d);
        return d;
    });
}

template <TextSet Set>
void BM_fast_float(benchmark::State &state) {
    each_text(state, Set, [](const std::string &s) {
        double d = 0;
        fast_float::from_chars(s.data(), s.data() + s.size(), d);
        return d;
    });
}

// fast_float without its floating-point shortcut (w / 10^k in the FPU, taken
// only when the rounding mode is to nearest): its integer path, the one our
// scanner is held to, as it must raise no floating-point flag and read the
// same value in every rounding mode.  The mode is set upward for the
// timing; on these texts the values differ from nearest's, the work not.
template <TextSet Set>
void BM_fast_float_integer(benchmark::State &state) {
    const int mode = std::fegetround();
    std::fesetround(FE_UPWARD);
    each_text(state, Set, [](const std::string &s) {
        double d = 0;
        fast_float::from_chars(s.data(), s.data() + s.size(), d);
        return d;
    });
    std::fesetround(mode);
}

template <TextSet Set>
void BM_double_conversion(benchmark::State &state) {
    static const double_conversion::StringToDoubleConverter converter(
        double_conversion::StringToDoubleConverter::ALLOW_TRAILING_JUNK, 0.0, 0.0, nullptr, nullptr);
    each_text(state, Set, [](const std::string &s) {
        int used = 0;
        return converter.StringToDouble(s.data(), static_cast<int>(s.size()), &used);
    });
}

template <TextSet Set>
void BM_parse_double(benchmark::State &state) {
    each_text(state, Set, [](const std::string &s) { return engines::parse_double(s.c_str(), nullptr); });
}

template <TextSet Set>
void BM_scan_lf(benchmark::State &state) {
    each_text(state, Set, [](const std::string &s) {
        double d = 0;
        engines::scan(s.c_str(), "%lf", &d);
        return d;
    });
}

#define ON_EVERY_SET(bm)                      \
    BENCHMARK(bm<digit_texts>);               \
    BENCHMARK(bm<benchio::set_r_texts>);      \
    BENCHMARK(bm<benchio::set_s_texts>)

ON_EVERY_SET(BM_strtod);
ON_EVERY_SET(BM_from_chars);
ON_EVERY_SET(BM_fast_float);
ON_EVERY_SET(BM_fast_float_integer);
ON_EVERY_SET(BM_double_conversion);
ON_EVERY_SET(BM_parse_double);
ON_EVERY_SET(BM_scan_lf);

}  // namespace

int main(int argc, char **argv) {
    return benchio::run_and_report(
        argc, argv,
        {{"R: engines::scan(\"%lf\") / fast_float::from_chars", "BM_scan_lf<benchio::set_r_texts>",
          "BM_fast_float<benchio::set_r_texts>"},
         {"S: engines::scan(\"%lf\") / fast_float::from_chars", "BM_scan_lf<benchio::set_s_texts>",
          "BM_fast_float<benchio::set_s_texts>"},
         {"1-17 digits: engines::scan(\"%lf\") / fast_float::from_chars", "BM_scan_lf<digit_texts>",
          "BM_fast_float<digit_texts>"},
         {"R: engines::scan(\"%lf\") / fast_float::from_chars, its integer path", "BM_scan_lf<benchio::set_r_texts>",
          "BM_fast_float_integer<benchio::set_r_texts>"},
         {"S: engines::scan(\"%lf\") / fast_float::from_chars, its integer path", "BM_scan_lf<benchio::set_s_texts>",
          "BM_fast_float_integer<benchio::set_s_texts>"},
         {"R: engines::parse_double / fast_float::from_chars", "BM_parse_double<benchio::set_r_texts>",
          "BM_fast_float<benchio::set_r_texts>"},
         {"S: engines::parse_double / fast_float::from_chars", "BM_parse_double<benchio::set_s_texts>",
          "BM_fast_float<benchio::set_s_texts>"},
         {"R: engines::scan(\"%lf\") / std::from_chars", "BM_scan_lf<benchio::set_r_texts>",
          "BM_from_chars<benchio::set_r_texts>"},
         {"S: engines::scan(\"%lf\") / std::from_chars", "BM_scan_lf<benchio::set_s_texts>",
          "BM_from_chars<benchio::set_s_texts>"},
         {"1-17 digits: engines::scan(\"%lf\") / std::from_chars", "BM_scan_lf<digit_texts>",
          "BM_from_chars<digit_texts>"},
         {"R: engines::scan(\"%lf\") / double-conversion", "BM_scan_lf<benchio::set_r_texts>",
          "BM_double_conversion<benchio::set_r_texts>"},
         {"S: engines::scan(\"%lf\") / double-conversion", "BM_scan_lf<benchio::set_s_texts>",
          "BM_double_conversion<benchio::set_s_texts>"},
         {"R: engines::scan(\"%lf\") / strtod", "BM_scan_lf<benchio::set_r_texts>",
          "BM_strtod<benchio::set_r_texts>"},
         {"S: engines::scan(\"%lf\") / strtod", "BM_scan_lf<benchio::set_s_texts>",
          "BM_strtod<benchio::set_s_texts>"}});
}
