#pragma once
#include <QTemporaryDir>
#include <filesystem>

// A fresh program folder for each test, named by VEK_HOME while the test runs.
class TestProgramFolder {
public:
    static std::filesystem::path Path();
    static void Begin();
    static void End();

private:
    static QTemporaryDir* current_;
};
