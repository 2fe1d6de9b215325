// A visitor's conversation handed over, blocked and ended over the local
// server, with a second operator (1002) logged on as the hand-over target.
#include <QApplication>
#include <QTimer>
#include <QWidget>

#include "chat/ChatClock.h"
#include "ChatServerFixture.h"
#include "CMsgProc.h"
#include "common/CMsgDlg.h"
#include "common/CUserDatabase.h"
#include "CUtility.h"
#include "EventWait.h"
#include "MessageLoop.h"
#include "main/VekDeskMessages.h"
#include "MsgCodes.h"
#include "requests/CDivertDlg.h"

namespace {

class ChatHandOverTest : public ChatServerTest {
protected:
    void SetUp() override {
        ChatServerTest::SetUp();
        ASSERT_TRUE(target.LogOn(server.TcpPort()));
        AddColleague(1002, L"李工");
        visitor = AddVisitor("V1001", L"1_北京访客");
        ASSERT_TRUE(Open(visitor));
    }

    // A row of table Chat written at a time of our choosing.
    static void LogRow(const char* key, const std::wstring& content, const std::wstring& time,
                       const std::wstring& name) {
        CUserDatabase& database = *CUserDatabase::Instance();
        ASSERT_TRUE(database.PrepareCommand("INSERT INTO Chat(UId,[Content],[Time],[UName]) VALUES(?,?,?,?)"));
        const std::wstring uid = CUtility::Instance()->CToW(key);
        for (const auto& [column, value] : {std::pair<const char*, std::wstring>{"UId", uid}, {"Content", content},
                                            {"Time", time}, {"UName", name}})
            database.AddParameter(column, value, static_cast<long>(value.size()), adVarChar, adParamInput);
        ASSERT_EQ(database.ExecuteCommand(), 1);
    }
    // The transcript row the page makes of a logged row.
    static std::string TranscriptRow(const std::wstring& name, const std::wstring& time, const std::wstring& content) {
        return Gbk((name + L" " + time + L"\r\n" + content + L"\r\n").c_str());
    }
    // The payloads of the frames with that code.
    static std::vector<std::string> With(const std::vector<VekServerProcess::Frame>& frames, short code) {
        std::vector<std::string> payloads;
        for (const VekServerProcess::Frame& frame : frames)
            if (frame.code == code) payloads.push_back(frame.payload);
        return payloads;
    }
    // `count` rows of today, the visitor's and the operator's in turn, each
    // with `length` characters more; their transcript rows, newest first.
    static std::vector<std::string> LogToday(int count, int length) {
        std::vector<std::string> newestFirst;
        CUserDatabase::Instance()->Execute(L"BEGIN");
        for (int i = 0; i < count; ++i) {
            wchar_t time[32];
            std::swprintf(time, 32, L"2024-03-09 08:%02d:%02d", i / 60 % 60, i % 60);
            const std::wstring content = L"第" + std::to_wstring(i) + L"句" + std::wstring(length, L'长');
            const std::wstring name = i % 2 ? L"" : L"1_北京访客";
            LogRow("V1001", content, time, name);
            newestFirst.insert(newestFirst.begin(), TranscriptRow(name.empty() ? L"王经理" : name, time, content));
        }
        CUserDatabase::Instance()->Execute(L"COMMIT");
        return newestFirst;
    }
    // The transcript inside a hand-over's payload.
    static std::string TranscriptOf(const std::string& payload) {
        const std::string tail = Gbk(L"\x02" L"1_北京访客\x02");
        return payload.substr(40, payload.size() - 40 - tail.size());
    }
    std::vector<std::string> Heard(const char* key, std::size_t count) {
        std::vector<std::string> heard;
        EventWait::Until([&] { return (heard = server.VisitorHeard(key)).size() >= count; });
        return heard;
    }
    void HandOverTo(int userId, int answer) {
        CMsgDlg::AnswerNext(answer);
        page->SendMessage(WM_DIVERT_TARGET, static_cast<WPARAM>(userId));
    }

    TestOperator target{1002};
    strWebInfo* visitor = nullptr;
};

// The transcript holds today's rows, newest first, whole rows only, as many
// as fit; the target gets the visitor's request and the transcript; the
// visitor hears of it; the page stays as it was.
TEST_F(ChatHandOverTest, HandOverCarriesTodaysNewestRowsToTheTarget) {
    LogRow("V1001", L"昨天的话", L"2024-03-08 23:59:59", L"1_北京访客");
    LogRow("V2", L"别的访客", L"2024-03-09 12:00:00", L"2_上海访客");
    const std::vector<std::string> newestFirst = LogToday(250, 40);
    HandOverTo(1002, IDYES);
    const std::vector<CMsgDlg::ShownBox> boxes = CMsgDlg::TakeAnsweredBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, CString(L"您确定要把此次对话转接给(李工)?"));
    EXPECT_EQ(boxes[0].flags, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION));

    const std::vector<std::string> sent = Sent(MSG_DIVERT, 1);
    ASSERT_EQ(sent.size(), 1u);
    const std::string& payload = sent[0];
    EXPECT_LE(payload.size(), 10240u);
    EXPECT_EQ(payload.substr(0, 40), Int32(3) + Int32(1002) + Key("V1001"));
    const std::string transcript = TranscriptOf(payload);
    std::string expected;
    std::size_t kept = 0;
    while (expected.size() + newestFirst[kept].size() <= transcript.size()) expected += newestFirst[kept++];
    EXPECT_EQ(transcript, expected);
    EXPECT_GT(10240 - payload.size(), 0u);
    EXPECT_LT(10240 - payload.size(), newestFirst[kept].size());

    const std::optional<std::string> request = target.Next(MSG_CHAT_REQ);
    ASSERT_TRUE(request);
    EXPECT_EQ(request->substr(5 + 8, 32), Key("V1001"));
    const std::optional<std::string> line = target.Next(MSG_CHAT_WEB);
    ASSERT_TRUE(line);
    EXPECT_NE(line->find(newestFirst[0]), std::string::npos);
    EXPECT_NE(line->find(Gbk(L"系统消息：")), std::string::npos);
    EXPECT_EQ(Heard("V1001", 1), std::vector<std::string>{"handed over by 1001 to 1002"});
    EXPECT_TRUE(IsWindow(pageHandle));
    EXPECT_EQ(page->GetPeer(), visitor);
}

// Short rows: the newest 200 of the day's 250 go.
TEST_F(ChatHandOverTest, TranscriptHoldsTheNewest200Rows) {
    const std::vector<std::string> newestFirst = LogToday(250, 0);
    HandOverTo(1002, IDYES);
    const std::vector<std::string> sent = Sent(MSG_DIVERT, 1);
    ASSERT_EQ(sent.size(), 1u);
    std::string expected;
    for (int i = 0; i < 200; ++i) expected += newestFirst[static_cast<std::size_t>(i)];
    EXPECT_EQ(TranscriptOf(sent[0]), expected);
}

// A colleague the store does not know, or a No, sends nothing; without a row
// of today the display's text goes.
TEST_F(ChatHandOverTest, RefusedOrDeclinedHandOverSendsNothingAndAnEmptyDaySendsTheDisplay) {
    LogRow("V1001", L"昨天的话", L"2024-03-08 23:59:59", L"");
    page->SendMessage(WM_DIVERT_TARGET, 1099);  // no box comes, so none is answered
    EXPECT_NE(DisplayText().Find(L"系统消息：坐席1099不在座席列表中，不能转接"), -1);
    HandOverTo(1002, IDNO);
    const std::string display = Gbk(DisplayText().GetString());
    HandOverTo(1002, IDYES);
    EXPECT_EQ(CMsgDlg::TakeAnsweredBoxes().size(), 2u);
    page->SendMessage(WM_COMMAND, CChatDlg::IDC_END);
    const std::vector<std::string> sent = With(SentUpTo(MSG_INTERRUPT_DIALOG), MSG_DIVERT);
    ASSERT_EQ(sent.size(), 1u);
    const std::string& payload = sent[0];
    EXPECT_EQ(payload.substr(40, display.size()), display);
    EXPECT_EQ(payload.size(), 40 + display.size() + 1 + Gbk(L"1_北京访客").size() + 1);
}

// A colleague offline is refused with a system line, before the box asks or,
// when he went while it asked, after Yes: no hand-over reaches the server.
TEST_F(ChatHandOverTest, AColleagueOfflineIsRefusedBeforeAndAfterTheBox) {
    AddColleague(1003, L"张工", 0);
    page->SendMessage(WM_DIVERT_TARGET, 1003);
    EXPECT_TRUE(CMsgDlg::TakeAnsweredBoxes().empty()) << "no box asks for a colleague offline";
    const CString refused = L"系统消息：对方已下线不能转接！";
    const int first = DisplayText().Find(refused);
    EXPECT_NE(first, -1);

    // The operator answers the real box; meanwhile the colleague goes offline.
    QTimer operatorAnswers;
    QObject::connect(&operatorAnswers, &QTimer::timeout, [&] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            auto* box = dynamic_cast<CMsgDlg*>(MessageLoop::OwnerOf(window));
            if (!box || !window->isVisible()) continue;
            operatorAnswers.stop();
            store().UpdateUser(1002, 0, L"");
            box->SendMessage(WM_COMMAND, CMsgDlg::IDC_YES);
            return;
        }
    });
    operatorAnswers.start(20);
    page->SendMessage(WM_DIVERT_TARGET, 1002);
    EXPECT_FALSE(operatorAnswers.isActive()) << "the box was never shown";
    EXPECT_NE(DisplayText().Find(refused, first + 1), -1);
    page->SendMessage(WM_COMMAND, CChatDlg::IDC_END);
    EXPECT_TRUE(With(SentUpTo(MSG_INTERRUPT_DIALOG), MSG_DIVERT).empty());
    EXPECT_EQ(Heard("V1001", 1), std::vector<std::string>{"ended by 1001"});
}

// The server's hand-over order reaches the visitor's page only.
TEST_F(ChatHandOverTest, TurnDialogOrderIsTakenByTheVisitorsPage) {
    EXPECT_FALSE(Deliver(MSG_TURN_DIALOG, Int32(3) + Int32(0) + Key("V2") + "\x02" "1002"));
    CMsgDlg::AnswerNext(IDYES);
    ASSERT_TRUE(server.Inject(kOwnId, MSG_TURN_DIALOG, Int32(3) + Int32(0) + Key("V1001") + "\x02" "1002"));
    ASSERT_TRUE(PumpUntil([] { return !CMsgDlg::TakeAnsweredBoxes().empty(); }));
    const std::vector<std::string> sent = Sent(MSG_DIVERT, 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].substr(4, 4), Int32(1002));
}

TEST_F(ChatHandOverTest, BlockingAsksFirstAndTellsTheVisitor) {
    CMsgDlg::AnswerNext(IDNO);
    page->SendMessage(WM_COMMAND, CChatDlg::IDC_BLOCK);
    CMsgDlg::AnswerNext(IDYES);
    page->SendMessage(WM_COMMAND, CChatDlg::IDC_BLOCK);
    const std::vector<CMsgDlg::ShownBox> boxes = CMsgDlg::TakeAnsweredBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, CString(L"您确定要阻止该访客24小时吗？"));
    page->SendMessage(WM_COMMAND, CChatDlg::IDC_END);
    EXPECT_EQ(With(SentUpTo(MSG_INTERRUPT_DIALOG), MSG_BLOCK_WEB), std::vector<std::string>{Int32(3) + Key("V1001")});
    EXPECT_EQ(Heard("V1001", 2), (std::vector<std::string>{"blocked by 1001", "ended by 1001"}));
    EXPECT_TRUE(IsWindow(pageHandle));
}

TEST_F(ChatHandOverTest, EndingTwiceSendsTwiceAndWritesTwoLines) {
    page->SendMessage(WM_COMMAND, CChatDlg::IDC_END);
    page->SendMessage(WM_COMMAND, CChatDlg::IDC_END);
    const std::string interrupt = Int32(3) + Key("V1001") + "\x02" "1001\x02" "http://www.example.com/";
    EXPECT_EQ(Sent(MSG_INTERRUPT_DIALOG, 2), (std::vector<std::string>{interrupt, interrupt}));
    const CString display = DisplayText();
    const int first = display.Find(L"系统消息：本次通话终止");
    ASSERT_NE(first, -1);
    EXPECT_NE(display.Find(L"系统消息：本次通话终止", first + 1), -1);
    EXPECT_EQ(Heard("V1001", 2), (std::vector<std::string>{"ended by 1001", "ended by 1001"}));
    EXPECT_TRUE(IsWindow(pageHandle));
}

// When the client quits, every visitor's page ends its conversation without
// a line; a colleague's page sends nothing.
TEST_F(ChatHandOverTest, EndAllDialogEndsEveryVisitorConversation) {
    ASSERT_TRUE(Open(AddVisitor("V1002", L"2_上海访客")));
    ASSERT_TRUE(Open(store().FindUser(1002)));
    CMsgProc::Instance()->DeliverWindowMsg(WM_END_ALL_DIALOG, 0, 0);
    const std::vector<std::string> sent = Sent(MSG_INTERRUPT_DIALOG, 2);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].substr(4, 32), Key("V1001"));
    EXPECT_EQ(sent[1].substr(4, 32), Key("V1002"));
    EXPECT_EQ(Heard("V1002", 1), std::vector<std::string>{"ended by 1001"});
    EXPECT_EQ(DisplayText().Find(L"本次通话终止"), -1);
}

// Lines to the visitor are heard there, header taken off.
TEST_F(ChatHandOverTest, OperatorLinesReachTheVisitor) {
    ChatClock::Set(Now() + 2);
    page->GetDlgItem(CChatDlg::IDC_INPUT)->SetWindowText(L"明天发货");
    page->SendMessage(WM_COMMAND, CChatDlg::IDC_SEND);
    EXPECT_EQ(Heard("V1001", 1), std::vector<std::string>{"line 1001 明天发货"});
}

// A hand-over is chosen in the hand-over dialog, owned by the page.
TEST_F(ChatHandOverTest, DivertButtonOpensTheTargetDialog) {
    page->SendMessage(WM_COMMAND, CChatDlg::IDC_DIVERT);
    int dialogs = 0;
    for (QWidget* window : QApplication::topLevelWidgets())
        dialogs += window->isVisible() && window->windowTitle() == QString::fromWCharArray(L"对话转接");
    EXPECT_EQ(dialogs, 1);
}

}  // namespace
