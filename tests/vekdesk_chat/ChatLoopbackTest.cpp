// A visitor's conversation over the local server: lines in and out, the log,
// typing notices, the quick reply while away, the visitor opening and
// closing the web chat.

#include "BusEnd.h"
#include "chat/ChatClock.h"
#include "ChatServerFixture.h"
#include "CUtility.h"
#include "EventWait.h"
#include "Gbk.h"
#include "MsgCodes.h"
#include "WindowProbe.h"

namespace {

class ChatLoopbackTest : public ChatServerTest {
protected:
    void SetUp() override {
        ChatServerTest::SetUp();
        store().SetAutoReply(1, 60, L"请稍候", 120, L"还在吗？");
        visitor = AddVisitor("V1001", L"1_北京访客");
        ASSERT_TRUE(Open(visitor));
    }
    // The visitor writes a line; the page shows it once the pump delivered it.
    bool VisitorSays(const std::wstring& line, const wchar_t* shown) {
        if (!server.Inject(kOwnId, MSG_CHAT_WEB, VisitorLine(*visitor, line))) return false;
        return PumpUntil([&] { return DisplayText().Find(shown) != -1; });
    }
    void OperatorSays(const wchar_t* text, int atSecond) {
        ChatClock::Set(Now() + atSecond);
        page->GetDlgItem(CChatDlg::IDC_INPUT)->SetWindowText(text);
        page->SendMessage(WM_COMMAND, CChatDlg::IDC_SEND);
    }
    strWebInfo* visitor = nullptr;
};

TEST_F(ChatLoopbackTest, VisitorLineShownWithoutHeaderAndStored) {
    ASSERT_TRUE(VisitorSays(L"C12:29:58\n这个产品什么时候发货？", L"这个产品什么时候发货？"));
    const CString display = DisplayText();
    EXPECT_NE(display.Find(L"1_北京访客 12:29:58"), -1);
    EXPECT_EQ(display.Find(L"C12:29:58"), -1);
    using Row = std::vector<std::wstring>;
    EXPECT_EQ(ChatTable(), std::vector<Row>{(Row{L"V1001", L"这个产品什么时候发货？", L"1_北京访客"})});

    ASSERT_TRUE(VisitorSays(L"12:30:00\n系统消息：访客已离开页面", L"访客已离开页面"));
    EXPECT_EQ(ChatRows(), 1);
    EXPECT_EQ(page->GetActiveTimers().count(CChatDlg::TIMER_AUTO_REPLY_1), 1u);
}

TEST_F(ChatLoopbackTest, OperatorLineLeavesWithItsHeader) {
    OperatorSays(L"  明天发货  ", 2);
    const std::vector<std::string> sent = Sent(MSG_CHAT_WEB, 1);
    ASSERT_EQ(sent.size(), 1u);
    const std::string line = CUtility::Instance()->WToC(L"C12:30:07\n明天发货");
    EXPECT_EQ(sent[0].substr(0, 37), Int32(3) + Key("V1001") + "1");
    EXPECT_EQ(sent[0].substr(37, line.size() + 1), line + "\x02");
    using Row = std::vector<std::wstring>;
    EXPECT_EQ(ChatTable(), std::vector<Row>{(Row{L"V1001", L"明天发货", L""})});
    EXPECT_TRUE(InputText().IsEmpty());
    EXPECT_EQ(page->GetActiveTimers().count(CChatDlg::TIMER_AUTO_REPLY_2), 1u);
}

// While the link is down a line is neither shown as sent nor lost: it waits
// in the input beside a system line, and goes once the link logged on again.
TEST_F(ChatLoopbackTest, LineTypedWhileTheLinkIsDownWaitsInTheInputUntilTheLinkIsBack) {
    bool loggedOnAgain = false;
    link.Link().EnableReconnect([&](CData::ReconnectEvent event) {
        loggedOnAgain = loggedOnAgain || event == CData::ReconnectEvent::LoggedOnAgain;
    });
    server.Kill();
    ASSERT_TRUE(EventWait::Until([&] { return link.LinkLostCount() == 1; }));
    OperatorSays(L"明天发货", 2);
    EXPECT_EQ(InputText(), CString(L"明天发货"));
    EXPECT_NE(DisplayText().Find(L"系统消息：连接服务器失败，请检查网络......"), -1);
    EXPECT_EQ(DisplayText().Find(L"明天发货"), -1);
    EXPECT_EQ(ChatRows(), 0);

    ASSERT_TRUE(server.Restart());
    ASSERT_TRUE(EventWait::Until([&] { return loggedOnAgain; }, 15000));
    ChatClock::Set(Now() + 4);
    page->SendMessage(WM_COMMAND, CChatDlg::IDC_SEND);
    ASSERT_EQ(Sent(MSG_CHAT_WEB, 1).size(), 1u);
    EXPECT_TRUE(InputText().IsEmpty());
    ASSERT_TRUE(VisitorSays(L"12:30:10\n好的", L"好的"));
    using Row = std::vector<std::wstring>;
    EXPECT_EQ(ChatTable(), (std::vector<Row>{Row{L"V1001", L"明天发货", L""}, Row{L"V1001", L"好的", L"1_北京访客"}}));
}

// The visitor's texts go with every line; long ones are cut at a whole
// character so the payload stays within its buffer.
TEST_F(ChatLoopbackTest, LongVisitorTextsAreCutAtAWholeCharacter) {
    visitor->requestField0 = std::wstring(1500, L'页');
    OperatorSays(std::wstring(1000, L'a').c_str(), 2);
    const std::vector<std::string> sent = Sent(MSG_CHAT_WEB, 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_LE(sent[0].size(), 2048u);
    const std::string tail = sent[0].substr(sent[0].rfind('\x02') + 1);
    ASSERT_FALSE(tail.empty());
    EXPECT_EQ(sys::Gbk::ToWide(tail), std::wstring(tail.size() / 2, L'页'));
    EXPECT_EQ(tail.size() % 2, 0u);
}

// Typing "a", deleting it and typing "b" sends 1, 0, 1; leaving the input
// sends one 0 only after a 1.
TEST_F(ChatLoopbackTest, TypingNoticesGoOncePerBurst) {
    CWnd* input = page->GetDlgItem(CChatDlg::IDC_INPUT);
    CWnd* send = page->GetDlgItem(CChatDlg::IDC_SEND);
    input->SetFocus();
    WindowProbe::Key(page, Qt::Key_A, Qt::NoModifier, "a");
    WindowProbe::Key(page, Qt::Key_C, Qt::NoModifier, "c");
    WindowProbe::Key(page, Qt::Key_Backspace);
    WindowProbe::Key(page, Qt::Key_Backspace);
    WindowProbe::Key(page, Qt::Key_B, Qt::NoModifier, "b");
    send->SetFocus();
    input->SetFocus();
    send->SetFocus();
    WindowProbe::ProcessEvents();
    const std::vector<std::string> sent = Sent(MSG_INPUT_STATE_WEB, 4);
    std::string flags;
    for (const std::string& payload : sent) {
        ASSERT_EQ(payload.size(), 37u);
        EXPECT_EQ(payload.substr(5), Key("V1001"));
        flags.push_back(payload[4]);
    }
    EXPECT_EQ(flags, "1010");
}

// While the operator is away or busy each visitor line gets the quick reply
// in use, with its header, neither shown nor logged; online, none.
TEST_F(ChatLoopbackTest, AwayOrBusyEveryVisitorLineGetsTheQuickReply) {
    store().QuickReply[0] = L"我暂时离开";
    store().QuickReply[1] = L"马上回来";
    store().QuickReplyIndex = 1;
    const struct {
        int state;
        const wchar_t* line;
    } lines[] = {{1, L"第一句"}, {3, L"第二句"}, {2, L"第三句"}, {1, L"第四句"}};
    int second = 5;
    for (const auto& line : lines) {
        store().GetMyInfo()->state = static_cast<std::int16_t>(line.state);
        ChatClock::Set(Now() + second++);
        ASSERT_TRUE(VisitorSays(line.line, line.line));
    }
    page->SendMessage(WM_COMMAND, CChatDlg::IDC_END);
    std::vector<std::string> replies;
    for (const VekServerProcess::Frame& frame : SentUpTo(MSG_INTERRUPT_DIALOG)) {
        if (frame.code == MSG_CHAT_WEB) replies.push_back(frame.payload.substr(0, frame.payload.find('\x02', 37)));
    }
    const std::string head = Int32(3) + Key("V1001") + "1";
    EXPECT_EQ(replies, (std::vector<std::string>{head + Gbk(L"C12:30:11\n马上回来"), head + Gbk(L"C12:30:12\n马上回来")}));
    EXPECT_EQ(DisplayText().Find(L"马上回来"), -1);
    EXPECT_EQ(ChatRows(), 4);
}

// The visitor opens the web chat: the state is the one digit after the
// visitor key, whatever the name after it begins with, and the third request
// text (the field after the name) is kept when the text carries one. The
// opening is shown and told on the bus as a public message, then the change
// of state. Closing it is shown and told without a public message.
TEST_F(ChatLoopbackTest, TheVisitorOpeningAndClosingTheWebChatIsShownAndTold) {
    BusEnd bus;
    visitor->requestField2 = L"原来的";
    const auto dialog = [&](char state, const std::wstring& texts) {
        return server.Inject(kOwnId, MSG_WEB_DIALOG, Int32(3) + Int32(0) + Key("V1001") + state + Gbk(texts.c_str()));
    };
    const WPARAM record = reinterpret_cast<WPARAM>(visitor);
    const std::vector<BusEnd::Heard> opened = {{WM_OPEN_PUBLIC_MSG, record, Gbk(L"系统消息：用户打开聊天窗口。")},
                                               {WM_WEB_STATE_CHANGED, record, ""}};
    const struct {
        const char* name;
        std::wstring texts;
        const wchar_t* kept;
    } cases[] = {
        {"no third text", L"北京访客", L"原来的"},
        {"every text", L"北京访客\x02来自搜索\x02SK1\x02首页", L"来自搜索"},
        {"a name of one character", L"李\x02来自广告\x02SK1\x02首页", L"来自广告"},
        {"no name", L"\x02来自邮件\x02SK1", L"来自邮件"},
        {"the third text last", L"北京访客\x02来自微博", L"来自微博"},
        {"a name beginning with digits", L"12_北京访客\x02来自论坛\x02SK1\x02首页", L"来自论坛"},
    };
    for (const auto& c : cases) {
        visitor->state = 0;
        bus.heard.clear();
        ASSERT_TRUE(dialog('1', c.texts)) << c.name;
        ASSERT_TRUE(PumpUntil([&] { return bus.heard.size() >= opened.size(); })) << c.name;
        EXPECT_EQ(bus.heard, opened) << c.name;
        EXPECT_EQ(visitor->state, 1) << c.name;
        EXPECT_EQ(visitor->requestField2, c.kept) << c.name;
    }
    EXPECT_NE(DisplayText().Find(L"1_北京访客 12:30:05"), -1);
    EXPECT_NE(DisplayText().Find(L"系统消息：用户打开聊天窗口。"), -1);
    EXPECT_EQ(DisplayText().Find(L"系统消息：用户关闭聊天窗口。"), -1);

    bus.heard.clear();
    ASSERT_TRUE(dialog('0', L"北京访客\x02来自搜索\x02"));
    ASSERT_TRUE(PumpUntil([&] { return !bus.heard.empty(); }));
    EXPECT_EQ(bus.heard, (std::vector<BusEnd::Heard>{{WM_WEB_STATE_CHANGED, record, ""}}));
    EXPECT_EQ(visitor->state, 0);
    EXPECT_NE(DisplayText().Find(L"系统消息：用户关闭聊天窗口。"), -1);
}

// Both sides' lines are stored, and the visitor's typing shows.
TEST_F(ChatLoopbackTest, AConversationStoresBothSidesAndShowsTheVisitorTyping) {
    ASSERT_TRUE(VisitorSays(L"12:29:40\n你好，请问这款空气净化器有货吗？", L"有货吗"));
    OperatorSays(L"您好，有货的，今天下单明天发货。[:)]", 2);
    ASSERT_TRUE(VisitorSays(L"12:30:10\n可以开发票吗？", L"开发票"));
    OperatorSays(L"可以的，请在订单备注里填写抬头。", 4);
    ASSERT_TRUE(server.Inject(kOwnId, MSG_INPUT_STATE_WEB, Int32(3) + Int32(0) + "1" + Key("V1001")));
    ASSERT_TRUE(PumpUntil([&] { return Visible(CChatDlg::IDC_TYPING); }));
    EXPECT_EQ(ChatRows(), 4);
}

}  // namespace
