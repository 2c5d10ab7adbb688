#pragma once
// For benchmark programs that compare two benchmarks as a ratio: their repetitions run
// interleaved in random order, so a busy moment of the machine falls on both alike, and each
// benchmark's median CPU time is kept by name for the headline printed after the run.
#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace whbench {

/// Reads the command line with random interleaving of repetitions switched on.
inline void InitializeInterleaved(int argc, char** argv) {
    std::vector<char*> args(argv, argv + argc);
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, interleave);
    int count = int(args.size());
    benchmark::Initialize(&count, args.data());
}

/// Runs every benchmark the command line selects; returns each benchmark's median CPU time
/// (or its single run's) by function name, in the benchmarks' time unit.
inline std::map<std::string, double> RunKeepingMedians() {
    class Medians : public benchmark::ConsoleReporter {
      public:
        std::map<std::string, double> times;
        void ReportRuns(const std::vector<Run>& runs) override {
            for (auto& r : runs)
                if (!r.error_occurred &&
                    (r.run_type != Run::RT_Aggregate || r.aggregate_name == "median"))
                    times[r.run_name.function_name] = r.GetAdjustedCPUTime();
            ConsoleReporter::ReportRuns(runs);
        }
    } reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return reporter.times;
}

}  // namespace whbench
