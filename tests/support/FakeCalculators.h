#pragma once
// Calculator programs for tests: while the object lives, the PATH is one
// fresh folder of the program folder that holds only the programs installed
// here.
// Each of them, when run, writes its name into the file "started" there.
#include <filesystem>
#include <string>

class FakeCalculators {
public:
    FakeCalculators();
    ~FakeCalculators();
    FakeCalculators(const FakeCalculators&) = delete;
    FakeCalculators& operator=(const FakeCalculators&) = delete;

    void Install(const std::string& name);
    // The name of the program that ran, once one did; empty when none ran in time.
    std::string WaitForStarted() const;

private:
    std::filesystem::path folder_;
    std::string savedPath_;
};
