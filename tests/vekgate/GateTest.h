#pragma once
// The login windows' tests run in the test's program folder, which is also
// the current directory, where login.db lies.
#include <gtest/gtest.h>

#include <filesystem>

class GateTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

private:
    std::filesystem::path startFolder_;
};
