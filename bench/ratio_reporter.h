// A console reporter that also keeps each benchmark's times per iteration,
// one a repetition, and a main() that prints the ratios of the medians of
// pairs of them, each on a line of its own.  The repetitions of all
// benchmarks run interleaved in a random order, so that a change of machine
// load hits a benchmark and its peer alike, and the median keeps a few
// slowed-down runs from deciding a figure.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <iostream>
#include <map>
#include <string>
#include <vector>

namespace benchio {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter() : ConsoleReporter(OO_Tabular) {}
    void ReportRuns(const std::vector<Run> &runs) override {
        for (const Run &run : runs) {
            if (run.run_type != Run::RT_Iteration) continue;
            std::string name = run.run_name.function_name;
            // Per item where the benchmark counts them, so that the figures
            // are per call.
            auto items = run.counters.find("items_per_second");
            times_[name].push_back(items != run.counters.end() && items->second.value > 0
                                       ? 1e9 / items->second.value
                                       : run.GetAdjustedRealTime());
        }
        ConsoleReporter::ReportRuns(runs);
    }
    // The median time (ns) of `name` over its repetitions, 0 when it did not run.
    double time(const std::string &name) const {
        auto it = times_.find(name);
        if (it == times_.end() || it->second.empty()) return 0;
        std::vector<double> t = it->second;
        const auto middle = t.begin() + static_cast<std::ptrdiff_t>(t.size() / 2);
        std::nth_element(t.begin(), middle, t.end());
        if (t.size() % 2) return *middle;
        return (*middle + *std::max_element(t.begin(), middle)) / 2;
    }

private:
    std::map<std::string, std::vector<double>> times_;
};

// "label: ours / peer" for one pair of benchmarks.
struct Ratio {
    const char *label;
    const char *ours;
    const char *peer;
};

inline constexpr int repetitions = 9;

// Runs the benchmarks (the command line may narrow or extend what runs) and
// prints each ratio on a line of its own to `report`, where the reporter's
// table goes too.
inline int run_and_report(int argc, char **argv, std::initializer_list<Ratio> ratios,
                          std::FILE *report = stdout) {
    std::vector<char *> args(argv, argv + argc);
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    std::string no_color = "--benchmark_color=false";
    std::string reps = "--benchmark_repetitions=" + std::to_string(repetitions);
    args.insert(args.begin() + 1, {interleave.data(), reps.data(), no_color.data()});
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
    RatioReporter reporter;
    if (report == stderr) {
        reporter.SetOutputStream(&std::cerr);
        reporter.SetErrorStream(&std::cerr);
    }
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const Ratio &r : ratios) {
        double ours = reporter.time(r.ours), peer = reporter.time(r.peer);
        if (ours > 0 && peer > 0)
            std::fprintf(report, "%s: %.3f (%.1f ns / %.1f ns)\n", r.label, ours / peer, ours, peer);
    }
    benchmark::Shutdown();
    return 0;
}

}  // namespace benchio
