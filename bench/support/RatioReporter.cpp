#include "RatioReporter.h"

void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        const std::string& args = run.run_name.args;
        cpu_[run.run_name.function_name + (args.empty() ? "" : "/" + args)] = run.GetAdjustedCPUTime();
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
