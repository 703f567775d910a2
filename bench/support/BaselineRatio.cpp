/*
 * Runs the registered benchmarks through a console reporter that also remembers their times, then
 * prints a table of ratios. The reporter fills a map from full benchmark name to nanoseconds, and
 * RunWithBaselines reads it once the runs are over. For each pair of families it swaps the name's
 * prefix to find the baseline.
 */
#include "BaselineRatio.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>

namespace bench {
namespace {

// Collects each run's real time per iteration, in nanoseconds, while the console prints.
class CollectingReporter final : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            // Failed runs and aggregates are left out. With repetitions the runs share a name, so
            // the last one stays.
            if (!run.error_occurred && run.run_type == Run::RT_Iteration && run.iterations > 0) {
                // The adjusted time is in the run's own unit, so it is converted before runs are
                // compared: 2.5 ms becomes 2,500,000 ns.
                nanoseconds_[run.benchmark_name()] =
                    run.GetAdjustedRealTime() *
                    benchmark::GetTimeUnitMultiplier(benchmark::kNanosecond) /
                    benchmark::GetTimeUnitMultiplier(run.time_unit);
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    const std::map<std::string, double>& Nanoseconds() const { return nanoseconds_; }

private:
    std::map<std::string, double> nanoseconds_;
};

}  // namespace

int RunWithBaselines(int argc, char** argv, const std::vector<BaselinePair>& pairs) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto& times = reporter.Nanoseconds();
    std::printf("\n%-32s %-14s %12s %12s %8s\n", "engine", "baseline", "engine us", "baseline us",
                "speed-up");
    for (const auto& [name, engineTime] : times) {
        for (const BaselinePair& pair : pairs) {
            // The slash keeps a family from matching a longer name that begins the same way.
            const std::string prefix = pair.engine + "/";
            if (name.compare(0, prefix.size(), prefix) != 0) {
                continue;
            }
            // "Decode/text/65536" looks for "RingDecode/text/65536"; if that was filtered out or
            // failed, no row is printed.
            const auto baseline = times.find(pair.baseline + "/" + name.substr(prefix.size()));
            if (baseline == times.end()) {
                continue;
            }
            std::printf("%-32s %-14s %12.1f %12.1f %7.2fx\n", name.c_str(), pair.baseline.c_str(),
                        engineTime / 1000, baseline->second / 1000, baseline->second / engineTime);
        }
    }
    benchmark::Shutdown();
    return 0;
}

}  // namespace bench
