// A chat page whose program folder lacks VekTalk (and VekParcel): this suite
// runs from a folder of its own. Invitations are refused with the codes for
// the peer's kind, and the page works on.
#include <algorithm>

#include "BusEnd.h"
#include "chat/ChatClock.h"
#include "chat/CSCtrlDlg.h"
#include "chat/CVideoDlg.h"
#include "ChatServerFixture.h"
#include "MsgCodes.h"
#include "SystemMessageBox.h"
#include "VekTalk.h"

namespace {

class ChatNoTalkTest : public ChatServerTest {
protected:
    static constexpr int kPeerId = 1002;

    // The file panel reports its missing component with a plain box.
    CChatDlg* OpenWithoutComponents(strPeerInfo* peer) {
        SystemMessageBox::AnswerNext(IDOK);
        return Open(peer);
    }
    void Forward(short code, const std::string& payload) {
        const std::string frame = Frame(code, payload);
        page->HandleForwardedMsg(frame.data() + 3, static_cast<int>(frame.size() - 3));
    }
};

TEST_F(ChatNoTalkTest, ColleagueInvitationsAreRefusedWithTheInvitersId) {
    TestOperator peer{kPeerId};
    ASSERT_TRUE(peer.LogOn(server.TcpPort()));
    ASSERT_TRUE(OpenWithoutComponents(AddColleague(kPeerId, L"李四")));
    EXPECT_EQ(page->GetTalk(), nullptr);
    EXPECT_EQ(page->GetRemotePanel()->Component(), nullptr);
    Forward(MSG_VIDEO_USER, Int32(kPeerId));
    Forward(MSG_AUDIO_USER, Int32(kPeerId));
    Forward(MSG_VIDEO_USER, Int32(kPeerId + 1));  // another colleague's: not this page's
    EXPECT_EQ(Sent(MSG_TALK_REFUSE_USER, 2), (std::vector<std::string>{Int32(kPeerId), Int32(kPeerId)}));
    const std::optional<std::string> refusal = peer.Next(MSG_TALK_REFUSE_USER);
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->substr(5), Int32(kOwnId) + Int32(kPeerId));
    // Starting a call, or the peer's values for the component, do nothing
    // without it; the page goes on.
    page->SendMessage(WM_COMMAND, CChatDlg::ID_VIDEO);
    page->GetVideoPanel()->SendMessage(WM_TALK_EVENT, TALK_PEER_AUDIO, 57);
    page->GetVideoPanel()->SendMessage(WM_TALK_EVENT, TALK_PEER_VIDEO, 1);
    page->SendMessage(WM_COMMAND, CChatDlg::IDC_SEND);
}

TEST_F(ChatNoTalkTest, VisitorInvitationsAreRefusedWithNumberAndKey) {
    strWebInfo* visitor = AddVisitor("visitor-without", L"1_张三");
    ASSERT_TRUE(OpenWithoutComponents(visitor));
    const std::string head = Int32(7) + Int32(0) + Key("visitor-without");
    Forward(MSG_VIDEO_WEB, head);
    Forward(MSG_AUDIO_WEB, head);
    EXPECT_EQ(Sent(MSG_TALK_REFUSE_WEB, 2),
              (std::vector<std::string>{Int32(7) + Key("visitor-without"), Int32(7) + Key("visitor-without")}));
}

// The visitor opens the web chat, types, and closes it. The operator sees
// each turn under the visitor's name; the record takes the state and the
// request text, and the bus hears the public message and each change of
// state, which the visitor list follows. Closing hides the typing notice.
// Neither turn sends anything; the operator's next line carries the state,
// and to a visitor who left, the full date.
TEST_F(ChatNoTalkTest, TheVisitorOpeningAndClosingTheWebChatIsShownRecordedAndTold) {
    BusEnd bus;
    strWebInfo* visitor = AddVisitor("V1001", L"1_北京访客");
    ASSERT_TRUE(OpenWithoutComponents(visitor));
    const WPARAM record = reinterpret_cast<WPARAM>(visitor);
    // The visitor's name comes right after the state digit, as the server
    // sends it; the third of the request's texts follows it.
    const auto dialog = [&](char state, int second) {
        ChatClock::Set(Now() + second);
        const std::size_t heard = bus.heard.size();
        return server.Inject(kOwnId, MSG_WEB_DIALOG, Int32(3) + Int32(0) + Key("V1001") + state +
                                                         Gbk(L"北京访客\x02来自搜索\x02SK1\x02首页")) &&
               PumpUntil([&] { return bus.heard.size() > heard; });
    };
    // What the page sent until now: the frames before a marker that follows them.
    const auto sentSoFar = [&] {
        std::vector<VekServerProcess::Frame> frames;
        if (link.Send(MSG_MY_INFO, "")) frames = SentUpTo(MSG_MY_INFO);
        frames.erase(std::remove_if(frames.begin(), frames.end(), [](const auto& f) { return f.code == MSG_MY_INFO; }),
                     frames.end());
        return frames;
    };
    const auto sentForTheTurn = [&] {
        std::vector<short> codes;
        for (const VekServerProcess::Frame& frame : sentSoFar()) codes.push_back(frame.code);
        return codes;
    };
    // The start of the operator's line to the visitor, written at that second.
    // Taking everything up to a marker also takes the typing notice the
    // emptied input sends after the line.
    const auto lineStart = [&](const wchar_t* words, int second, std::size_t length) {
        ChatClock::Set(Now() + second);
        page->GetDlgItem(CChatDlg::IDC_INPUT)->SetWindowText(words);
        page->SendMessage(WM_COMMAND, CChatDlg::IDC_SEND);
        for (const VekServerProcess::Frame& frame : sentSoFar())
            if (frame.code == MSG_CHAT_WEB) return frame.payload.substr(0, length);
        return std::string();
    };
    const std::string head = Int32(3) + Key("V1001");
    const std::string texts = Gbk(L"\x02" L"1_北京访客\x02" L"来自搜索\x02");

    ASSERT_TRUE(dialog('1', 0));
    EXPECT_EQ(bus.heard, (std::vector<BusEnd::Heard>{{WM_OPEN_PUBLIC_MSG, record, Gbk(L"系统消息：用户打开聊天窗口。")},
                                                     {WM_WEB_STATE_CHANGED, record, ""}}));
    EXPECT_EQ(visitor->state, 1);
    EXPECT_EQ(visitor->requestField2, L"来自搜索");
    EXPECT_EQ(sentForTheTurn(), std::vector<short>{});
    ASSERT_TRUE(server.Inject(kOwnId, MSG_INPUT_STATE_WEB, Int32(3) + Int32(0) + "1" + Key("V1001")));
    ASSERT_TRUE(PumpUntil([&] { return Visible(CChatDlg::IDC_TYPING); }));
    const std::string toPresent = head + "1" + Gbk(L"C12:30:06\n您好") + texts;
    EXPECT_EQ(lineStart(L"您好", 1, toPresent.size()), toPresent);

    bus.heard.clear();
    ASSERT_TRUE(dialog('0', 2));
    EXPECT_EQ(bus.heard, (std::vector<BusEnd::Heard>{{WM_WEB_STATE_CHANGED, record, ""}}));
    EXPECT_EQ(visitor->state, 0);
    EXPECT_FALSE(Visible(CChatDlg::IDC_TYPING));
    EXPECT_EQ(sentForTheTurn(), std::vector<short>{});
    const std::string toAbsent = head + "0" + Gbk(L"C2024-03-09 12:30:08\n还在吗") + texts;
    EXPECT_EQ(lineStart(L"还在吗", 3, toAbsent.size()), toAbsent);

    EXPECT_EQ(DisplayText().str(), L"1_北京访客 12:30:05\r\n系统消息：用户打开聊天窗口。\r\n"
                                   L"王经理 12:30:06\r\n您好\r\n"
                                   L"1_北京访客 12:30:07\r\n系统消息：用户关闭聊天窗口。\r\n"
                                   L"王经理 12:30:08\r\n还在吗\r\n");
}

}  // namespace
