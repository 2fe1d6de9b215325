#pragma once
// A headless application for benchmarks that make windows, with a program
// folder of its own (VEK_HOME) that is removed at the end.
#include <memory>

class BenchApplication {
public:
    BenchApplication(int& argc, char** argv);
    ~BenchApplication();

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};
