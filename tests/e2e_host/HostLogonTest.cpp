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

void HostLogonTest::TearDown() {
    app.reset();
    CUserDatabase::Release();
    CInfoMgr::Release();
    std::filesystem::current_path(startFolder_);
}
