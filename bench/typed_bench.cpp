// Typed calls against the raw call they stand for, on the same values in one
// run: valio::print with a literal spec (checked while compiling) and with
// the spec through a pointer (checked when running, as VALIO_PRINT always
// is), each over vpr with the same spec.  Standard output goes to /dev/null;
// the report and the ratios go to stderr.  Each side runs five times and a
// ratio takes the fastest run of each.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "ratio_reporter.h"
#include "valio/valio.hpp"

using benchio::RatioReporter;

namespace {

// Values as a calculator's operator types them: up to 8 decimals, up to 1e6.
const std::vector<double> &doubles() {
    static const std::vector<double> all = [] {
        std::mt19937_64 rng(7);
        std::uniform_real_distribution<double> whole(0, 1e6);
        std::vector<double> v;
        for (int i = 0; i < 10000; ++i)
            v.push_back(std::floor(whole(rng)) / std::pow(10.0, static_cast<double>(rng() % 9)));
        return v;
    }();
    return all;
}

// Every 16-bit integer, the shortest texts vpr makes.
const std::vector<std::int16_t> &shorts() {
    static const std::vector<std::int16_t> all = [] {
        std::vector<std::int16_t> v;
        for (int i = -32768; i <= 32767; i += 7) v.push_back(static_cast<std::int16_t>(i));
        return v;
    }();
    return all;
}

// The spec read through a pointer the compiler cannot see through.
const char *volatile double_spec = "lf";
const char *volatile short_spec = "hd";

void BM_raw_double(benchmark::State &state) {
    for (auto _ : state)
        for (const double &x : doubles()) vpr("", &x, "lf");
    state.SetItemsProcessed(state.iterations() * static_cast<long>(doubles().size()));
}
void BM_typed_double(benchmark::State &state) {
    for (auto _ : state)
        for (const double &x : doubles()) valio::print("", x, "lf");
    state.SetItemsProcessed(state.iterations() * static_cast<long>(doubles().size()));
}
void BM_running_double(benchmark::State &state) {
    for (auto _ : state)
        for (const double &x : doubles()) valio::print("", x, double_spec);
    state.SetItemsProcessed(state.iterations() * static_cast<long>(doubles().size()));
}
void BM_raw_short(benchmark::State &state) {
    for (auto _ : state)
        for (const std::int16_t &n : shorts()) vpr("", &n, "hd");
    state.SetItemsProcessed(state.iterations() * static_cast<long>(shorts().size()));
}
void BM_typed_short(benchmark::State &state) {
    for (auto _ : state)
        for (const std::int16_t &n : shorts()) valio::print("", n, "hd");
    state.SetItemsProcessed(state.iterations() * static_cast<long>(shorts().size()));
}
void BM_running_short(benchmark::State &state) {
    for (auto _ : state)
        for (const std::int16_t &n : shorts()) valio::print("", n, short_spec);
    state.SetItemsProcessed(state.iterations() * static_cast<long>(shorts().size()));
}

constexpr int kRepetitions = 5;
BENCHMARK(BM_raw_double)->Repetitions(kRepetitions);
BENCHMARK(BM_typed_double)->Repetitions(kRepetitions);
BENCHMARK(BM_running_double)->Repetitions(kRepetitions);
BENCHMARK(BM_raw_short)->Repetitions(kRepetitions);
BENCHMARK(BM_typed_short)->Repetitions(kRepetitions);
BENCHMARK(BM_running_short)->Repetitions(kRepetitions);

void report_ratio(const RatioReporter &reporter, const std::string &typed, const std::string &raw,
                  const char *label) {
    const double ours = reporter.time(typed), theirs = reporter.time(raw);
    if (ours > 0 && theirs > 0) std::cerr << label << ": " << ours / theirs << "\n";
}

}  // namespace

int main(int argc, char **argv) {
    benchmark::Initialize(&argc, argv);
    if (!std::freopen("/dev/null", "w", stdout)) return 1;
    RatioReporter reporter;
    reporter.SetOutputStream(&std::cerr);
    reporter.SetErrorStream(&std::cerr);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    report_ratio(reporter, "BM_typed_double", "BM_raw_double",
                 "valio::print(\"\", x, \"lf\") / vpr(\"\", &x, \"lf\")");
    report_ratio(reporter, "BM_running_double", "BM_raw_double",
                 "valio::print(\"\", x, spec) / vpr(\"\", &x, \"lf\")");
    report_ratio(reporter, "BM_typed_short", "BM_raw_short",
                 "valio::print(\"\", n, \"hd\") / vpr(\"\", &n, \"hd\")");
    report_ratio(reporter, "BM_running_short", "BM_raw_short",
                 "valio::print(\"\", n, spec) / vpr(\"\", &n, \"hd\")");
    benchmark::Shutdown();
    return 0;
}
