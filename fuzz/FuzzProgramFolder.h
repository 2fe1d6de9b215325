#pragma once
// A program folder of its own for a fuzz run: a fresh temporary folder named
// by VEK_HOME, removed when the process ends normally.
#include <filesystem>

class FuzzProgramFolder {
public:
    static const std::filesystem::path& Make();
};
