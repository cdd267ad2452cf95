// Reading decimal texts back: our parse_double against the C library's
// strtod on the same 10,000 texts, in one run; compare the two times.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "console/scan.h"

namespace {

// Round-trip texts ("%.17g") and short answers ("%.6g"), magnitudes 1e-12..1e12.
const std::vector<std::string> &texts() {
    static const std::vector<std::string> all = [] {
        std::mt19937_64 rng(42);
        std::uniform_real_distribution<double> exponent(-12.0, 12.0);
        std::vector<std::string> v;
        char buf[64];
        for (int i = 0; i < 10000; ++i) {
            double x = std::pow(10.0, exponent(rng));
            std::snprintf(buf, sizeof buf, i % 2 ? "%.17g" : "%.6g", x);
            v.emplace_back(buf);
        }
        return v;
    }();
    return all;
}

void BM_strtod(benchmark::State &state) {
    const auto &t = texts();
    for (auto _ : state)
        for (const std::string &s : t) benchmark::DoNotOptimize(std::strtod(s.c_str(), nullptr));
    state.SetItemsProcessed(state.iterations() * static_cast<long>(t.size()));
}

void BM_parse_double(benchmark::State &state) {
    const auto &t = texts();
    for (auto _ : state)
        for (const std::string &s : t) benchmark::DoNotOptimize(con::parse_double(s.c_str(), nullptr));
    state.SetItemsProcessed(state.iterations() * static_cast<long>(t.size()));
}

void BM_scan_lf(benchmark::State &state) {
    const auto &t = texts();
    double d;
    for (auto _ : state)
        for (const std::string &s : t) {
            benchmark::DoNotOptimize(con::scan(s.c_str(), "%lf", &d));
            benchmark::DoNotOptimize(d);
        }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(t.size()));
}

BENCHMARK(BM_strtod);
BENCHMARK(BM_parse_double);
BENCHMARK(BM_scan_lf);

}  // namespace

BENCHMARK_MAIN();
