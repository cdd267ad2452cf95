// "%.8lf" into a buffer: our engines::format against the fastest standard
// peer, std::to_chars(fixed, 8), against {fmt} and double-conversion, and
// against the C library's snprintf, in one run on three sets of 10,000
// values: magnitudes 1e-9..1e15, and R and S (see value_sets.h).  The
// figures that matter are the ratios printed at the end, "ours / peer".
#include <benchmark/benchmark.h>
#include <double-conversion/double-conversion.h>
#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

#include "engines/format.h"
#include "ratio_reporter.h"
#include "value_sets.h"

namespace {

// Log-uniform magnitudes 1e-9..1e15, both signs, fixed seed.
const std::vector<double> &wide_values() {
    // Built on the first call and kept for the whole run, so every benchmark using this set gets
    // the same vector and the reference stays valid.
    static const std::vector<double> all = [] {
        std::mt19937_64 rng(20261222);
        std::uniform_real_distribution<double> exponent(-9.0, 15.0);
        std::vector<double> v;
        for (int i = 0; i < 10000; ++i) {
            // Drawing the exponent, not the value, gives each decade an equal share: an exponent
            // of 3.0 yields 1000. A second draw then picks the sign from its lowest bit.
            double x = std::pow(10.0, exponent(rng));
            v.push_back(rng() & 1 ? -x : x);
        }
        return v;
    }();
    return all;
}

using ValueSet = const std::vector<double> &(*)();

// Big enough for "%.8lf" of 1e15 (a sign, 16 digits, a point and 8 decimals).
constexpr std::size_t kText = 32;

// Fetches the set before the timed loop, so building it is not measured. One iteration is a pass
// over the whole set, with the same buffer overwritten by each call.
template <class Fn>
void each_value(benchmark::State &state, ValueSet set, Fn fn) {
    char buf[kText];
    const auto &values = set();
    for (auto _ : state)
        for (double v : values) {
            // Without these two barriers the compiler could drop a call whose result and text
            // nobody reads.
            benchmark::DoNotOptimize(fn(buf, v));
            benchmark::ClobberMemory();
        }
    // Counting values, not passes, lets RatioReporter derive nanoseconds per call: 20,000,000
    // items per second become 1e9 / 20,000,000 = 50 ns.
    state.SetItemsProcessed(state.iterations() * static_cast<long>(values.size()));
}

template <ValueSet Set>
void BM_snprintf(benchmark::State &state) {
    each_value(state, Set, [](char *buf, double v) { return std::snprintf(buf, kText, "%.8lf", v); });
}

template <ValueSet Set>
void BM_to_chars(benchmark::State &state) {
    each_value(state, Set, [](char *buf, double v) {
        // to_chars writes no terminator, so the last byte is held back for it. The longest text,
        // 26 characters, fits the 31 offered.
        auto r = std::to_chars(buf, buf + kText - 1, v, std::chars_format::fixed, 8);
        *r.ptr = '\0';
        return r.ptr;
    });
}

template <ValueSet Set>
void BM_fmt(benchmark::State &state) {
    each_value(state, Set, [](char *buf, double v) {
        // At most 31 characters are written and the returned pointer follows the last of them, so
        // the terminator lands inside the buffer.
        char *end = fmt::format_to_n(buf, kText - 1, "{:.8f}", v).out;
        *end = '\0';
        return end;
    });
}

template <ValueSet Set>
void BM_double_conversion(benchmark::State &state) {
    each_value(state, Set, [](char *buf, double v) {
        // The builder gets the full size because Finalize adds the terminator itself.
        double_conversion::StringBuilder text(buf, static_cast<int>(kText));
        double_conversion::DoubleToStringConverter::EcmaScriptConverter().ToFixed(v, 8, &text);
        return text.Finalize();
    });
}

template <ValueSet Set>
void BM_format(benchmark::State &state) {
    // Same buffer, size and format as in BM_snprintf, so the two differ only in the function
    // called.
    each_value(state, Set, [](char *buf, double v) { return engines::format(buf, kText, "%.8lf", v); });
}

// BENCHMARK registers the argument's spelling as the name, such as "BM_fmt<wide_values>", and main
// looks times up by that string. The last line leaves its semicolon to the caller.
#define ON_EVERY_SET(bm)               \
    BENCHMARK(bm<wide_values>);        \
    BENCHMARK(bm<benchio::set_r>);     \
    BENCHMARK(bm<benchio::set_s>)

ON_EVERY_SET(BM_snprintf);
ON_EVERY_SET(BM_to_chars);
ON_EVERY_SET(BM_fmt);
ON_EVERY_SET(BM_double_conversion);
ON_EVERY_SET(BM_format);

}  // namespace

int main(int argc, char **argv) {
    // A name that matches no benchmark run has time 0, and its ratio is silently left out. Below 1
    // ours is faster: 20 ns against 40 ns prints 0.500.
    return benchio::run_and_report(
        argc, argv,
        {{"R: engines::format(\"%.8lf\") / std::to_chars(fixed, 8)", "BM_format<benchio::set_r>",
          "BM_to_chars<benchio::set_r>"},
         {"S: engines::format(\"%.8lf\") / std::to_chars(fixed, 8)", "BM_format<benchio::set_s>",
          "BM_to_chars<benchio::set_s>"},
         {"1e-9..1e15: engines::format(\"%.8lf\") / std::to_chars(fixed, 8)", "BM_format<wide_values>",
          "BM_to_chars<wide_values>"},
         {"R: engines::format(\"%.8lf\") / {fmt} \"{:.8f}\"", "BM_format<benchio::set_r>",
          "BM_fmt<benchio::set_r>"},
         {"S: engines::format(\"%.8lf\") / {fmt} \"{:.8f}\"", "BM_format<benchio::set_s>",
          "BM_fmt<benchio::set_s>"},
         {"R: engines::format(\"%.8lf\") / double-conversion ToFixed(8)", "BM_format<benchio::set_r>",
          "BM_double_conversion<benchio::set_r>"},
         {"S: engines::format(\"%.8lf\") / double-conversion ToFixed(8)", "BM_format<benchio::set_s>",
          "BM_double_conversion<benchio::set_s>"},
         {"R: engines::format(\"%.8lf\") / snprintf(\"%.8lf\")", "BM_format<benchio::set_r>",
          "BM_snprintf<benchio::set_r>"},
         {"S: engines::format(\"%.8lf\") / snprintf(\"%.8lf\")", "BM_format<benchio::set_s>",
          "BM_snprintf<benchio::set_s>"},
         {"1e-9..1e15: engines::format(\"%.8lf\") / snprintf(\"%.8lf\")", "BM_format<wide_values>",
          "BM_snprintf<wide_values>"}});
}
