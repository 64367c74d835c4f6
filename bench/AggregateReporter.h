#pragma once
// The console reporter, keeping each benchmark's aggregate real times for a closing
// comparison of the benchmarks of one run.
#include <benchmark/benchmark.h>
#include <map>
#include <string>
#include <vector>

class AggregateReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate)
                _seconds[run.aggregate_name][run.run_name.function_name] =
                    run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // The aggregate ("median", "mean") of the benchmark's real time per iteration, in
    // seconds; 0 when it did not run with repetitions.
    double Seconds(const std::string& aggregate, const std::string& benchmark) const
    {
        const auto byName = _seconds.find(aggregate);
        if (byName == _seconds.end())
            return 0;
        const auto time = byName->second.find(benchmark);
        return time == byName->second.end() ? 0 : time->second;
    }

private:
    std::map<std::string, std::map<std::string, double>> _seconds;
};
