#pragma once
// The login windows' tests run in the test's program folder, which is also
// the current directory, where login.db lies.
#include <gtest/gtest.h>

#include <filesystem>

class GateTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Copies the skin pictures into the program folder, for a look at a window.
    static void InstallSkin();
    // Where screenshots go: the folder the tests started in.
    std::filesystem::path ScreenshotFolder() const { return startFolder_; }

private:
    std::filesystem::path startFolder_;
};
