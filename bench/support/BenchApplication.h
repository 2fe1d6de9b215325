#pragma once
// A headless application for benchmarks that make windows, with a program
// folder of its own (VEK_HOME) that is removed at the end.
#include <functional>
#include <memory>

class RatioReporter;

class BenchApplication {
public:
    BenchApplication(int& argc, char** argv);
    ~BenchApplication();

    // Delivers what waits on the event loop (posted messages, paints, windows
    // to delete), without waiting for more.
    static void RunPendingEvents();
    // A benchmark program's main: runs the benchmarks the command line picks
    // in such an application, then `lastLine` prints the line that ends the
    // program's output from their runs.
    static int RunBenchmarks(int& argc, char** argv, const std::function<void(const RatioReporter&)>& lastLine);

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};
