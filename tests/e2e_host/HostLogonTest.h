#pragma once
// The host in-process against the local server, logging on from the command
// line (a password in the options) or through its login windows. The login
// window keeps its remembered logins in the current directory, which is the
// test's program folder meanwhile.
#include <gtest/gtest.h>

#include <QStringList>
#include <filesystem>
#include <memory>

#include "VekClientApp.h"
#include "VekServerProcess.h"

class HostLogonTest : public testing::Test {
protected:
    explicit HostLogonTest(QStringList serverArguments = {"--no-demo"});
    void SetUp() override;
    void TearDown() override;

    VekServerProcess server;
    HostOptions options;
    std::unique_ptr<VekClientApp> app;

private:
    QStringList serverArguments_;
    std::filesystem::path startFolder_;
};
