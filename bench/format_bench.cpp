// "%.8lf" into a buffer: our engines::format against the fastest standard peer,
// std::to_chars(fixed, 8), and against the C library's snprintf, on the same
// 10,000 values in one run.  The figures that matter are the ratios printed
// at the end, "ours / peer".
#include <benchmark/benchmark.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

#include "engines/format.h"
#include "ratio_reporter.h"

namespace {

// Log-uniform magnitudes 1e-9..1e15, both signs, fixed seed.
const std::vector<double> &values() {
    static const std::vector<double> all = [] {
        std::mt19937_64 rng(20261222);
        std::uniform_real_distribution<double> exponent(-9.0, 15.0);
        std::vector<double> v;
        for (int i = 0; i < 10000; ++i) {
            double x = std::pow(10.0, exponent(rng));
            v.push_back(rng() & 1 ? -x : x);
        }
        return v;
    }();
    return all;
}

// Big enough for "%.8lf" of 1e15 (a sign, 16 digits, a point and 8 decimals).
constexpr std::size_t kText = 32;

template <class Fn>
void each_value(benchmark::State &state, Fn fn) {
    char buf[kText];
    for (auto _ : state)
        for (double v : values()) {
            benchmark::DoNotOptimize(fn(buf, v));
            benchmark::ClobberMemory();
        }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(values().size()));
}

void BM_snprintf(benchmark::State &state) {
    each_value(state, [](char *buf, double v) { return std::snprintf(buf, kText, "%.8lf", v); });
}

void BM_to_chars(benchmark::State &state) {
    each_value(state, [](char *buf, double v) {
        auto r = std::to_chars(buf, buf + kText - 1, v, std::chars_format::fixed, 8);
        *r.ptr = '\0';
        return r.ptr;
    });
}

void BM_con_format(benchmark::State &state) {
    each_value(state, [](char *buf, double v) { return engines::format(buf, kText, "%.8lf", v); });
}

BENCHMARK(BM_snprintf);
BENCHMARK(BM_to_chars);
BENCHMARK(BM_con_format);

}  // namespace

int main(int argc, char **argv) {
    return benchio::run_and_report(
        argc, argv,
        {{"engines::format(\"%.8lf\") / std::to_chars(fixed, 8)", "BM_con_format", "BM_to_chars"},
         {"engines::format(\"%.8lf\") / snprintf(\"%.8lf\")", "BM_con_format", "BM_snprintf"}});
}
