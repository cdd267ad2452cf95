// vpr against one printf of its final format, with the count worked out
// before timing, on the same values in one run: vpr("", &x, "lf") against
// printf("%.*f", n, x), and vpr("", &x, "le"), whose engineering stage
// rewrites every text, against printf("%.*e", n, x) with n = prec(&x, "le").
// Standard output goes to /dev/null for both; the report goes to stderr.
// The figures that matter are the ratios vpr / printf printed at the end.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

#include "ratio_reporter.h"
#include "valio/valio.h"

namespace {

struct Sample {
    double value;
    int count;  // what prec finds for the set's spec
};

std::vector<Sample> with_counts(const std::vector<double> &values, const char *spec) {
    std::vector<Sample> samples;
    for (double x : values) samples.push_back({x, prec(&x, spec)});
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
        return with_counts(v, "lf");
    }();
    return all;
}

// Log-uniform magnitudes from `lowest` to `highest` (powers of ten), both signs.
std::vector<double> spread(unsigned seed, double lowest, double highest) {
    std::mt19937_64 rng(seed);
    std::uniform_real_distribution<double> exponent(lowest, highest);
    std::vector<double> v;
    for (int i = 0; i < 10000; ++i) {
        const double x = std::pow(10.0, exponent(rng));
        v.push_back(rng() & 1 ? -x : x);
    }
    return v;
}

// Computed results, magnitudes 1e-6..1e6: nearly all need 9 or 10 decimals.
const std::vector<Sample> &computed() {
    static const std::vector<Sample> all = with_counts(spread(8, -6, 6), "lf");
    return all;
}

// Engineering texts: magnitudes 1e-12..1e12 under "le".
const std::vector<Sample> &engineering() {
    static const std::vector<Sample> all = with_counts(spread(9, -12, 12), "le");
    return all;
}

template <const std::vector<Sample> &(*Set)()>
void BM_vpr_lf(benchmark::State &state) {
    const auto &samples = Set();
    for (auto _ : state)
        for (const Sample &s : samples) vpr("", &s.value, "lf");
    state.SetItemsProcessed(state.iterations() * static_cast<long>(samples.size()));
}

template <const std::vector<Sample> &(*Set)()>
void BM_printf_f(benchmark::State &state) {
    const auto &samples = Set();
    for (auto _ : state)
        for (const Sample &s : samples) std::printf("%.*f", s.count, s.value);
    state.SetItemsProcessed(state.iterations() * static_cast<long>(samples.size()));
}

void BM_vpr_le(benchmark::State &state) {
    for (auto _ : state)
        for (const Sample &s : engineering()) vpr("", &s.value, "le");
    state.SetItemsProcessed(state.iterations() * static_cast<long>(engineering().size()));
}

void BM_printf_e(benchmark::State &state) {
    for (auto _ : state)
        for (const Sample &s : engineering()) std::printf("%.*e", s.count, s.value);
    state.SetItemsProcessed(state.iterations() * static_cast<long>(engineering().size()));
}

BENCHMARK(BM_printf_f<short_decimals>);
BENCHMARK(BM_vpr_lf<short_decimals>);
BENCHMARK(BM_printf_f<computed>);
BENCHMARK(BM_vpr_lf<computed>);
BENCHMARK(BM_printf_e);
BENCHMARK(BM_vpr_le);

}  // namespace

int main(int argc, char **argv) {
    if (!std::freopen("/dev/null", "w", stdout)) return 1;
    return benchio::run_and_report(
        argc, argv,
        {{"vpr(\"\", &x, \"lf\") / printf(\"%.*f\"), short decimals", "BM_vpr_lf<short_decimals>",
          "BM_printf_f<short_decimals>"},
         {"vpr(\"\", &x, \"lf\") / printf(\"%.*f\"), computed", "BM_vpr_lf<computed>",
          "BM_printf_f<computed>"},
         {"vpr(\"\", &x, \"le\") / printf(\"%.*e\"), 1e-12..1e12", "BM_vpr_le", "BM_printf_e"}},
        stderr);
}
