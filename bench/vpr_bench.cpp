// vpr against one printf of its final format, with the count worked out
// before timing, on the same values in one run: vpr("", &x, "lf") against
// printf("%.*f", n, x), and vpr("", &x, "le"), whose engineering stage
// rewrites every text, against printf("%.*e", n, x) with n = prec(&x, "le").
// Standard output goes to /dev/null for both; the report goes to stderr.
// On R and S (see value_sets.h), vpr("", &x, "lf\n") and "le\n" against
// the fastest peers writing the same count of decimals, given free:
// std::to_chars(fixed or scientific, n) and {fmt}'s format_to, each followed
// by fwrite.
// The figures that matter are the ratios ours / peer printed at the end.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

#include "ratio_reporter.h"
#include "value_sets.h"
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

const std::vector<Sample> &r_lf() {
    static const std::vector<Sample> all = with_counts(benchio::set_r(), "lf\n");
    return all;
}
const std::vector<Sample> &s_lf() {
    static const std::vector<Sample> all = with_counts(benchio::set_s(), "lf\n");
    return all;
}
const std::vector<Sample> &r_le() {
    static const std::vector<Sample> all = with_counts(benchio::set_r(), "le\n");
    return all;
}
const std::vector<Sample> &s_le() {
    static const std::vector<Sample> all = with_counts(benchio::set_s(), "le\n");
    return all;
}

using SampleSet = const std::vector<Sample> &(*)();

template <SampleSet Set, class Fn>
void each_sample(benchmark::State &state, Fn fn) {
    const auto &samples = Set();
    for (auto _ : state)
        for (const Sample &s : samples) fn(s);
    state.SetItemsProcessed(state.iterations() * static_cast<long>(samples.size()));
}

// Room for any count prec gives and the line feed.
constexpr std::size_t kLine = 400;

template <SampleSet Set>
void BM_vpr_lf_line(benchmark::State &state) {
    each_sample<Set>(state, [](const Sample &s) { vpr("", &s.value, "lf\n"); });
}

template <SampleSet Set>
void BM_vpr_le_line(benchmark::State &state) {
    each_sample<Set>(state, [](const Sample &s) { vpr("", &s.value, "le\n"); });
}

template <SampleSet Set, std::chars_format Form>
void BM_to_chars_line(benchmark::State &state) {
    each_sample<Set>(state, [](const Sample &s) {
        char line[kLine];
        char *end = std::to_chars(line, line + kLine - 1, s.value, Form, s.count).ptr;
        *end++ = '\n';
        std::fwrite(line, 1, static_cast<std::size_t>(end - line), stdout);
    });
}

template <SampleSet Set>
void BM_fmt_f_line(benchmark::State &state) {
    each_sample<Set>(state, [](const Sample &s) {
        char line[kLine];
        char *end = fmt::format_to_n(line, kLine, "{:.{}f}\n", s.value, s.count).out;
        std::fwrite(line, 1, static_cast<std::size_t>(end - line), stdout);
    });
}

template <SampleSet Set>
void BM_fmt_e_line(benchmark::State &state) {
    each_sample<Set>(state, [](const Sample &s) {
        char line[kLine];
        char *end = fmt::format_to_n(line, kLine, "{:.{}e}\n", s.value, s.count).out;
        std::fwrite(line, 1, static_cast<std::size_t>(end - line), stdout);
    });
}

BENCHMARK(BM_printf_f<short_decimals>);
BENCHMARK(BM_vpr_lf<short_decimals>);
BENCHMARK(BM_printf_f<computed>);
BENCHMARK(BM_vpr_lf<computed>);
BENCHMARK(BM_printf_e);
BENCHMARK(BM_vpr_le);
BENCHMARK(BM_vpr_lf_line<r_lf>);
BENCHMARK(BM_vpr_lf_line<s_lf>);
BENCHMARK(BM_to_chars_line<r_lf, std::chars_format::fixed>);
BENCHMARK(BM_to_chars_line<s_lf, std::chars_format::fixed>);
BENCHMARK(BM_fmt_f_line<r_lf>);
BENCHMARK(BM_fmt_f_line<s_lf>);
BENCHMARK(BM_vpr_le_line<r_le>);
BENCHMARK(BM_vpr_le_line<s_le>);
BENCHMARK(BM_to_chars_line<r_le, std::chars_format::scientific>);
BENCHMARK(BM_to_chars_line<s_le, std::chars_format::scientific>);
BENCHMARK(BM_fmt_e_line<r_le>);
BENCHMARK(BM_fmt_e_line<s_le>);

}  // namespace

int main(int argc, char **argv) {
    if (!std::freopen("/dev/null", "w", stdout)) return 1;
    return benchio::run_and_report(
        argc, argv,
        {{"R: vpr(\"\", &x, \"lf\\n\") / to_chars(fixed, n) + fwrite", "BM_vpr_lf_line<r_lf>",
          "BM_to_chars_line<r_lf, std::chars_format::fixed>"},
         {"S: vpr(\"\", &x, \"lf\\n\") / to_chars(fixed, n) + fwrite", "BM_vpr_lf_line<s_lf>",
          "BM_to_chars_line<s_lf, std::chars_format::fixed>"},
         {"R: vpr(\"\", &x, \"le\\n\") / to_chars(scientific, n) + fwrite", "BM_vpr_le_line<r_le>",
          "BM_to_chars_line<r_le, std::chars_format::scientific>"},
         {"S: vpr(\"\", &x, \"le\\n\") / to_chars(scientific, n) + fwrite", "BM_vpr_le_line<s_le>",
          "BM_to_chars_line<s_le, std::chars_format::scientific>"},
         {"R: vpr(\"\", &x, \"lf\\n\") / {fmt} \"{:.{}f}\\n\" + fwrite", "BM_vpr_lf_line<r_lf>",
          "BM_fmt_f_line<r_lf>"},
         {"S: vpr(\"\", &x, \"lf\\n\") / {fmt} \"{:.{}f}\\n\" + fwrite", "BM_vpr_lf_line<s_lf>",
          "BM_fmt_f_line<s_lf>"},
         {"R: vpr(\"\", &x, \"le\\n\") / {fmt} \"{:.{}e}\\n\" + fwrite", "BM_vpr_le_line<r_le>",
          "BM_fmt_e_line<r_le>"},
         {"S: vpr(\"\", &x, \"le\\n\") / {fmt} \"{:.{}e}\\n\" + fwrite", "BM_vpr_le_line<s_le>",
          "BM_fmt_e_line<s_le>"},
         {"vpr(\"\", &x, \"lf\") / printf(\"%.*f\"), short decimals", "BM_vpr_lf<short_decimals>",
          "BM_printf_f<short_decimals>"},
         {"vpr(\"\", &x, \"lf\") / printf(\"%.*f\"), computed", "BM_vpr_lf<computed>",
          "BM_printf_f<computed>"},
         {"vpr(\"\", &x, \"le\") / printf(\"%.*e\"), 1e-12..1e12", "BM_vpr_le", "BM_printf_e"}},
        stderr);
}
