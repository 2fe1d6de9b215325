#include "HostLogonTest.h"

#include "CInfoMgr.h"
#include "common/CUserDatabase.h"
#include "ServerAccounts.h"
#include "TestProgramFolder.h"

HostLogonTest::HostLogonTest(QStringList serverArguments) : serverArguments_(std::move(serverArguments)) {}

void HostLogonTest::SetUp() {
    ASSERT_TRUE(server.Start(serverArguments_));
    startFolder_ = std::filesystem::current_path();
    std::filesystem::current_path(TestProgramFolder::Path());
    options.userId = kOwnId;
    options.port = server.TcpPort();
}

void HostLogonTest::StartWithoutTheLogonReply() {
    options.password = "1234";
    thief = std::make_unique<LogonReplyThief>();
    loginOperator = std::make_unique<LoginOperator>(std::vector<CString>{L"1234"});
    app = std::make_unique<VekClientApp>(options);
    ASSERT_TRUE(app->Start());
    ASSERT_NE(app->MainWindow(), nullptr);
}

void HostLogonTest::TearDown() {
    loginOperator.reset();
    thief.reset();
    app.reset();
    CUserDatabase::Release();
    CInfoMgr::Release();
    std::filesystem::current_path(startFolder_);
}
