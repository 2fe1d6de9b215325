#pragma once
// The host in-process against the local server, logging on from the command
// line (a password in the options) or through its login windows. The login
// window keeps its remembered logins in the current directory, which is the
// test's program folder meanwhile.
#include <gtest/gtest.h>

#include <QStringList>
#include <filesystem>
#include <memory>

#include "LoginOperator.h"
#include "LogonReplyThief.h"
#include "VekClientApp.h"
#include "VekServerProcess.h"

class CClassicDlg;
class VekDeskDlg;

// The form of the main window now; null when it is the other form or none.
CClassicDlg* ClassicOf(const VekClientApp& app);
VekDeskDlg* TabbedOf(const VekClientApp& app);
// As the operator does, from the tabbed form, which asks first.
void SwitchToClassicForm(const VekClientApp& app);

class HostLogonTest : public testing::Test {
protected:
    explicit HostLogonTest(QStringList serverArguments = {"--no-demo"});
    void SetUp() override;
    void TearDown() override;

    // Starts the host logging on from the command line with the account's
    // password; that logon's reply never reaches the main window, and the
    // login window the host opens then gets the password.
    void StartWithoutTheLogonReply();

    VekServerProcess server;
    HostOptions options;
    std::unique_ptr<VekClientApp> app;
    std::unique_ptr<LogonReplyThief> thief;
    std::unique_ptr<LoginOperator> loginOperator;

private:
    QStringList serverArguments_;
    std::filesystem::path startFolder_;
};
