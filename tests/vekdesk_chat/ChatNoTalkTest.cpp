// A chat page whose program folder lacks VekTalk (and VekParcel): this suite
// runs from a folder of its own. Invitations are refused with the codes for
// the peer's kind, and the page works on.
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

}  // namespace
