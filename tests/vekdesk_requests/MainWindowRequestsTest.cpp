// The main window's side of chat requests: rows, accepts, waiting times,
// notifications, bulletin notices and hand-overs.
#include <ctime>

#include "CListCtrl.h"
#include "CMenu.h"
#include "CMsgProc.h"
#include "common/CUserDatabase.h"
#include "CUtility.h"
#include "EventWait.h"
#include "FrameBytes.h"
#include "ListsMouse.h"
#include "main/LocalMessageStore.h"
#include "main/OperatorInfoFile.h"
#include "main/VekDeskMessages.h"
#include "MainWindowOnServer.h"
#include "MsgCodes.h"
#include "requests/CDivertDlg.h"
#include "requests/CNotifyDlg.h"
#include "requests/WaitingTime.h"
#include "TestOperator.h"
#include "VekServerProcess.h"
#include "WinApi.h"

namespace {

// Suffix that follows the visitor's name in a row once the request has been accepted.
const wchar_t* const kTalking = L"\r\n正在对话中...";

// Site 3, key VK3, second key SK3, then the texts.
std::string Request(const std::string& texts) {
    return MainWindowTest::VisitorHead(3, "VK3") + Key("SK3") + texts;
}

class RequestsTest : public MainWindowTest {
protected:
    // The visitor list, whose item data is the stored visitor record.
    CListCtrl& Rows() { return *static_cast<CListCtrl*>(window->GetDlgItem(VekDeskDlg::IDC_VISITORS)); }
    CString RowText(int row) { return Rows().GetItemText(row, 0); }
    const NotifyColumn& Toasts() { return window->GetNotifications(); }
    void SetAutoAccept(bool on) {
        window->CheckDlgButton(VekDeskDlg::IDC_AUTO_ACCEPT, on ? BST_CHECKED : BST_UNCHECKED);
        window->SendMessage(WM_COMMAND, VekDeskDlg::IDC_AUTO_ACCEPT);
    }
    // The time-sort timer runs only while some request is waiting; the tests use it to tell
    // waiting from accepted.
    bool TimeSortRuns() { return window->GetActiveTimers().count(VekDeskDlg::TIMER_WEB_TIME_SORT) == 1; }
    // Toasts outlive the main window; close the ones still open at once.
    void TearDown() override {
        if (window && IsWindow(windowHandle)) {
            // Open toasts are collected while the window still exists, since Toasts() reads
            // through it; handles that tests pushed earlier, for toasts dropped from the column,
            // are closed with them.
            for (std::size_t slot = 0; slot < Toasts().Count(); ++slot) closing.push_back(Toasts().At(slot)->GetSafeHwnd());
        }
        for (HWND toast : closing) {
            if (IsWindow(toast)) CWnd::FromHandle(toast)->SendMessage(WM_TIMER, CNotifyDlg::TIMER_CLOSE);
        }
        RECT* none = nullptr;
        // Clears the work-area override that the column test sets, before the base teardown runs.
        SetWorkAreaOverride(none);
        MainWindowTest::TearDown();
    }
    std::vector<HWND> closing;
};

// Logged on to the local server, so accepts and hand-overs go out.
class LinkedRequestsTest : public MainWindowOnServer<RequestsTest> {
protected:
    std::vector<std::string> Sent(short code, std::size_t atLeast) {
        std::vector<std::string> payloads;
        // Polls the server's frames from this operator until enough frames with the code have
        // arrived; on a timeout it returns what it has, so callers assert on the count.
        EventWait::Until([&] {
            for (const VekServerProcess::Frame& frame : server.Received(kOwnId)) {
                if (frame.code == code) payloads.push_back(frame.payload);
            }
            return payloads.size() >= atLeast;
        });
        return payloads;
    }
    // A visitor's request over the server, left waiting with auto-accept off.
    void ReceiveWaitingRequest() {
        ASSERT_TRUE(EventWait::Until([&] {  // the logon reply reads the box's state from info.ini
            // Ticks the receive timer until the logon reply has filled in the operator's own info;
            // only then is the box set, so the reply cannot change it afterwards.
            window->SendMessage(WM_TIMER, VekDeskDlg::TIMER_RECEIVE);
            return store().GetMyInfo() != nullptr;
        }));
        SetAutoAccept(false);
        ASSERT_TRUE(server.Inject(kOwnId, MSG_CHAT_REQ, Request("page\x02" "Ann\x02" "ref")));
        ASSERT_TRUE(EventWait::Until([&] {
            window->SendMessage(WM_TIMER, VekDeskDlg::TIMER_RECEIVE);
            return Rows().GetItemCount() == 1;
        }));
    }
    // The request's own notification: the leave-words and bulletins the logon
    // asks for may bring theirs before or after it.
    CNotifyDlg* RequestToastOf(const strWebInfo* visitor) {
        for (std::size_t slot = 0; slot < Toasts().Count(); ++slot) {
            CNotifyDlg* toast = Toasts().At(slot);
            // Both the kind and the record must match, so a leave-word or bulletin toast is never
            // mistaken for the request's.
            if (toast->GetKind() == CNotifyDlg::KIND_CALL_REQUEST && toast->GetRecord() == visitor) return toast;
        }
        return nullptr;
    }
    // That request went out accepted; its row reads as talking, no longer waiting.
    void ExpectAccepted() {
        const std::vector<std::string> accepts = Sent(MSG_CHAT_REQ, 1);
        ASSERT_EQ(accepts.size(), 1u);
        // The accept carries the site, both keys and only the first two texts; the third text,
        // "ref", is not sent.
        EXPECT_EQ(accepts[0], Int32(3) + Key("VK3") + Key("SK3") + "page\x02" "Ann");
        EXPECT_EQ(RowText(0), CString(L"Ann") + kTalking);
        // A requestTime of zero is how the store marks a request as accepted.
        EXPECT_EQ(store().FindWeb("VK3")->requestTime, 0);
    }
    // The hand-over dialogs the window shows.
    std::vector<CDivertDlg*> ShownHandOvers() {
        std::vector<CDivertDlg*> shown;
        for (CWnd* child : window->GetChildren()) {
            // dynamic_cast filters the window's children down to hand-over dialogs, and hidden
            // ones are left out.
            auto* dialog = dynamic_cast<CDivertDlg*>(child);
            if (dialog && dialog->IsWindowVisible()) shown.push_back(dialog);
        }
        return shown;
    }
    // Depth-first search: each sibling is checked, then its subtree, before moving on; it returns
    // the first exact text match or null.
    static HTREEITEM FindItem(CTreeCtrlBT& tree, HTREEITEM item, const wchar_t* text) {
        for (; item; item = tree.GetNextSiblingItem(item)) {
            if (tree.GetItemText(item) == CString(text)) return item;
            if (const HTREEITEM below = FindItem(tree, tree.GetChildItem(item), text)) return below;
        }
        return nullptr;
    }
};

struct RequestCase {
    const char* name;
    // rows, rowText and toasts are what should follow the delivery: the list's row count, row 0's
    // text and how many new notifications appear.
    bool knownBefore;  // the same visitor asked once before, auto-accept off
    bool autoAccept;
    std::string payload;
    int rows;
    const wchar_t* rowText;
    std::size_t toasts;
    bool accepted;
};

class ChatRequestTest : public LinkedRequestsTest, public testing::WithParamInterface<RequestCase> {};

TEST_P(ChatRequestTest, RecordsListsAndAcceptsOrWaits) {
    const RequestCase& c = GetParam();
    if (c.knownBefore) {
        // This earlier request stores the visitor, so the one under test updates that record
        // instead of adding a second.
        ASSERT_TRUE(Deliver(MSG_CHAT_REQ, Request("old\x02" "Ann\x02" "ref")));
    }
    SetAutoAccept(c.autoAccept);
    // Notifications are counted from here on, since the earlier request may have left one open.
    const std::size_t toastsBefore = Toasts().Count();
    ASSERT_TRUE(Deliver(MSG_CHAT_REQ, c.payload));

    EXPECT_EQ(Rows().GetItemCount(), c.rows);
    EXPECT_EQ(Toasts().Count() - toastsBefore, c.toasts);
    strWebInfo* visitor = store().FindWeb("VK3");
    // A frame too short to read stores no visitor and adds no row; only a log line records the
    // drop.
    if (c.rows == 0) {
        EXPECT_EQ(visitor, nullptr);
        EXPECT_NE(LogText().find("HandleMsgChatReq dropped frame 0x4008"), std::string::npos);
        return;
    }
    ASSERT_NE(visitor, nullptr);
    EXPECT_EQ(RowText(0), CString(c.rowText));
    EXPECT_EQ(visitor->displayName, L"Ann");
    EXPECT_EQ(visitor->requestField0, L"page");
    // In KnownWaitsAgain the new frame has no third text, yet the earlier "ref" is still kept.
    EXPECT_EQ(visitor->requestField2, L"ref");
    EXPECT_STREQ(visitor->secondId, "SK3");
    EXPECT_EQ(visitor->siteId, 3);
    // requestTime is zero exactly when the request was accepted, and the time-sort timer runs
    // exactly when it was not.
    EXPECT_EQ(visitor->requestTime == 0, c.accepted);
    EXPECT_EQ(TimeSortRuns(), !c.accepted);
    if (!c.accepted) return;
    EXPECT_EQ(panes.made, 1);
    const std::vector<std::string> accepts = Sent(MSG_CHAT_REQ, 1);
    ASSERT_EQ(accepts.size(), 1u);
    // The accept sends the stored display name back as GBK bytes.
    EXPECT_EQ(accepts[0], Int32(3) + Key("VK3") + Key("SK3") + "page\x02" + Gbk(visitor->displayName.c_str()));
}

INSTANTIATE_TEST_SUITE_P(
    Requests, ChatRequestTest,
    testing::Values(RequestCase{"NewWaits", false, false, Request("page\x02" "Ann\x02" "ref"), 1, L"Ann", 1, false},
                    RequestCase{"NewAccepted", false, true, Request("page\x02" "Ann\x02" "ref"), 1,
                                L"Ann\r\n正在对话中...", 0, true},
                    // The third text is kept from the first request.
                    RequestCase{"KnownWaitsAgain", true, false, Request("page\x02" "Ann"), 1, L"Ann", 1, false},
                    RequestCase{"KnownAccepted", true, true, Request("page\x02" "Ann\x02" "new"), 1,
                                L"Ann\r\n正在对话中...", 0, true},
                    RequestCase{"TooShort", false, false, Request("").substr(0, 71), 0, L"", 0, false}),
    [](const testing::TestParamInfo<RequestCase>& info) { return std::string(info.param.name); });

TEST_F(LinkedRequestsTest, ANewRequestGoesAboveTheRowsListedBefore) {
    SetAutoAccept(false);
    ASSERT_TRUE(Deliver(MSG_CHAT_REQ, VisitorHead(1, "VK1") + Key("S1") + "a\x02" "Bo\x02" "r"));
    ASSERT_TRUE(Deliver(MSG_CHAT_REQ, Request("page\x02" "Ann\x02" "ref")));
    ASSERT_EQ(Rows().GetItemCount(), 2);
    // The newer request takes row 0, and each row's item data is the visitor's stored record.
    EXPECT_EQ(Rows().GetItemData(0), reinterpret_cast<DWORD_PTR>(store().FindWeb("VK3")));
}

// Without a link the accept cannot leave: the request keeps waiting.
class RefusedAcceptTest : public RequestsTest, public testing::WithParamInterface<bool> {};

TEST_P(RefusedAcceptTest, IsNotShownAsAccepted) {
    OpenWindow();
    const bool autoAccept = GetParam();
    SetAutoAccept(autoAccept);
    ASSERT_TRUE(Deliver(MSG_CHAT_REQ, Request("page\x02" "Ann\x02" "ref")));
    strWebInfo* visitor = store().FindWeb("VK3");
    ASSERT_NE(visitor, nullptr);
    // With auto-accept off, the accept is requested the way the notification does it, with
    // WM_NOTIFY_ACCEPT carrying the record.
    if (!autoAccept) CMsgProc::Instance()->DeliverWindowMsg(WM_NOTIFY_ACCEPT, reinterpret_cast<WPARAM>(visitor), 0);

    EXPECT_EQ(panes.made, 1);  // the pane opened first
    EXPECT_NE(visitor->requestTime, 0);
    EXPECT_EQ(RowText(0), CString(L"Ann"));
    EXPECT_TRUE(TimeSortRuns());
    EXPECT_EQ(Toasts().Count(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Accepts, RefusedAcceptTest, testing::Bool());

TEST_F(RequestsTest, TheTickShowsEachWaitingRowsOwnTime) {
    OpenWindow();
    SetAutoAccept(false);
    ASSERT_TRUE(Deliver(MSG_CHAT_REQ, VisitorHead(1, "VK1") + Key("S1") + "a\x02" "Bo\x02" "r"));
    ASSERT_TRUE(Deliver(MSG_CHAT_REQ, VisitorHead(2, "VK2") + Key("S2") + "a\x02" "Cy\x02" "r"));
    ASSERT_TRUE(Deliver(MSG_CHAT_REQ, VisitorHead(4, "VK4") + Key("S4") + "a\x02" "Di\x02" "r"));
    strWebInfo* accepted = store().FindWeb("VK4");
    // VK4 is marked accepted by hand, so the tick should leave its row as it is.
    accepted->requestTime = 0;
    Rows().SetItemText(0, 0, L"Di\r\n正在对话中...");
    const std::int64_t asked = std::time(nullptr) - 75;
    store().FindWeb("VK1")->requestTime = asked;
    // Rows are newest first: VK4 is row 0, VK2 row 1 and VK1 row 2.
    store().FindWeb("VK2")->requestTime = std::time(nullptr);  // rows are newest first: this one has no time yet

    // Time is read before and after the tick, so a second turning over during it still matches;
    // VK1's 75 seconds show as about 1'15''.
    const std::int64_t before = std::time(nullptr);
    window->SendMessage(WM_TIMER, VekDeskDlg::TIMER_WEB_TIME_SORT);
    const std::int64_t after = std::time(nullptr);

    EXPECT_EQ(RowText(0), CString(L"Di\r\n正在对话中..."));
    const CString justAsked = RowText(1);
    EXPECT_TRUE(justAsked == L"Cy\r\n0''" || justAsked == L"Cy\r\n1''") << justAsked.GetString();
    const CString waited = RowText(2);
    EXPECT_TRUE(waited == CString(L"Bo\r\n") + WaitingTime::Text(before - asked) ||
                waited == CString(L"Bo\r\n") + WaitingTime::Text(after - asked))
        << waited.GetString();
}

TEST_F(RequestsTest, AutoAcceptBoxIsStoredAndWritten) {
    OpenWindow();
    // The operator's info file is prepared so the box's state can be written to info.ini.
    ASSERT_TRUE(OperatorInfoFile(kOwnId).Prepare());
    for (bool on : {true, false, true}) {
        SetAutoAccept(on);
        EXPECT_EQ(store().RequestState, on ? 1 : 0);
        // A default of -1 means a missing key cannot pass for either state.
        EXPECT_EQ(CUtility::Instance()->ReadIniInt("Request", "State", "1001\\info.ini", -1), on ? 1 : 0);
    }
}

TEST_F(RequestsTest, ClosedNotificationsLeaveTheColumnAndFullColumnsDropTheOldest) {
    const RECT area{0, 0, 1000, 600};
    SetWorkAreaOverride(&area);
    OpenWindow();
    SetAutoAccept(false);
    // A 600-pixel-high work area holds 4 toasts 148 pixels apart, so these fill the column.
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(Deliver(MSG_CHAT_REQ, VisitorHead(i, "VK" + std::to_string(i)) + Key("S") + "a\x02" "N\x02" "r"));
    }
    CNotifyDlg* oldest = Toasts().At(0);
    // The oldest is noted for TearDown, because once it has been dropped from the column Toasts()
    // no longer reaches it.
    closing.push_back(oldest->GetSafeHwnd());
    ASSERT_TRUE(Deliver(MSG_CHAT_REQ, VisitorHead(4, "VK4") + Key("S") + "a\x02" "N\x02" "r"));
    ASSERT_EQ(Toasts().Count(), 4u);  // 600 div 148
    EXPECT_NE(Toasts().At(0), oldest);
    CNotifyDlg* second = Toasts().At(1);
    closing.push_back(Toasts().At(0)->GetSafeHwnd());
    // WM_NOTIFY_CLOSED removes that toast, and the rest move down one slot.
    CMsgProc::Instance()->DeliverWindowMsg(WM_NOTIFY_CLOSED, reinterpret_cast<WPARAM>(Toasts().At(0)), 0);
    ASSERT_EQ(Toasts().Count(), 3u);
    EXPECT_EQ(Toasts().At(0), second);
    CRect place;
    second->GetWindowRect(&place);
    // Slot 0 sits in the bottom right corner: x 1000-314=686, y 600-148=452, 312 by 146 pixels.
    EXPECT_EQ(place, CRect(1000 - 314, 600 - 148, 1000 - 314 + 312, 600 - 148 + 146));
}

TEST_F(RequestsTest, PublicMessagesShareTheirPeersNotification) {
    OpenWindow();
    auto* colleague = new strUserInfo();
    colleague->userId = 1002;
    colleague->name = L"李";
    store().InsertUser(colleague);
    const std::string first = Gbk(L"系统消息：用户打开聊天窗口。");
    const std::string second = Gbk(L"系统消息：用户关闭聊天窗口。");
    // A message with no peer (wParam 0) opens no toast; the two lines from the same peer then
    // share a single toast.
    CMsgProc::Instance()->DeliverWindowMsg(WM_OPEN_PUBLIC_MSG, 0, reinterpret_cast<LPARAM>(first.c_str()));
    EXPECT_EQ(Toasts().Count(), 0u);
    for (const std::string* line : {&first, &second}) {
        CMsgProc::Instance()->DeliverWindowMsg(WM_OPEN_PUBLIC_MSG, reinterpret_cast<WPARAM>(colleague),
                                            reinterpret_cast<LPARAM>(line->c_str()));
    }
    ASSERT_EQ(Toasts().Count(), 1u);
    EXPECT_EQ(Toasts().FindFor(colleague), Toasts().At(0));
    EXPECT_EQ(Toasts().At(0)->GetRecord(), colleague);
}

// Sender 256 is 00 01 00 00 on the wire.
TEST_F(RequestsTest, ANewBulletinsNoticeKnowsItsSenderThroughAZeroByte) {
    OpenWindow();
    // The local message store is opened before the bulletin arrives, and the toast must come out
    // with a nonzero bulletin id.
    ASSERT_TRUE(LocalMessageStore::OpenForOperator(kOwnId));
    ASSERT_TRUE(Deliver(MSG_BULLETIN, Int32(256) + Gbk(L"新版手册已上传")));
    ASSERT_EQ(Toasts().Count(), 1u);
    EXPECT_EQ(Toasts().At(0)->GetKind(), CNotifyDlg::KIND_BULLETIN);
    EXPECT_NE(Toasts().At(0)->GetBulletinId(), 0);
}

// A page-started hand-over shows its target dialog, one per visitor; the
// colleague chosen in each goes to the server for that dialog's visitor.
TEST_F(LinkedRequestsTest, EachHandOverKeepsItsOwnVisitor) {
    TestOperator colleague{1002};
    ASSERT_TRUE(colleague.LogOn(server.TcpPort()));
    // The colleague 1002 logs on to the same server; the wait ends once the group is loaded and
    // the colleague's state is 1.
    ASSERT_TRUE(EventWait::Until([&] {
        window->SendMessage(WM_TIMER, VekDeskDlg::TIMER_RECEIVE);
        const strUserInfo* other = store().FindUser(1002);
        return store().GetUserGroup() && other && other->state == 1;
    }));
    wchar_t firstKey[] = L"VKA";
    wchar_t firstNumber[] = L"256";
    wchar_t secondKey[] = L"VKB";
    wchar_t secondNumber[] = L"7";
    ASSERT_EQ(window->Fire_TurnDialog(firstKey, firstNumber, nullptr, nullptr, nullptr), S_OK);
    const std::vector<CDivertDlg*> first = ShownHandOvers();
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(window->Fire_TurnDialog(secondKey, secondNumber, nullptr, nullptr, nullptr), S_OK);
    // Asking again for VKA raises its existing dialog rather than adding a third.
    ASSERT_EQ(window->Fire_TurnDialog(firstKey, firstNumber, nullptr, nullptr, nullptr), S_OK);
    std::vector<CDivertDlg*> shown = ShownHandOvers();
    ASSERT_EQ(shown.size(), 2u) << "a second request for the same visitor raises its dialog";
    // The order of the shown dialogs is not fixed, so the new dialog is whichever one is not
    // first[0].
    CDivertDlg* second = shown[0] == first[0] ? shown[1] : shown[0];

    // VKB's dialog is completed first, which is why its frame is expected first.
    for (CDivertDlg* dialog : {second, first[0]}) {
        const HWND handle = dialog->GetSafeHwnd();
        CTreeCtrlBT& tree = dialog->GetTree();
        const HTREEITEM item = FindItem(tree, tree.GetRootItem(), L"李娜");
        ASSERT_TRUE(item);
        tree.EnsureVisible(item);
        CRect text;
        tree.GetItemRect(item, &text, TRUE);
        // A double click on the colleague's item chooses it, and OK then sends the hand-over and
        // closes the dialog.
        ListsMouse::DoubleClick(tree, QPoint(text.CenterPoint().x, text.CenterPoint().y));
        ASSERT_TRUE(dialog->GetChosen());
        dialog->SendMessage(WM_COMMAND, MAKEWPARAM(CDivertDlg::IDC_OK, BN_CLICKED));
        EXPECT_TRUE(EventWait::Until([&] { return !IsWindow(handle); }));
    }
    // A target message for a hand-over that is already done must send nothing, so exactly two
    // turn-dialog frames are expected.
    window->SendMessage(WM_DIVERT_TARGET, 1004, 1);  // done already
    const std::vector<std::string> sent = Sent(MSG_TURN_DIALOG, 2);
    ASSERT_EQ(sent.size(), 2u);
    // Each frame carries its own dialog's visitor site and key, then 0x02 and the colleague's
    // number as text.
    EXPECT_EQ(sent[0], Int32(7) + Key("VKB") + "\x02" "1002");
    EXPECT_EQ(sent[1], Int32(256) + Key("VKA") + "\x02" "1002");
}

TEST_F(LinkedRequestsTest, AVisitorsRequestIsAcceptedFromItsNotificationOverTheServer) {
    ASSERT_NO_FATAL_FAILURE(ReceiveWaitingRequest());
    CNotifyDlg* toast = RequestToastOf(store().FindWeb("VK3"));
    ASSERT_NE(toast, nullptr) << Toasts().Count();
    // Pressing accept on the request's own notification.
    toast->SendMessage(WM_COMMAND, CNotifyDlg::IDC_ACCEPT);

    ExpectAccepted();
}

// "发送即时消息" on a waiting visitor's row accepts the request, as a double
// click on the row does.
TEST_F(LinkedRequestsTest, SendMessageOnAWaitingVisitorsRowAcceptsTheRequest) {
    ASSERT_NO_FATAL_FAILURE(ReceiveWaitingRequest());
    CRect row;
    Rows().GetItemRect(0, &row, LVIR_BOUNDS);
    // ChooseNext picks the item in advance for the context menu that the right click opens.
    CMenu::ChooseNext(VekDeskDlg::ID_SEND_MESSAGE);
    ListsMouse::Click(Rows(), QPoint(row.CenterPoint().x, row.CenterPoint().y), Qt::RightButton);

    ExpectAccepted();
    EXPECT_EQ(panes.made, 1) << "the conversation opens";
}

}  // namespace
