// Reading decimal texts: engines::scan("%lf") and engines::parse_double against the
// fastest standard peer, std::from_chars, and against strtod, on the same
// 10,000 texts of 1 to 17 significant digits in one run.  The figures that
// matter are the ratios printed at the end, "ours / peer".
#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "engines/scan.h"
#include "ratio_reporter.h"

namespace {

// 1 to 17 digits with the point anywhere among them or around them, some
// with an exponent, as answers and round-trip texts are written.
const std::vector<std::string> &texts() {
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

template <class Fn>
void each_text(benchmark::State &state, Fn fn) {
    const auto &t = texts();
    for (auto _ : state)
        for (const std::string &s : t) benchmark::DoNotOptimize(fn(s));
    state.SetItemsProcessed(state.iterations() * static_cast<long>(t.size()));
}

void BM_strtod(benchmark::State &state) {
    each_text(state, [](const std::string &s) { return std::strtod(s.c_str(), nullptr); });
}

void BM_from_chars(benchmark::State &state) {
    each_text(state, [](const std::string &s) {
        double d = 0;
        // from_chars takes no "+" and needs the end: both are the caller's.
        const char *p = s.c_str();
        std::from_chars(p, p + std::strlen(p), d);
        return d;
    });
}

void BM_parse_double(benchmark::State &state) {
    each_text(state, [](const std::string &s) { return engines::parse_double(s.c_str(), nullptr); });
}

void BM_scan_lf(benchmark::State &state) {
    each_text(state, [](const std::string &s) {
        double d = 0;
        engines::scan(s.c_str(), "%lf", &d);
        return d;
    });
}

BENCHMARK(BM_strtod);
BENCHMARK(BM_from_chars);
BENCHMARK(BM_parse_double);
BENCHMARK(BM_scan_lf);

}  // namespace

int main(int argc, char **argv) {
    return benchio::run_and_report(
        argc, argv,
        {{"engines::scan(\"%lf\") / std::from_chars", "BM_scan_lf", "BM_from_chars"},
         {"engines::parse_double / std::from_chars", "BM_parse_double", "BM_from_chars"},
         {"engines::scan(\"%lf\") / strtod", "BM_scan_lf", "BM_strtod"}});
}
