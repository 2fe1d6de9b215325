#include "HostLogonTest.h"

#include <QCoreApplication>
#include <QTimer>

#include "classic/CClassicDlg.h"
#include "CInfoMgr.h"
#include "common/CMsgDlg.h"
#include "common/CUserDatabase.h"
#include "EventWait.h"
#include "main/VekDeskDlg.h"
#include "ServerAccounts.h"
#include "TestProgramFolder.h"

CClassicDlg* ClassicOf(const VekClientApp& app) { return dynamic_cast<CClassicDlg*>(app.MainWindow()); }
VekDeskDlg* TabbedOf(const VekClientApp& app) { return dynamic_cast<VekDeskDlg*>(app.MainWindow()); }

void SwitchToClassicForm(const VekClientApp& app) {
    ASSERT_NE(TabbedOf(app), nullptr);
    CMsgDlg::AnswerNext(IDYES);
    TabbedOf(app)->SendMessage(WM_COMMAND, VekDeskDlg::IDC_CHANGE);
    ASSERT_TRUE(EventWait::Until([&] { return ClassicOf(app) != nullptr; }));
}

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
    // A quit during the logon ends the program before its main loop ever
    // ran, and Qt then ends every loop at once until a main loop has run:
    // one turn of it, so that the next test's loops run.
    QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
    CUserDatabase::Release();
    CInfoMgr::Release();
    std::filesystem::current_path(startFolder_);
}
