// The host program's logon through its login windows, in-process, against the
// local server: a refused logon comes back to the login window with the reason
// in the client's language, and the next logon opens the main window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "CInfoMgr.h"
#include "CLoginDlg.h"
#include "common/CMsgDlg.h"
#include "common/CUserDatabase.h"
#include "EventWait.h"
#include "main/VekDeskDlg.h"
#include "MessageLoop.h"
#include "TestProgramFolder.h"
#include "VekClientApp.h"
#include "VekServerProcess.h"
#include "WindowProbe.h"

namespace {

// Plays the operator at each login window the host opens: types the next
// password and presses the login button, after noting what the window showed.
class LoginOperator {
public:
    explicit LoginOperator(std::vector<CString> passwords) : passwords_(std::move(passwords)) {
        QObject::connect(&poll_, &QTimer::timeout, [this] { ActOnLoginWindow(); });
        poll_.start(20);
    }

    struct Shown {
        CString user;
        CString password;
    };
    const std::vector<Shown>& ShownWindows() const { return shown_; }

private:
    void ActOnLoginWindow() {
        auto* login = dynamic_cast<CLoginDlg*>(MessageLoop::OwnerOf(QApplication::activeModalWidget()));
        if (!login || !login->IsWindowVisible() || shown_.size() == passwords_.size()) return;
        shown_.push_back({TextOf(login, CLoginDlg::IDC_NAME_COMBO), TextOf(login, CLoginDlg::IDC_PASSWORD)});
        login->GetDlgItem(CLoginDlg::IDC_PASSWORD)->SetWindowText(passwords_[shown_.size() - 1]);
        CWnd* button = login->GetDlgItem(CLoginDlg::IDC_LOGIN);
        CRect rect;
        button->GetClientRect(&rect);
        WindowProbe::LeftClick(button, rect.Width() / 2, rect.Height() / 2);
    }
    static CString TextOf(CWnd* window, int id) {
        CString text;
        window->GetDlgItem(id)->GetWindowText(text);
        return text;
    }

    std::vector<CString> passwords_;
    std::vector<Shown> shown_;
    QTimer poll_;
};

class HostLoginRetryTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.Start());
        // The login window keeps its remembered logins in the current directory.
        startFolder_ = std::filesystem::current_path();
        std::filesystem::current_path(TestProgramFolder::Path());
        options.userId = 1001;
        options.port = server.TcpPort();
    }
    void TearDown() override {
        app.reset();
        CUserDatabase::Release();
        CInfoMgr::Release();
        std::filesystem::current_path(startFolder_);
    }

    VekServerProcess server;
    HostOptions options;
    std::unique_ptr<VekClientApp> app;

private:
    std::filesystem::path startFolder_;
};

TEST_F(HostLoginRetryTest, AWrongPasswordComesBackToTheLoginWindowAndTheRightOneOpensTheMainWindow) {
    LoginOperator login({L"4321", L"1234"});
    CMsgDlg::AnswerNext(IDOK);
    app = std::make_unique<VekClientApp>(options);
    ASSERT_TRUE(app->Start());

    const auto boxes = CMsgDlg::TakeAnsweredBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, CString(L"密码错误！"));
    EXPECT_EQ(boxes[0].caption, CString(L"Vekora"));
    ASSERT_EQ(login.ShownWindows().size(), 2u);
    EXPECT_EQ(login.ShownWindows()[1].user, CString(L"1001"));
    EXPECT_EQ(login.ShownWindows()[1].password, CString(L""));

    ASSERT_NE(app->MainWindow(), nullptr);
    EXPECT_TRUE(app->MainWindow()->IsWindowVisible());
    EXPECT_TRUE(EventWait::Until([&] {
        const auto online = server.Online();
        return std::find(online.begin(), online.end(), 1001) != online.end();
    }));
}

}  // namespace
