// A company of thousands logs on, in-process against the local server with
// 5,000 more colleagues: the logon reply, the group list and later frames are
// far larger than the receive buffers the windows start with. Whichever way
// the operator logs on, the main window gets them whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "common/CMsgDlg.h"
#include "common/CUserDatabase.h"
#include "EventWait.h"
#include "HostLogonTest.h"
#include "LoginOperator.h"
#include "main/VekDeskDlg.h"
#include "MsgCodes.h"
#include "ServerAccounts.h"
#include "ServerFrames.h"
#include "TestProgramFolder.h"

namespace {

constexpr int kMoreColleagues = 5000;
// 1001 to 1005 are built in; the others follow them.
constexpr int kLastColleague = 1005 + kMoreColleagues;
// Building the tree of thousands takes a while in the sanitizer build.
constexpr int kLogonMs = 60000;

class LargeCompanyTest : public HostLogonTest {
protected:
    LargeCompanyTest() : HostLogonTest({"--no-demo", "--colleagues", QString::number(kMoreColleagues)}) {}

    void Start() {
        app = std::make_unique<VekClientApp>(options);
        ASSERT_TRUE(app->Start());
        ASSERT_NE(app->MainWindow(), nullptr);
    }
    // The user ids the tree's operator items hold.
    std::set<int> OperatorsInTree() const {
        const auto& tree = *static_cast<CTreeCtrl*>(app->MainWindow()->GetDlgItem(CMainWindowDlg::IDC_TREE));
        std::set<int> ids;
        std::vector<HTREEITEM> open = {tree.GetRootItem()};
        while (!open.empty()) {
            HTREEITEM item = open.back();
            open.pop_back();
            for (; item; item = tree.GetNextSiblingItem(item)) {
                if (const auto* user = reinterpret_cast<const strUserInfo*>(tree.GetItemData(item))) ids.insert(user->userId);
                if (HTREEITEM child = tree.GetChildItem(item)) open.push_back(child);
            }
        }
        return ids;
    }
    static std::set<int> EveryOperator() {
        std::set<int> ids;
        for (int id = kOwnId; id <= kLastColleague; ++id) ids.insert(id);
        return ids;
    }
    std::vector<std::wstring> StoredLines() const {
        std::vector<std::wstring> lines;
        _RecordsetPtr rows;
        if (!CUserDatabase::Instance()->Query(rows, "SELECT Content FROM Chat")) return lines;
        for (; !rows->EndOfFile(); rows->MoveNext()) lines.push_back(static_cast<std::wstring>(rows->GetCollect(0L)));
        return lines;
    }
    void ExpectLoggedOnWithEveryColleague() {
        ASSERT_TRUE(EventWait::Until([&] { return OperatorsInTree() == EveryOperator(); }, kLogonMs))
            << OperatorsInTree().size() << " operators in the tree";
        const std::filesystem::path userFolder = TestProgramFolder::Path() / std::to_string(kOwnId);
        EXPECT_TRUE(std::filesystem::exists(userFolder / "info.ini"));
        EXPECT_TRUE(std::filesystem::exists(userFolder / "userdata.dat"));
        EXPECT_EQ(app->MainWindow()->IsDlgButtonChecked(CMainWindowDlg::IDC_AUTO_ACCEPT), 1u) << "info.ini was read";
        ASSERT_TRUE(server.Inject(kOwnId, MSG_CHAT_WEB, VisitorLine("VBIG", L"1_北京访客", L"有人吗")));
        EXPECT_TRUE(EventWait::Until([&] { return StoredLines() == std::vector<std::wstring>{L"有人吗"}; }));
    }
};

TEST_F(LargeCompanyTest, LoggedOnFromTheCommandLine) {
    options.password = "1234";
    CMsgDlg::AnswerNext(IDOK);  // a failed bridge's box, should there be one
    Start();
    ExpectLoggedOnWithEveryColleague();
}

TEST_F(LargeCompanyTest, LoggedOnThroughTheLoginWindow) {
    LoginOperator login({L"1234"});
    CMsgDlg::AnswerNext(IDOK);
    Start();
    ASSERT_EQ(login.ShownWindows().size(), 1u);
    ExpectLoggedOnWithEveryColleague();
}

}  // namespace
