#include "FakeCalculators.h"

#include <cstdlib>
#include <fstream>

#include "EventWait.h"
#include "TestProgramFolder.h"

namespace fs = std::filesystem;

FakeCalculators::FakeCalculators() : folder_(TestProgramFolder::Path() / "bin") {
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    if (const char* path = std::getenv("PATH")) savedPath_ = path;
    setenv("PATH", folder_.c_str(), 1);
}

FakeCalculators::~FakeCalculators() { setenv("PATH", savedPath_.c_str(), 1); }

void FakeCalculators::Install(const std::string& name) {
    const fs::path program = folder_ / name;
    std::ofstream(program) << "#!/bin/sh\necho " << name << " > '" << (folder_ / "started").string() << "'\n";
    fs::permissions(program, fs::perms::owner_all);
}

std::string FakeCalculators::WaitForStarted() const {
    std::string started;
    EventWait::Until([&] {
        std::ifstream in(folder_ / "started");
        return static_cast<bool>(std::getline(in, started));
    });
    return started;
}
