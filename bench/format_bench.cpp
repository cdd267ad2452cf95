// "%.8lf" into a buffer: our con::format against the C library's snprintf on
// the same 10,000 values, in one run.  The figure that matters is the ratio of
// the two times, printed at the end ("ours / C library").  Each side runs
// five times and the ratio takes the fastest run of each, so that a busy
// machine slowing one run down does not decide it.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "console/format.h"
#include "ratio_reporter.h"

using benchio::RatioReporter;

namespace {

// Log-uniform magnitudes 1e-12..1e12, both signs, fixed seed.
const std::vector<double> &values() {
    static const std::vector<double> all = [] {
        std::mt19937_64 rng(20261222);
        std::uniform_real_distribution<double> exponent(-12.0, 12.0);
        std::vector<double> v;
        for (int i = 0; i < 10000; ++i) {
            double x = std::pow(10.0, exponent(rng));
            v.push_back(rng() & 1 ? -x : x);
        }
        return v;
    }();
    return all;
}

// Big enough for "%.8lf" of 1e12 (a sign, 13 digits, a point and 8 decimals).
constexpr std::size_t kText = 32;

void BM_snprintf(benchmark::State &state) {
    char buf[kText];
    for (auto _ : state)
        for (double v : values()) {
            benchmark::DoNotOptimize(std::snprintf(buf, sizeof buf, "%.8lf", v));
            benchmark::ClobberMemory();
        }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(values().size()));
}

void BM_con_format(benchmark::State &state) {
    char buf[kText];
    for (auto _ : state)
        for (double v : values()) {
            benchmark::DoNotOptimize(con::format(buf, sizeof buf, "%.8lf", v));
            benchmark::ClobberMemory();
        }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(values().size()));
}

constexpr int kRepetitions = 5;
BENCHMARK(BM_snprintf)->Repetitions(kRepetitions);
BENCHMARK(BM_con_format)->Repetitions(kRepetitions);

}  // namespace

int main(int argc, char **argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    double ours = reporter.time("BM_con_format"), theirs = reporter.time("BM_snprintf");
    if (ours > 0 && theirs > 0)
        std::printf("\"%%.8lf\" into a buffer, ours / C library: %.3f\n", ours / theirs);
    benchmark::Shutdown();
    return 0;
}
