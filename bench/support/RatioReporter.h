#pragma once
// Shows the runs as usual and keeps each one's CPU time per iteration and its
// counters, so a benchmark program can print how runs compare on its last line.
#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override;
    // By the benchmark's name and arguments ("Build/500"): the CPU time per
    // iteration in the run's unit; 0 when it did not run.
    double CpuTime(const std::string& runName) const;
    // ours / base; 0 when either did not run.
    double Ratio(const std::string& ours, const std::string& base) const;
    // A counter the run set (state.counters), as reported; 0 when it has none.
    double Counter(const std::string& runName, const std::string& counter) const;

private:
    std::map<std::string, double> cpu_;
    std::map<std::string, benchmark::UserCounters> counters_;
};
