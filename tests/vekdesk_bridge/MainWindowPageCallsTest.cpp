// The page callbacks end to end: a page of the local server calls Comm,
// which reaches the main window; the frames the window sends reach the same
// server over the operator's link, and the pop-ups it opens show the pages
// the client ini names.
#include <gtest/gtest.h>

#include <QUrlQuery>
#include <fstream>

#include "chat/UploadBuffer.h"
#include "CInfoMgr.h"
#include "CMsg.h"
#include "CMsgProc.h"
#include "common/CHtmlDlg.h"
#include "conversations/CIntegratedDlg.h"
#include "CUtility.h"
#include "EventWait.h"
#include "FrameBytes.h"
#include "IniFile.h"
#include "LoggedOnPages.h"
#include "main/VekDeskDlg.h"
#include "main/VekDeskMessages.h"
#include "MsgCodes.h"
#include "PagePopups.h"
#include "SystemMessageBox.h"
#include "TestChatPane.h"
#include "TestProgramFolder.h"

namespace {

// Converts text through CUtility's WToC into the narrow strings UploadBuffer::Make takes.
std::string Gbk(const wchar_t* text) { return CUtility::Instance()->WToC(text); }

// Makes a JavaScript string literal for a call; the text must hold no double quote or backslash,
// since nothing is escaped.
QString Quoted(const wchar_t* text) { return "\"" + QString::fromWCharArray(text) + "\""; }

// A window on the bus that records the visitors of each revised-details
// message it sees. Only those: the logon's timers put their own on the bus
// up to 10 s after it, which a busy machine reaches within a test.
class RevisedOnBus : public CMsg {
public:
    // Joins the message bus on construction; the destructor takes it off again, so the bus does
    // not reach it after a test ends.
    RevisedOnBus() { CMsgProc::Instance()->PushMsgThis(this); }
    ~RevisedOnBus() { CMsgProc::ForgetReceiver(this); }
    bool OnReadWindowMsg(UINT message, WPARAM wParam, LPARAM) override {
        // For WM_WEB_INFO_REVISED, wParam is the visitor record the revised test checks against.
        if (message == WM_WEB_INFO_REVISED) visitors.push_back(wParam);
        return false;
    }
    std::vector<WPARAM> visitors;
};

class PageCallsTest : public LoggedOnPagesTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(LoggedOnPagesTest::SetUp());
        window_ = CreateForm<VekDeskDlg>();
        ASSERT_NE(window_, nullptr);
        // Kept apart from window_ so TearDown can ask IsWindow whether the window still exists
        // before touching window_.
        windowHandle_ = window_->GetSafeHwnd();
        Area()->SetPaneMaker(TestChatPane::MakerFor(panes_));
        // The logon reply has been handled, so its bus message comes before
        // any a test looks for.
        ASSERT_TRUE(EventWait::Until([] { return CInfoMgr::Instance()->GetMyInfo() != nullptr; }));
        // The page's own calls at load have been answered.
        ASSERT_TRUE(page_.Load("127.0.0.1"));
        ASSERT_TRUE(page_.WaitFor("Object.keys(window.results).length === 3"));
        page_.Server().Received(kOwnId);  // what the logon and the start sent
    }
    void TearDown() override {
        // Pop-ups a test may have left open are closed before the main window goes.
        PagePopups::CloseAll({L"添加/修改 客户信息", L"上传编辑器", L"查看"});
        if (IsWindow(windowHandle_)) {
            // Only when the window still exists are its tabs emptied and the window destroyed; the
            // base TearDown then releases the singletons and the host.
            Area()->GetTabStrip().RemoveAll();
            window_->DestroyWindow();
        }
        LoggedOnPagesTest::TearDown();
    }

    void NamePages() override {
        const std::string server = "http://127.0.0.1:" + std::to_string(page_.Server().HttpPort());
        // Rewrites the whole ini with CRLF line ends. The %d and %s slots are filled by the
        // client; the change page, for instance, gets webid, uid, pwd and r in that order.
        std::ofstream(TestProgramFolder::Path() / "VekClient.ini")
            << "[Web]\r\nCrmUrl=" << server << "/crm.html?uid=%d&pwd=%s\r\n"
            << "ChangeInfoUrl=" << server << "/visitor/change.html?webid=%s&uid=%d&pwd=%s&r=%d\r\n"
            << "SeeTerm=" << server << "/kb/view.html?uid=%d&pwd=%s&kbid=%d\r\n"
            << "CreateTerm=" << server << "/kb/create.html?uid=%d&pwd=%s\r\n";
    }
    CIntegratedDlg* Area() const { return AreaOf(*window_); }
    // After a call that must send nothing: the server got no frame with
    // `code` while a later marker frame came through.
    bool NothingSent(std::int16_t code) {
        // MSG_MY_INFO serves as the marker. This relies on the link delivering frames in the order
        // they were sent, so a frame sent by the earlier call would arrive before the marker.
        window_->Send(MSG_MY_INFO, nullptr, 0);
        bool marker = false;
        bool found = false;
        EventWait::Until([&] {
            for (const VekServerProcess::Frame& frame : page_.Server().Received(kOwnId)) {
                found = found || frame.code == code;
                marker = marker || frame.code == MSG_MY_INFO;
            }
            return marker;
        });
        // A timeout without the marker counts as a failure, not as nothing sent.
        return marker && !found;
    }
    static std::string SuperviseFrame(int addressee, const char* mode) {
        // Appended in place: GCC 12 at -O2 misreads a chain of temporaries as an overflow.
        std::string frame = Int32(addressee);
        frame += Key("VKEY-1");
        frame += "\x02" "chat-9\x02";
        frame += mode;
        return frame;
    }

    VekDeskDlg* window_ = nullptr;
    HWND windowHandle_ = nullptr;
    // panes_.made counts the panes the area has made since SetUp.
    PaneJournal panes_;
};

// ------------------------------------------------------ supervise and join

TEST_F(PageCallsTest, SuperviseSendsTwoFramesOnceAndOpensThePane) {
    const QString call = "SuperviseUser(\"VKEY-1\", \"1002\", \"1001\", \"chat-9\", \"256\")";
    ASSERT_EQ(page_.Call(call), S_OK);
    // One frame goes to the user 1002 and one to the web id 256, both with mode "0".
    EXPECT_EQ(SentFrames(MSG_SUPERVISE_USER, 2),
              (std::vector<std::string>{SuperviseFrame(1002, "0"), SuperviseFrame(256, "0")}));
    supUser* record = CInfoMgr::Instance()->FindSupUser(L"chat-9");
    ASSERT_NE(record, nullptr);
    EXPECT_STREQ(record->visitorId, "VKEY-1");
    EXPECT_EQ(record->userId, 1002);
    EXPECT_EQ(record->managerId, kOwnId);
    EXPECT_EQ(record->webId, 256);
    EXPECT_EQ(record->mode, 0);
    // The record itself keys the pane in the tab strip.
    EXPECT_NE(Area()->GetTabStrip().GetPane(record), nullptr);

    // Already supervised: no frame, the same pane.
    ASSERT_EQ(page_.Call(call), S_OK);
    EXPECT_TRUE(NothingSent(MSG_SUPERVISE_USER));
    // The second identical call returns S_OK yet sends nothing and makes no second pane.
    EXPECT_EQ(panes_.made, 1);
}

TEST_F(PageCallsTest, JoiningASupervisedConversationSwitchesItToJoined) {
    ASSERT_EQ(page_.Call("SuperviseUser(\"VKEY-1\", \"1002\", \"1001\", \"chat-9\", \"256\")"), S_OK);
    ASSERT_EQ(SentFrames(MSG_SUPERVISE_USER, 2).size(), 2u);
    ASSERT_EQ(page_.Call("InsertDialog(\"VKEY-1\", \"1002\", \"1001\", \"chat-9\", \"256\")"), S_OK);
    // InsertDialog on the supervised conversation resends both frames with mode "1".
    EXPECT_EQ(SentFrames(MSG_SUPERVISE_USER, 2),
              (std::vector<std::string>{SuperviseFrame(1002, "1"), SuperviseFrame(256, "1")}));
    EXPECT_EQ(CInfoMgr::Instance()->FindSupUser(L"chat-9")->mode, 1);
    // The existing record is switched in place; no new pane is opened.
    EXPECT_EQ(panes_.made, 1);
}

struct RefusedCase {
    // Used as the generated test's name suffix.
    const char* name;
    const wchar_t* call;
};

class RefusedSupervisionTest : public PageCallsTest, public testing::WithParamInterface<RefusedCase> {};

// A page cannot make the operator watch his own conversation, name another
// manager, or pass a number that is none.
TEST_P(RefusedSupervisionTest, SendsNothingAndOpensNothing) {
    // S_FALSE reports the refusal to the page.
    ASSERT_EQ(page_.Call(QString::fromWCharArray(GetParam().call)), S_FALSE);
    EXPECT_TRUE(NothingSent(MSG_SUPERVISE_USER));
    EXPECT_EQ(CInfoMgr::Instance()->FindSupUser(L"chat-9"), nullptr);
    EXPECT_EQ(panes_.made, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Calls, RefusedSupervisionTest,
    testing::Values(RefusedCase{"OwnConversation", L"SuperviseUser(\"VKEY-1\", \"1001\", \"1001\", \"chat-9\", \"256\")"},
                    RefusedCase{"AnotherManager", L"SuperviseUser(\"VKEY-1\", \"1002\", \"1003\", \"chat-9\", \"256\")"},
                    RefusedCase{"JoinForAnotherManager", L"InsertDialog(\"VKEY-1\", \"1002\", \"1003\", \"chat-9\", \"256\")"},
                    RefusedCase{"WebIdNoNumber", L"SuperviseUser(\"VKEY-1\", \"1002\", \"1001\", \"chat-9\", \"25x\")"},
                    RefusedCase{"UserIdTooLarge", L"InsertDialog(\"VKEY-1\", \"4294968297\", \"1001\", \"chat-9\", \"1\")"}),
    [](const testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

TEST_F(PageCallsTest, InterruptCarriesTheWebIdAsA32BitValue) {
    ASSERT_EQ(page_.Call("InterruptDialog(\"VKEY-1\", \"1002\", \"1001\", \"chat-9\", \"256\")"), S_OK);
    EXPECT_EQ(SentFrames(MSG_INTERRUPT_DIALOG, 1),
              (std::vector<std::string>{Int32(256) + Key("VKEY-1") + "\x02" "1002\x02" "chat-9"}));
    // An empty web id is refused and sends nothing.
    ASSERT_EQ(page_.Call("InterruptDialog(\"VKEY-1\", \"1002\", \"1001\", \"chat-9\", \"\")"), S_FALSE);
    EXPECT_TRUE(NothingSent(MSG_INTERRUPT_DIALOG));
}

// ------------------------------------------------------- visitor details

TEST_F(PageCallsTest, RevisePopupOpensOnceOnTheVisitorsPage) {
    ASSERT_EQ(page_.Call("ReviseVisitorInfo(\"VKEY-1\")"), S_OK);
    ASSERT_TRUE(EventWait::Until([] { return PagePopups::Shown(L"添加/修改 客户信息").size() == 1; }));
    CHtmlDlg* popup = PagePopups::Shown(L"添加/修改 客户信息")[0];
    CRect place;
    popup->GetWindowRect(&place);
    // The pop-up is expected at 750 by 499 pixels.
    EXPECT_EQ(place.Size(), CSize(750, 499));
    // The address is polled because the pop-up's page may still be loading when it first appears.
    ASSERT_TRUE(EventWait::Until([&] { return PagePopups::AddressOf(popup).path() == "/visitor/change.html"; }));
    const QUrlQuery query(PagePopups::AddressOf(popup));
    EXPECT_EQ(query.queryItemValue("webid"), "VKEY-1");
    EXPECT_EQ(query.queryItemValue("uid"), "1001");

    ASSERT_EQ(page_.Call("ReviseVisitorInfo(\"VKEY-2\")"), S_OK);
    // A call for another visitor while the pop-up is open opens no second one.
    EXPECT_EQ(PagePopups::Shown(L"添加/修改 客户信息").size(), 1u);
}

// The pop-up's template may leave the random number out; one that asks for
// more values than there are, or for another kind, opens nothing.
TEST_F(PageCallsTest, RevisePopupOpensOnlyFromATemplateThatFits) {
    struct Case {
        const char* query;
        bool opens;
    };
    // The first two templates fill fewer slots than the client offers, and are accepted. The third
    // asks for five values, one more than webid, uid, pwd and r. The fourth asks for a string
    // where uid is a number, and the fifth for a number where webid is a string.
    const Case cases[] = {
        {"webid=%s&uid=%d&pwd=%s", true},
        {"webid=%s", true},
        {"webid=%s&uid=%d&pwd=%s&r=%d&page=%d", false},
        {"webid=%s&uid=%s", false},
        {"webid=%d", false},
    };
    const std::string server = "http://127.0.0.1:" + std::to_string(page_.Server().HttpPort());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        // The ini is rewritten between calls; the next ReviseVisitorInfo reads the new template.
        sys::IniFile(TestProgramFolder::Path() / "VekClient.ini")
            .WriteA("Web", "ChangeInfoUrl", server + "/visitor/change.html?" + c.query);
        ASSERT_EQ(page_.Call("ReviseVisitorInfo(\"VKEY-1\")"), S_OK);
        if (!c.opens) {
            // Checked at once, without waiting, after the call has returned.
            EXPECT_TRUE(PagePopups::Shown(L"添加/修改 客户信息").empty());
            continue;
        }
        ASSERT_TRUE(EventWait::Until([] { return PagePopups::Shown(L"添加/修改 客户信息").size() == 1; }));
        CHtmlDlg* popup = PagePopups::Shown(L"添加/修改 客户信息")[0];
        EXPECT_TRUE(EventWait::Until([&] { return QUrlQuery(PagePopups::AddressOf(popup)).queryItemValue("webid") == "VKEY-1"; }));
        // Closing the pop-up keeps the next case's count at one.
        popup->DestroyWindow();
    }
}

TEST_F(PageCallsTest, RevisedNameRenamesAKnownVisitorAndClosesThePopup) {
    auto* visitor = new strWebInfo();
    std::strcpy(visitor->visitorId, "VKEY-1");
    visitor->displayName = L"1_访客";
    visitor->state = 1;
    // A known visitor, so the rename has a record to change.
    CInfoMgr::Instance()->InsertWeb(visitor);
    ASSERT_EQ(page_.Call("ReviseVisitorInfo(\"VKEY-1\")"), S_OK);
    ASSERT_TRUE(EventWait::Until([] { return PagePopups::Shown(L"添加/修改 客户信息").size() == 1; }));
    // Created only once the pop-up is up, so it records just what the rename puts on the bus.
    RevisedOnBus bus;

    ASSERT_EQ(page_.Call("RevisedVisitorInfo(\"VKEY-1\", " + Quoted(L"王先生") + ")"), S_OK);
    EXPECT_EQ(visitor->displayName, L"王先生");
    // Exactly one revised message, carrying the very record that was renamed.
    EXPECT_EQ(bus.visitors, std::vector<WPARAM>{reinterpret_cast<WPARAM>(visitor)});
    EXPECT_TRUE(EventWait::Until([] { return PagePopups::Shown(L"添加/修改 客户信息").empty(); }));

    // A visitor the client does not know: nothing travels.
    ASSERT_EQ(page_.Call("RevisedVisitorInfo(\"VKEY-9\", " + Quoted(L"李先生") + ")"), S_OK);
    // Still one: the unknown visitor puts nothing on the bus.
    EXPECT_EQ(bus.visitors.size(), 1u);
}

// ---------------------------------------------------------- knowledge base

TEST_F(PageCallsTest, TheConversationOnTheBusReachesThePageTwice) {
    UploadBuffer::Made buffer = UploadBuffer::Make(kOwnId, Gbk(L"王经理"), Gbk(L"1_访客"), Gbk(L"问：价格？\n答：100元"));
    // release() gives the bytes up from the buffer, and the message hands them to the window.
    window_->SendWindowMsg(WM_SET_CHAT2KNOWBASE, reinterpret_cast<WPARAM>(buffer.bytes.release()), 0);
    const QString fetch =
        "window.kb = null; Comm.Chat2KBLoaded(function (u, f, t, c) { window.kb = [u, f, t, c]; }); true";
    const QVariantList expected{kOwnId, QString::fromWCharArray(L"王经理"), QString::fromWCharArray(L"1_访客"),
                                QString::fromWCharArray(L"问：价格？\n答：100元")};
    // The same excerpt answers both fetches, so reading it once does not use it up.
    for (int call = 0; call < 2; ++call) {
        SCOPED_TRACE(call);
        page_.Evaluate(fetch);
        ASSERT_TRUE(page_.WaitFor("window.kb !== null"));
        EXPECT_EQ(page_.Evaluate("window.kb").toList(), expected);
    }
}

TEST_F(PageCallsTest, EditorOpensOnceAndTheValuesAPageGaveAreHandedOn) {
    const QString open = "OpenChat2KnowBaseWin(\"1002\", " + Quoted(L"李四") + ", " + Quoted(L"访客") + ", " +
                         Quoted(L"内容") + ")";
    ASSERT_EQ(page_.Call(open), S_OK);
    // Opened twice, yet exactly one editor is expected.
    ASSERT_EQ(page_.Call(open), S_OK);
    ASSERT_TRUE(EventWait::Until([] { return PagePopups::Shown(L"上传编辑器").size() == 1; }));
    CHtmlDlg* editor = PagePopups::Shown(L"上传编辑器")[0];
    CRect place;
    editor->GetWindowRect(&place);
    // The editor is expected at 806 by 600 pixels.
    EXPECT_EQ(place.Size(), CSize(806, 600));
    ASSERT_TRUE(EventWait::Until([&] { return PagePopups::AddressOf(editor).path() == "/kb/create.html"; }));
    EXPECT_EQ(QUrlQuery(PagePopups::AddressOf(editor)).queryItemValue("uid"), "1001");

    page_.Evaluate("window.kb = null; Comm.Chat2KBLoaded(function (u, f, t, c) { window.kb = [u, f, t, c]; }); true");
    ASSERT_TRUE(page_.WaitFor("window.kb !== null"));
    // The values the page gave, with user id 1002 parsed from "1002", come back through
    // Chat2KBLoaded.
    EXPECT_EQ(page_.Evaluate("window.kb").toList(),
              (QVariantList{1002, QString::fromWCharArray(L"李四"), QString::fromWCharArray(L"访客"),
                            QString::fromWCharArray(L"内容")}));
}

TEST_F(PageCallsTest, ViewPopupShowsTheEntryAsked) {
    ASSERT_EQ(page_.Call("OpenViewChat2KnowBaseWin(\"77\")"), S_OK);
    ASSERT_TRUE(EventWait::Until([] { return PagePopups::Shown(L"查看").size() == 1; }));
    CHtmlDlg* view = PagePopups::Shown(L"查看")[0];
    ASSERT_TRUE(EventWait::Until([&] { return PagePopups::AddressOf(view).path() == "/kb/view.html"; }));
    // The entry id from the call fills kbid.
    EXPECT_EQ(QUrlQuery(PagePopups::AddressOf(view)).queryItemValue("kbid"), "77");
}

// Only a knowledge pop-up in front closes; another window in front stays.
TEST_F(PageCallsTest, CloseEndsOnlyTheKnowledgePopupInFront) {
    ASSERT_EQ(page_.Call("OpenViewChat2KnowBaseWin(\"77\")"), S_OK);
    ASSERT_TRUE(EventWait::Until([] { return PagePopups::Shown(L"查看").size() == 1; }));
    CHtmlDlg* view = PagePopups::Shown(L"查看")[0];

    // With the main window in front, the close call leaves both the main window and the pop-up
    // open.
    window_->SetForegroundWindow();
    ASSERT_TRUE(EventWait::Until([&] { return ::GetForegroundWindow() == windowHandle_; }));
    ASSERT_EQ(page_.Call("CloseChat2KnowBaseWin()"), S_OK);
    EXPECT_TRUE(IsWindow(windowHandle_));
    EXPECT_EQ(PagePopups::Shown(L"查看").size(), 1u);

    // With the pop-up in front, the same call closes it.
    view->SetForegroundWindow();
    ASSERT_TRUE(EventWait::Until([&] { return ::GetForegroundWindow() == view->m_hWnd; }));
    ASSERT_EQ(page_.Call("CloseChat2KnowBaseWin()"), S_OK);
    EXPECT_TRUE(EventWait::Until([] { return PagePopups::Shown(L"查看").empty(); }));
    // Once the pop-up is gone, the next request opens a new one.
    ASSERT_EQ(page_.Call("OpenViewChat2KnowBaseWin(\"78\")"), S_OK);
    EXPECT_TRUE(EventWait::Until([] { return PagePopups::Shown(L"查看").size() == 1; }));
}

// ------------------------------------------------------------------ others

TEST_F(PageCallsTest, ChangeTabShowsOnlyTheDataTab) {
    // The bridge page asked for the data tab as it loaded.
    window_->SendMessage(WM_SHOW_TAB, VekDeskDlg::IDC_TAB_TALK);
    // Tabs 0, 1 and 2 leave the talk tab shown; only 3 changes it.
    for (const char* call : {"ChangeTab(0, 0, 0)", "ChangeTab(1, 0, 0)", "ChangeTab(2, 0, 0)"}) {
        ASSERT_EQ(page_.Call(call), S_OK);
        EXPECT_EQ(window_->GetCurrentTab(), static_cast<UINT>(VekDeskDlg::IDC_TAB_TALK)) << call;
    }
    ASSERT_EQ(page_.Call("ChangeTab(3, 0, 0)"), S_OK);
    // The index 3 shows the data tab.
    EXPECT_EQ(window_->GetCurrentTab(), static_cast<UINT>(VekDeskDlg::IDC_TAB_DATA));
}

TEST_F(PageCallsTest, MessageBoxExShowsAPlainBox) {
    const int shown = SystemMessageBox::ShownCount();
    // Answers the next box in advance so it needs no user.
    SystemMessageBox::AnswerNext(IDOK);
    // 64 is passed through as the box's style flags; the test checks only the count, text and
    // caption.
    ASSERT_EQ(page_.Call("MessageBoxEx(" + Quoted(L"已保存") + ", " + Quoted(L"提示") + ", 64)"), S_OK);
    EXPECT_EQ(SystemMessageBox::ShownCount(), shown + 1);
    EXPECT_EQ(SystemMessageBox::LastText(), CString(L"已保存"));
    EXPECT_EQ(SystemMessageBox::LastCaption(), CString(L"提示"));
}

}  // namespace
