#include <filesystem>

#include "CListCtrl.h"
#include "common/CMsgDlg.h"
#include "common/CUserDatabase.h"
#include "CUtility.h"
#include "EventWait.h"
#include "main/OperatorInfoFile.h"
#include "main/VekDeskMessages.h"
#include "MainWindowFixture.h"
#include "MsgCodes.h"
#include "WindowProbe.h"

namespace {

using Timers = std::map<UINT_PTR, UINT>;

const std::vector<std::string> kOperators = {
    "1001\x04" + Gbk(L"张三") + "\x04" "1", "1002\x04" + Gbk(L"李四") + "\x04" "1", "1003\x04" + Gbk(L"王五") + "\x04" "0"};

TEST_F(MainWindowTest, StartsPumpingAndGoesOnWithoutTheBridge) {
    OpenWindow();
    ASSERT_EQ(startupBoxes.size(), 1u);
    EXPECT_EQ(startupBoxes[0].text, CString(L"COM初始化失败"));
    EXPECT_EQ(startupBoxes[0].caption, CString(L"Vekora"));
    EXPECT_EQ(startupBoxes[0].flags, MB_ICONEXCLAMATION);
    EXPECT_EQ(window->GetActiveTimers(), (Timers{{VekDeskDlg::TIMER_RECEIVE, 200}}));
    EXPECT_EQ(window->GetExStyle(), WS_EX_TOOLWINDOW);
    EXPECT_TRUE(window->IsWindowVisible());
}

TEST_F(MainWindowTest, LogonReplyArmsTheRequestsAndStoresTheOperators) {
    OpenWindow();
    BusRecorder bus;
    ASSERT_TRUE(Deliver(MSG_LOGON, LogonPayload("SRY", kOperators)));
    EXPECT_EQ(store().Function, 0x103u);
    EXPECT_EQ(window->GetActiveTimers(),
              (Timers{{VekDeskDlg::TIMER_GET_LEAVE_WORD, 4000}, {VekDeskDlg::TIMER_GET_BULLETIN, 5000},
                      {VekDeskDlg::TIMER_LISTEN_AWAY, 30000}, {VekDeskDlg::TIMER_GET_PHRASE, 10000},
                      {VekDeskDlg::TIMER_RECEIVE, 200}, {VekDeskDlg::TIMER_GET_MY_INFO, 1000}}));
    ASSERT_NE(store().GetMyInfo(), nullptr);
    EXPECT_EQ(store().GetMyInfo()->name, L"张三");
    EXPECT_EQ(store().GetUserCount(), 2);
    EXPECT_EQ(store().FindUser(1003)->name, L"王五");
    EXPECT_EQ(ItemText(VekDeskDlg::IDC_OWN_NAME), CString(L"张三(1001)"));
    EXPECT_EQ(ItemText(VekDeskDlg::IDC_TITLE), CString(OperatorInfoFile::DefaultTitle()));
    EXPECT_EQ(window->IsDlgButtonChecked(VekDeskDlg::IDC_AUTO_ACCEPT), 1u);
    ASSERT_FALSE(host.stateTexts.empty());
    EXPECT_EQ(host.stateTexts.front(), CString(L"Vek 1001(在线)"));
    EXPECT_TRUE(std::filesystem::exists(CUtility::Instance()->GetFullPath("1001\\userdata.dat")));
    EXPECT_EQ(bus.Count(WM_LOGON_DONE), 1);
}

// The host opens the window after an accepted logon whose reply waits in the
// link: the window waits for it, and a tick already under way when it came
// changes nothing.
TEST_F(MainWindowTest, AWindowAwaitingItsLogonReplyStopsWaitingOnceItCame) {
    OpenWindow();
    window->AwaitLogonReply();
    EXPECT_EQ(window->GetActiveTimers().at(VekDeskDlg::TIMER_LOGON_REPLY), VekDeskDlg::LOGON_REPLY_MS);
    ASSERT_TRUE(Deliver(MSG_LOGON, LogonPayload("SRY", kOperators)));
    EXPECT_EQ(window->GetActiveTimers().count(VekDeskDlg::TIMER_LOGON_REPLY), 0u);
    window->SendMessage(WM_TIMER, VekDeskDlg::TIMER_LOGON_REPLY);
    EXPECT_EQ(host.Count(WM_LOGON_AGAIN), 0);
    EXPECT_EQ(window->GetActiveTimers().count(VekDeskDlg::TIMER_RECEIVE), 1u);
}

// Without its reply the window knows no operator, settings or database: it
// stops taking frames, says so, and the host logs on again.
TEST_F(MainWindowTest, AWindowThatMissedItsLogonReplyTellsTheOperatorAndAsksTheHostToLogOnAgain) {
    OpenWindow();
    window->AwaitLogonReply();
    CMsgDlg::AnswerNext(IDOK);
    window->SendMessage(WM_TIMER, VekDeskDlg::TIMER_LOGON_REPLY);
    const auto boxes = CMsgDlg::TakeAnsweredBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, CString(L"未能收到服务器的登录应答，请重新登录。"));
    EXPECT_EQ(boxes[0].caption, CString(L"Vekora"));
    EXPECT_EQ(boxes[0].flags, MB_ICONEXCLAMATION);
    EXPECT_EQ(host.Count(WM_LOGON_AGAIN), 1);
    EXPECT_EQ(window->GetActiveTimers().count(VekDeskDlg::TIMER_RECEIVE), 0u);
}

std::filesystem::perms Permissions(const std::string& path) {
    return std::filesystem::status(path).permissions() & std::filesystem::perms::all;
}

// A shared machine: nobody but the operator may read their conversations or
// settings, whether the folder is new or was left open by an older client.
class OperatorFolderTest : public MainWindowTest {
protected:
    void ExpectPrivateAfterLogon() {
        using std::filesystem::perms;
        OpenWindow();
        ASSERT_TRUE(Deliver(MSG_LOGON, LogonPayload("SRY", kOperators)));
        EXPECT_EQ(Permissions(folder), perms(0700));
        EXPECT_EQ(Permissions(folder + "/userdata.dat"), perms(0600));
        EXPECT_EQ(Permissions(folder + "/info.ini"), perms(0600));
    }
    const std::string folder = CUtility::Instance()->GetFullPath("1001");
};

TEST_F(OperatorFolderTest, ANewOperatorsFolderAndFilesAreTheirsAlone) { ExpectPrivateAfterLogon(); }

TEST_F(OperatorFolderTest, AnOpenFolderLeftBeforeIsTightenedAtLogon) {
    using std::filesystem::perms;
    ASSERT_TRUE(CUserDatabase::CreateDatabase(kOwnId));
    std::filesystem::permissions(folder, perms(0755));
    std::filesystem::permissions(folder + "/userdata.dat", perms(0644));
    ExpectPrivateAfterLogon();
}

TEST_F(MainWindowTest, RefusedReplyChangesNothingButIsAnnounced) {
    OpenWindow();
    BusRecorder bus;
    store().Function = 0x40;
    ASSERT_TRUE(Deliver(MSG_LOGON, "N2"));
    EXPECT_EQ(store().Function, 0x40u);
    EXPECT_EQ(store().GetMyInfo(), nullptr);
    EXPECT_EQ(window->GetActiveTimers().size(), 1u);
    EXPECT_EQ(bus.Count(WM_LOGON_DONE), 1);
}

TEST_F(MainWindowTest, ReplyWithoutSeparatorKeepsTheRights) {
    OpenWindow();
    store().Function = 0x40;
    ASSERT_TRUE(Deliver(MSG_LOGON, "YSR"));
    EXPECT_EQ(store().Function, 0x40u);
    ASSERT_NE(store().GetMyInfo(), nullptr);  // the operator is on, listed or not
}

TEST_F(MainWindowTest, OperatorListWithoutTheOwnIdStillLogsOn) {
    OpenWindow();
    ASSERT_TRUE(Deliver(MSG_LOGON, LogonPayload("S", {"1002\x04" "B\x04" "1"})));
    ASSERT_NE(store().GetMyInfo(), nullptr);
    EXPECT_EQ(store().GetMyInfo()->userId, kOwnId);
    EXPECT_EQ(ItemText(VekDeskDlg::IDC_OWN_NAME), CString(L"1001(1001)"));
    EXPECT_NE(LogText().find("does not list the operator"), std::string::npos);
}

TEST_F(MainWindowTest, LogonAfterLostLinkUpdatesTheListInstead) {
    OpenWindow();
    ASSERT_TRUE(Deliver(MSG_LOGON, LogonPayload("S", kOperators)));
    const strUserInfo* lisi = store().FindUser(1002);
    store().State3 = 2;
    for (UINT_PTR id : {2, 3, 7, 9, 14}) window->KillTimer(id);
    ASSERT_TRUE(Deliver(MSG_LOGON, LogonPayload("S", {"1002\x04" "x\x04" "3", "1003\x04" "y\x04" "1", "1004\x04" "z\x04" "1",
                                                       "1003\x04" "short"})));
    EXPECT_EQ(store().GetUserCount(), 2);
    EXPECT_EQ(store().FindUser(1002), lisi);
    EXPECT_EQ(lisi->state, 3);
    EXPECT_EQ(lisi->name, L"李四");
    EXPECT_EQ(store().FindUser(1003)->state, 1);
    EXPECT_EQ(store().FindUser(1004), nullptr);
    EXPECT_EQ(window->GetActiveTimers(), (Timers{{VekDeskDlg::TIMER_RECEIVE, 200}}));
}

TEST_F(MainWindowTest, DatabaseThatCannotBeMadeIsReported) {
    OpenWindow();
    std::filesystem::create_directories(CUtility::Instance()->GetFullPath("1001\\userdata.dat") + "/x");
    CMsgDlg::AnswerNext(IDOK);
    ASSERT_TRUE(Deliver(MSG_LOGON, LogonPayload("S", kOperators)));
    const std::vector<CMsgDlg::ShownBox> boxes = CMsgDlg::TakeAnsweredBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_GE(boxes[0].text.Find(L"本地数据库无法创建或打开"), 0);
    EXPECT_TRUE(window->IsWindowVisible());
}

TEST_F(MainWindowTest, ResumedLogonArmsItsOwnTimers) {
    OpenWindow();
    auto* me = new strUserInfo();
    me->userId = kOwnId;
    me->name = L"张三";
    me->state = 2;
    store().SetMyInfo(me);
    store().SetTitle(L"客服中心");
    window->SendMessage(WM_RESUME_LOGON);
    // Without auto-accept the visitor list shows waiting times every second.
    EXPECT_EQ(window->GetActiveTimers(),
              (Timers{{VekDeskDlg::TIMER_GET_LEAVE_WORD, 20000}, {VekDeskDlg::TIMER_GET_BULLETIN, 10000},
                      {VekDeskDlg::TIMER_LISTEN_AWAY, 30000}, {VekDeskDlg::TIMER_GET_PHRASE, 10000},
                      {VekDeskDlg::TIMER_RECEIVE, 200}, {VekDeskDlg::TIMER_WEB_TIME_SORT, 1000}}));
    EXPECT_EQ(ItemText(VekDeskDlg::IDC_OWN_NAME), CString(L"张三 (1001)"));
    EXPECT_EQ(ItemText(VekDeskDlg::IDC_TITLE), CString(L"客服中心"));
}

TEST_F(MainWindowTest, ResumedLogonWithPhrasesDoesNotAskAgain) {
    OpenWindow();
    store().InsertPublicPharse(new strPublicPhraseInfo());
    window->SendMessage(WM_RESUME_LOGON);
    EXPECT_EQ(window->GetActiveTimers().count(VekDeskDlg::TIMER_GET_PHRASE), 0u);
}

struct RebuiltListCase {
    const char* name;
    int autoAccept;
    const wchar_t* waitingRow;  // the waiting visitor's row; "%s" is the name
    bool timesWaiting;          // the waiting time is shown every second
};

class RebuiltVisitorListTest : public MainWindowTest, public testing::WithParamInterface<RebuiltListCase> {
protected:
    strWebInfo* Talking(const std::string& key, const wchar_t* name) {
        EXPECT_TRUE(Deliver(MSG_CHAT_WEB, VisitorHead(5, key) + "1" + Gbk((std::wstring(L"你好\x02") + name).c_str())));
        return store().FindWeb(key.c_str());
    }
    strWebInfo* Waiting(const std::string& key, const wchar_t* name) {
        const std::string secondKey(32, '\0');
        EXPECT_TRUE(Deliver(MSG_CHAT_REQ, VisitorHead(5, key) + secondKey + Gbk((std::wstring(L"page\x02") + name).c_str())));
        return store().FindWeb(key.c_str());
    }
    // A visitor's state on the web page changed to `digit`.
    void WebDialog(const std::string& key, char digit) {
        EXPECT_TRUE(Deliver(MSG_WEB_DIALOG, VisitorHead(5, key) + digit + Gbk(L"名字")));
    }
    // A row's text and record.
    using Row = std::pair<std::wstring, DWORD_PTR>;
    std::vector<Row> Rows() const {
        const auto& list = *static_cast<CListCtrl*>(window->GetDlgItem(VekDeskDlg::IDC_VISITORS));
        std::vector<Row> rows;
        for (int row = 0; row < list.GetItemCount(); ++row)
            rows.emplace_back(list.GetItemText(row, 0).GetString(), list.GetItemData(row));
        return rows;
    }
    static Row RowOf(const wchar_t* format, const strWebInfo* visitor) {
        CString text;
        text.Format(format, visitor->displayName.c_str());
        return {text.GetString(), reinterpret_cast<DWORD_PTR>(visitor)};
    }
};

// The other form rebuilds the list from the store: every visitor still on
// the page (state 1), newest on top, talking or waiting as the operator's
// auto-accept says. A visitor in another state, wherever the store keeps
// it, hides none of the others.
TEST_P(RebuiltVisitorListTest, ShowsEveryPresentVisitorNewestOnTop) {
    const RebuiltListCase& c = GetParam();
    OpenWindow();
    const strWebInfo* first = Talking("V-A", L"甲");
    Talking("V-X", L"乙");
    WebDialog("V-X", '2');
    const strWebInfo* waiting = Waiting("V-B", L"丙");
    const strWebInfo* last = Talking("V-C", L"丁");
    Talking("V-G", L"戊");
    WebDialog("V-G", '0');
    const std::vector<Row> before = Rows();
    ASSERT_EQ(before.size(), 3u);

    store().RequestState = c.autoAccept;
    window->KillTimer(VekDeskDlg::TIMER_WEB_TIME_SORT);
    window->SendMessage(WM_RESUME_LOGON);
    const wchar_t* talking = L"%s\r\n正在对话中...";
    EXPECT_EQ(Rows(), (std::vector<Row>{RowOf(talking, last), RowOf(c.waitingRow, waiting), RowOf(talking, first)}));
    EXPECT_EQ(window->GetActiveTimers().count(VekDeskDlg::TIMER_WEB_TIME_SORT), c.timesWaiting ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(AutoAccept, RebuiltVisitorListTest,
                         testing::Values(RebuiltListCase{"Off", 0, L"%s", true},
                                         RebuiltListCase{"On", 1, L"%s\r\n正在对话中...", false}),
                         [](const testing::TestParamInfo<RebuiltListCase>& info) { return std::string(info.param.name); });

TEST_F(MainWindowTest, LogonElsewhereShowsTheBoxAndClosesTheHost) {
    OpenWindow();
    CMsgDlg::AnswerNext(IDOK);
    ASSERT_TRUE(Deliver(MSG_LOGON_ELSEWHERE, ""));
    EXPECT_EQ(host.closeCount, 0);  // posted, not handled inside the pump
    ASSERT_TRUE(EventWait::Until([&] { return host.closeCount > 0; }));
    const std::vector<CMsgDlg::ShownBox> boxes = CMsgDlg::TakeAnsweredBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, CString(L"用户在别的地方登录！"));
    EXPECT_EQ(host.closeCount, 1);
    EXPECT_EQ(window->GetActiveTimers().count(VekDeskDlg::TIMER_RECEIVE), 0u);
}

TEST_F(MainWindowTest, CloseMessageDestroysTheWindowOnItsTimer) {
    OpenWindow();
    window->SendMessage(WM_CLOSE);
    EXPECT_TRUE(IsWindow(windowHandle));
    window->SendMessage(WM_TIMER, VekDeskDlg::TIMER_DESTROY);
    EXPECT_FALSE(IsWindow(windowHandle));
}

}  // namespace
