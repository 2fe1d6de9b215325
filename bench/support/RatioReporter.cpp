/*
 * Passes each batch of runs to the console and files each run's adjusted CPU time and counters
 * under its name, which the lookups read back as 0 when absent.
 */
#include "RatioReporter.h"

void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        const std::string& args = run.run_name.args;
        // The name is formed as the run lines show it, e.g. StartUp/500; a later run of that name
        // replaces the earlier.
        const std::string name = run.run_name.function_name + (args.empty() ? "" : "/" + args);
        cpu_[name] = run.GetAdjustedCPUTime();
        counters_[name] = run.counters;
    }
}

double RatioReporter::CpuTime(const std::string& runName) const {
    const auto found = cpu_.find(runName);
    return found == cpu_.end() ? 0 : found->second;
}

double RatioReporter::Ratio(const std::string& ours, const std::string& base) const {
    const double a = CpuTime(ours), b = CpuTime(base);
    return a <= 0 || b <= 0 ? 0 : a / b;
}

double RatioReporter::Counter(const std::string& runName, const std::string& counter) const {
    const auto run = counters_.find(runName);
    if (run == counters_.end()) return 0;
    const auto found = run->second.find(counter);
    return found == run->second.end() ? 0 : found->second.value;
}
