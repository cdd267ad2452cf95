// vpr("", &x, "lf") against one printf of its final format, "%.*f" with the
// count prec finds (worked out before timing), on the same values in one run.
// Standard output goes to /dev/null for both; the report goes to stderr.
// The figure that matters is the ratio vpr / printf of each value set,
// printed at the end: each side runs five times and the ratio takes the
// fastest run of each, so that a busy machine slowing one run down does not
// decide it.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "ratio_reporter.h"
#include "valio/valio.h"

using benchio::RatioReporter;

namespace {

struct Sample {
    double value;
    int count;  // what prec finds for "lf"
};

std::vector<Sample> with_counts(std::vector<double> values) {
    std::vector<Sample> samples;
    for (double x : values) samples.push_back({x, prec(&x, "lf")});
    return samples;
}

// Values as a calculator's operator types them: up to 8 decimals, up to 1e6.
const std::vector<Sample> &short_decimals() {
    static const std::vector<Sample> all = [] {
        std::mt19937_64 rng(7);
        std::uniform_real_distribution<double> whole(0, 1e6);
        std::vector<double> v;
        for (int i = 0; i < 10000; ++i)
            v.push_back(std::floor(whole(rng)) / std::pow(10.0, static_cast<double>(rng() % 9)));
        return with_counts(v);
    }();
    return all;
}

// Computed results, magnitudes 1e-6..1e6: nearly all need 9 or 10 decimals.
const std::vector<Sample> &computed() {
    static const std::vector<Sample> all = [] {
        std::mt19937_64 rng(8);
        std::uniform_real_distribution<double> exponent(-6, 6);
        std::vector<double> v;
        for (int i = 0; i < 10000; ++i) v.push_back(std::pow(10.0, exponent(rng)));
        return with_counts(v);
    }();
    return all;
}

template <const std::vector<Sample> &(*Set)()>
void BM_vpr(benchmark::State &state) {
    const auto &samples = Set();
    for (auto _ : state)
        for (const Sample &s : samples) vpr("", &s.value, "lf");
    state.SetItemsProcessed(state.iterations() * static_cast<long>(samples.size()));
}

template <const std::vector<Sample> &(*Set)()>
void BM_printf(benchmark::State &state) {
    const auto &samples = Set();
    for (auto _ : state)
        for (const Sample &s : samples) std::printf("%.*f", s.count, s.value);
    state.SetItemsProcessed(state.iterations() * static_cast<long>(samples.size()));
}

constexpr int kRepetitions = 5;
BENCHMARK(BM_printf<short_decimals>)->Repetitions(kRepetitions);
BENCHMARK(BM_vpr<short_decimals>)->Repetitions(kRepetitions);
BENCHMARK(BM_printf<computed>)->Repetitions(kRepetitions);
BENCHMARK(BM_vpr<computed>)->Repetitions(kRepetitions);

void report_ratio(const RatioReporter &reporter, const char *set) {
    const std::string suffix = std::string("<") + set + ">";
    double ours = reporter.time("BM_vpr" + suffix), theirs = reporter.time("BM_printf" + suffix);
    if (ours > 0 && theirs > 0)
        std::cerr << "vpr(\"\", &x, \"lf\") / printf(\"%.*f\"), " << set << ": " << ours / theirs
                  << "\n";
}

}  // namespace

int main(int argc, char **argv) {
    benchmark::Initialize(&argc, argv);
    if (!std::freopen("/dev/null", "w", stdout)) return 1;
    RatioReporter reporter;
    reporter.SetOutputStream(&std::cerr);
    reporter.SetErrorStream(&std::cerr);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    report_ratio(reporter, "short_decimals");
    report_ratio(reporter, "computed");
    benchmark::Shutdown();
    return 0;
}
