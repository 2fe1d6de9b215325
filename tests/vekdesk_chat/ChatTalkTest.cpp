// Calls and remote assistance of the chat page over the local server: the
// page's side with its talk component and panels, the colleague (1002) with
// his own link and his own VekTalk instance, and played visitors.
#include <QImage>

#include "chat/ChatMessages.h"
#include "chat/CGroupDlg.h"
#include "chat/CSCtrlDlg.h"
#include "chat/CVideoDlg.h"
#include "ChatServerFixture.h"
#include "CInfoMgr.h"
#include "CMsgProc.h"
#include "ComRuntime.h"
#include "EventWait.h"
#include "IniFile.h"
#include "MsgCodes.h"
#include "ScreenBitmap.h"
#include "TestFiles.h"
#include "TestProgramFolder.h"
#include "VekTalk.h"

namespace {

// The window a colleague's component reports its call to.
class TalkPanelProbe : public CWnd {
public:
    // Creates a hidden 336 by 300 popup window at construction, so the probe has an HWND that a
    // colleague's VekTalk can be given as its event target as soon as the probe exists.
    TalkPanelProbe() { CreateEx(0, nullptr, L"talk", WS_POPUP, RECT{0, 0, 336, 300}, nullptr, 0); }
    // Each WM_TALK_EVENT as a (wParam, lParam) pair, in arrival order; repeats are kept, and
    // PeerEvent only asks whether a pair is present.
    std::vector<std::pair<WPARAM, LPARAM>> events;

protected:
    // Records the talk events and still passes every message, these included, on to CWnd's own
    // handling.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_TALK_EVENT) events.emplace_back(wParam, lParam);
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// Stands in for the main window: hands a page the invitations no page took,
// as the main window does.
class MainHandsOn : public CMsg {
public:
    // Registers itself with CMsgProc as the main window on construction. page_ refers to the
    // fixture's pointer itself, so a page opened after this object is built is the one frames are
    // handed to.
    explicit MainHandsOn(CChatDlg*& page) : page_(page) { CMsgProc::Instance()->SetMainWnd(this); }
    bool OnRead(const char* frame, const int& length) override {
        // Reads the two-byte little-endian code at offsets 3 and 4, the low byte first: bytes 0x34
        // then 0x12 give 0x1234.
        const short code = static_cast<short>(static_cast<unsigned char>(frame[3]) | frame[4] << 8);
        // Only codes from MSG_VIDEO_USER to MSG_AUDIO_WEB, both ends included, are handed on, and
        // only while a page is open; anything else returns false and stays unhandled here.
        if (code < MSG_VIDEO_USER || code > MSG_AUDIO_WEB || !page_) return false;
        // Drops the three leading bytes, so the page gets the frame from its code field on, with
        // the length shortened to match.
        page_->HandleForwardedMsg(frame + 3, length - 3);
        return true;
    }

private:
    CChatDlg*& page_;
};

// The colleague's own VekTalk instance.
class PeerTalk {
public:
    // Takes the class factory straight from the VekTalk module. A failure is recorded as a test
    // failure but does not stop construction, and talk_ then stays null.
    PeerTalk() {
        IClassFactory* factory = nullptr;
        EXPECT_EQ(CoGetClassObjectFromModule(kVekTalkModule, CLSID_VekTalk, IID_IClassFactory,
                                             reinterpret_cast<void**>(&factory)),
                  S_OK);
        if (!factory) return;
        // The result of CreateInstance is not checked; if it fails, talk_ stays null, and
        // operator-> returns null.
        factory->CreateInstance(nullptr, IID_IVekTalk, reinterpret_cast<void**>(&talk_));
        // The factory is no longer needed once the instance exists; the destructor releases the
        // instance itself.
        factory->Release();
    }
    ~PeerTalk() {
        if (talk_) talk_->Release();
    }
    IVekTalk* operator->() const { return talk_; }
    // As a page that answers sets it up.
    void Answer(const std::wstring& server, int port, const wchar_t* own, const wchar_t* peer) {
        // The server address and port are set before Initialize, and the ids after it; the tests
        // use the talk port for calls and the file port for remote assistance.
        talk_->SetServerAddress(server.c_str());
        talk_->SetServerPort(port);
        talk_->Initialize(TALK_ANSWER);
        talk_->SetLocalId(own);
        talk_->SetPeerId(peer);
    }
    // Calls any LONG getter of the instance through a member pointer, as in
    // State(&IVekTalk::get_CallState). It returns -1 when the getter leaves the value untouched.
    LONG State(HRESULT (IVekTalk::*get)(LONG*)) const {
        LONG value = -1;
        (talk_->*get)(&value);
        return value;
    }

private:
    IVekTalk* talk_ = nullptr;
};

class ChatTalkTest : public ChatServerTest {
protected:
    // Checks compare the payloads sent to this colleague with Int32(kOwnId) followed by
    // Int32(kPeerId), the page's id first.
    static constexpr int kPeerId = 1002;

    // The base SetUp runs first because the server ports written below come from it; the ini
    // points the Video and File sections at the loopback server before the page is opened.
    void SetUp() override {
        ChatServerTest::SetUp();
        sys::IniFile ini(TestProgramFolder::Path() / "VekClient.ini");
        ASSERT_TRUE(ini.WriteA("Video", "TIp", "127.0.0.1"));
        ASSERT_TRUE(ini.WriteInt("Video", "TPort", server.TalkPort()));
        ASSERT_TRUE(ini.WriteA("File", "FileIP", "127.0.0.1"));
        ASSERT_TRUE(ini.WriteInt("File", "FilePortTCP", server.FilePort()));
        // The colleague's own link logs on here, so every test can read frames the server relays
        // to him.
        ASSERT_TRUE(peer.LogOn(server.TcpPort()));
        colleague = AddColleague(kPeerId, L"李四");
    }

    bool DisplayShows(const wchar_t* text) {
        // False when PumpUntil gives up before the text appears.
        return PumpUntil([&] { return DisplayText().Find(text) != -1; });
    }
    // The colleague's next frame with that code, as his link gets it; its payload.
    std::string PeerGets(short code) {
        // Waits for a frame with that code, with a limit of 20000. The first five bytes (the three
        // leading bytes and the two-byte code) are cut off, and an empty string means no such
        // frame came, so a payload comparison fails instead of crashing.
        const std::optional<std::string> frame = peer.Next(code, 20000);
        return frame ? frame->substr(5) : std::string();
    }
    bool PeerEvent(const TalkPanelProbe& probe, WPARAM kind, LPARAM value) {
        return PumpUntil([&] {
            // Matches the exact pair, so TALK_OWN_STATUS with a different value does not count.
            return std::find(probe.events.begin(), probe.events.end(), std::make_pair(kind, value)) != probe.events.end();
        });
    }
    // Dereferences the panel without a check, so it needs an open page, as do RemotePanel and
    // every use of page.
    CVideoDlg& VideoPanel() const { return *page->GetVideoPanel(); }
    // A colleague's page leaves an ended panel in place, 0 pixels wide.
    static bool Showing(const CWnd& panel) {
        CRect place;
        panel.GetWindowRect(&place);
        // Both checks are needed, because a colleague's ended panel can stay visible at width 0.
        return panel.IsWindowVisible() && place.Width() > 0;
    }
    bool Gone(const CWnd& panel) {
        return PumpUntil([&] { return !Showing(panel); });
    }
    CSCtrlDlg& RemotePanel() const { return *page->GetRemotePanel(); }
    // The same loopback address the ini is given in SetUp.
    std::wstring Server() const { return L"127.0.0.1"; }

    TestOperator peer{kPeerId};
    strUserInfo* colleague = nullptr;
};

TEST_F(ChatTalkTest, ColleagueVideoCallIsOfferedAnsweredShownAndEndedByThePeer) {
    ASSERT_TRUE(Open(colleague));
    ASSERT_NE(page->GetTalk(), nullptr);
    // SendMessage returns only after the page has handled the command, so the offer has already
    // gone out when PeerGets starts waiting.
    page->SendMessage(WM_COMMAND, CChatDlg::ID_VIDEO);
    EXPECT_EQ(PeerGets(MSG_VIDEO_USER), Int32(kOwnId) + Int32(kPeerId));
    EXPECT_TRUE(PumpUntil([&] { return Showing(VideoPanel()); }));
    EXPECT_NE(DisplayText().Find(L"正在进行视频聊天"), -1);

    TalkPanelProbe probe;
    PeerTalk peerTalk;
    // The colleague's side mirrors the page: the local id is 1002 and the peer id 1001, both as
    // text.
    peerTalk.Answer(Server(), server.TalkPort(), L"1002", L"1001");
    ASSERT_EQ(peerTalk->Video(probe.m_hWnd), S_OK);
    EXPECT_EQ(peerTalk.State(&IVekTalk::get_CallState), TALK_ASKING) << "nothing starts before the operator accepts";
    ASSERT_EQ(peerTalk->Answer(TALK_ACCEPT), S_OK);

    // The relay line shows on the page, and the colleague's probe then gets TALK_TCP_RELAYED as
    // its own status.
    EXPECT_TRUE(DisplayShows(L"已建立TCP中转"));
    EXPECT_TRUE(DisplayShows(L"没有找到视频设备"));
    EXPECT_TRUE(PeerEvent(probe, TALK_OWN_STATUS, TALK_TCP_RELAYED));
    EXPECT_TRUE(PeerEvent(probe, TALK_PEER_VIDEO, 0));
    EXPECT_EQ(peerTalk.State(&IVekTalk::get_CallState), TALK_RUNNING);

    // The colleague ends the call: the page shows the line, and its panel shrinks to 0 width or
    // hides.
    ASSERT_EQ(peerTalk->HangUp(), S_OK);
    EXPECT_TRUE(DisplayShows(L"对方中止了视频聊天"));
    EXPECT_TRUE(Gone(VideoPanel()));
}

TEST_F(ChatTalkTest, OperatorEndsTheCallAndThePeerHearsIt) {
    ASSERT_TRUE(Open(colleague));
    // An audio call uses the same video panel as a video call, which is why the end of this test
    // waits on VideoPanel.
    page->SendMessage(WM_COMMAND, CChatDlg::ID_AUDIO);
    EXPECT_EQ(PeerGets(MSG_AUDIO_USER), Int32(kOwnId) + Int32(kPeerId));
    TalkPanelProbe probe;
    PeerTalk peerTalk;
    peerTalk.Answer(Server(), server.TalkPort(), L"1002", L"1001");
    ASSERT_EQ(peerTalk->Audio(probe.m_hWnd), S_OK);
    ASSERT_EQ(peerTalk->Answer(TALK_ACCEPT), S_OK);
    ASSERT_TRUE(DisplayShows(L"已建立TCP中转"));
    EXPECT_TRUE(DisplayShows(L"没有找到音频设备"));

    // Ends the call from the page's own component, not through a panel event.
    ASSERT_EQ(page->GetTalk()->HangUp(), S_OK);
    EXPECT_TRUE(DisplayShows(L"您已经中止了音频聊天"));
    EXPECT_TRUE(PeerEvent(probe, TALK_PEER_STATUS, TALK_AUDIO_ENDED));
    EXPECT_TRUE(Gone(VideoPanel()));
}

TEST_F(ChatTalkTest, ColleagueRefusesTheCall) {
    ASSERT_TRUE(Open(colleague));
    page->SendMessage(WM_COMMAND, CChatDlg::ID_VIDEO);
    ASSERT_FALSE(PeerGets(MSG_VIDEO_USER).empty());
    TalkPanelProbe probe;
    PeerTalk peerTalk;
    peerTalk.Answer(Server(), server.TalkPort(), L"1002", L"1001");
    peerTalk->Video(probe.m_hWnd);
    // Refusing sends nothing more to the page's link; the page learns of it through the talk
    // server and shows the refusal line.
    ASSERT_EQ(peerTalk->Answer(TALK_REFUSE), S_OK);
    EXPECT_TRUE(PeerEvent(probe, TALK_OWN_STATUS, TALK_VIDEO_REFUSED));
    EXPECT_TRUE(DisplayShows(L"对方拒绝了您的视频请求"));
    EXPECT_TRUE(Gone(VideoPanel()));
}

// The colleague invites; the page's component asks before it meets him.
TEST_F(ChatTalkTest, ColleagueInvitationIsAskedThenAccepted) {
    ASSERT_TRUE(Open(colleague));
    TalkPanelProbe probe;
    PeerTalk peerTalk;
    peerTalk->SetServerAddress(Server().c_str());
    peerTalk->SetServerPort(server.TalkPort());
    // TALK_START makes the colleague the inviting side, which is the opposite of Answer's
    // TALK_ANSWER.
    peerTalk->Initialize(TALK_START);
    peerTalk->SetLocalId(L"1002");
    peerTalk->SetPeerId(L"1001");
    ASSERT_EQ(peerTalk->Video(probe.m_hWnd), S_OK);
    // Waits until the colleague's own invitation is under way before the page is told about it.
    ASSERT_TRUE(PeerEvent(probe, TALK_INVITE_VIDEO, 0));
    // Length 6 is the two-byte code plus the four-byte id, matching the three-byte cut that
    // MainHandsOn applies to frames.
    page->HandleForwardedMsg(Frame(MSG_VIDEO_USER, Int32(kPeerId)).c_str() + 3, 6);
    LONG state = -1;
    page->GetTalk()->get_CallState(&state);
    EXPECT_EQ(state, TALK_ASKING);
    EXPECT_TRUE(PumpUntil([&] { return Showing(VideoPanel()); }));
    ASSERT_EQ(page->GetTalk()->Answer(TALK_ACCEPT), S_OK);
    EXPECT_TRUE(DisplayShows(L"已建立TCP中转"));
    EXPECT_TRUE(PeerEvent(probe, TALK_OWN_STATUS, TALK_TCP_RELAYED));
}

TEST_F(ChatTalkTest, VisitorVideoIsInvitedThroughTheServerAndAnswered) {
    // Built before Open, holding a reference to page, so the server's relayed invitations reach
    // the page once it exists.
    MainHandsOn main(page);
    strWebInfo* visitor = AddVisitor("visitor-talk-1", L"1_张三");
    ASSERT_TRUE(Open(visitor));
    page->SendMessage(WM_COMMAND, CChatDlg::ID_VIDEO);
    const std::vector<std::string> invites = Sent(MSG_VIDEO_INVITE_WEB, 1);
    ASSERT_EQ(invites.size(), 1u);
    // A visitor's invitation carries its site id and its key, not the two user ids that a
    // colleague's carries.
    EXPECT_EQ(invites[0], Int32(visitor->siteId) + Key("visitor-talk-1"));
    // The visitor accepts and invites back: the component asks first.
    ASSERT_TRUE(PumpUntil([&] {
        LONG state = -1;
        page->GetTalk()->get_CallState(&state);
        return state == TALK_ASKING;
    }));
    ASSERT_EQ(page->GetTalk()->Answer(TALK_ACCEPT), S_OK);
    EXPECT_TRUE(DisplayShows(L"已建立TCP中转"));
    EXPECT_TRUE(PumpUntil([&] { return Showing(VideoPanel()); }));
    CRect panel;
    VideoPanel().GetWindowRect(&panel);
    // 336 is the width a running video call gives the panel, the same value the busy cases send as
    // TALK_PANEL.
    EXPECT_EQ(panel.Width(), 336);
}

// ---------------------------------------------------------------- refusals

struct RefusalCase {
    // Becomes the test's name suffix through the name generator given to INSTANTIATE_TEST_SUITE_P.
    const char* name;
    bool video;
    // Puts the open page into a busy state before the start command is sent.
    std::function<void(CChatDlg&)> arrange;
    const wchar_t* line;
};

class ChatTalkRefusalTest : public ChatTalkTest, public testing::WithParamInterface<RefusalCase> {};

TEST_P(ChatTalkRefusalTest, StartIsRefusedWithItsLineAndNothingGoesOut) {
    ASSERT_TRUE(Open(colleague));
    // The arrangement runs after Open because it needs the page's panels.
    GetParam().arrange(*page);
    page->SendMessage(WM_COMMAND, GetParam().video ? CChatDlg::ID_VIDEO : CChatDlg::ID_AUDIO);
    EXPECT_NE(DisplayText().Find(GetParam().line), -1) << DisplayText().str();
    LONG state = -1;
    page->GetTalk()->get_CallState(&state);
    // A refused start leaves the component idle, with no call begun.
    EXPECT_EQ(state, TALK_IDLE);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChatTalkRefusalTest,
    testing::Values(
        RefusalCase{"GroupPanelVideo", true, [](CChatDlg& p) { p.GetGroupPanel()->ShowWindow(SW_SHOW); },
                    L"正在添加多人对话中，无法进行视频聊天"},
        RefusalCase{"GroupPanelAudio", false, [](CChatDlg& p) { p.GetGroupPanel()->ShowWindow(SW_SHOW); },
                    L"正在添加多人对话中，无法进行音频聊天"},
        RefusalCase{"RemoteVideo", true, [](CChatDlg& p) { p.SendMessage(WM_STRL_PANEL, 1, 220); },
                    L"正在远程协助中，无法进行视频聊天"},
        RefusalCase{"RemoteAudio", false, [](CChatDlg& p) { p.SendMessage(WM_STRL_PANEL, 1, 220); },
                    L"正在远程协助中，无法进行音频聊天"}),
    [](const auto& info) { return std::string(info.param.name); });

struct VisitorBusyCase {
    const char* name;
    bool video;
    // Sent as the TALK_PANEL value; the test reads 336 as a running video call and any other width
    // as a running audio call.
    int panelWidth;
    const wchar_t* line;
};

class ChatTalkVisitorBusyTest : public ChatTalkTest, public testing::WithParamInterface<VisitorBusyCase> {};

// While a call shows, a visitor's page says which one runs and invites nobody.
TEST_P(ChatTalkVisitorBusyTest, VisitorStartDuringACallSaysWhatRuns) {
    strWebInfo* visitor = AddVisitor("visitor-busy", L"1_王五");
    ASSERT_TRUE(Open(visitor));
    // Fakes a running call by sizing the panel through its own event, with no call set up.
    VideoPanel().SendMessage(WM_TALK_EVENT, TALK_PANEL, GetParam().panelWidth);
    page->SendMessage(WM_COMMAND, GetParam().video ? CChatDlg::ID_VIDEO : CChatDlg::ID_AUDIO);
    EXPECT_NE(DisplayText().Find(GetParam().line), -1) << DisplayText().str();
    // Remote assistance is refused too while a call shows, and its line names the call by the same
    // width rule.
    page->SendMessage(WM_COMMAND, CChatDlg::IDC_REMOTE);
    EXPECT_NE(DisplayText().Find(GetParam().panelWidth == 336 ? L"正在视频聊天中，无法打开远程协助"
                                                              : L"正在音频聊天中，无法打开远程协助"),
              -1);
}

INSTANTIATE_TEST_SUITE_P(Cases, ChatTalkVisitorBusyTest,
                         testing::Values(VisitorBusyCase{"VideoDuringVideo", true, 336, L"正在进行视频聊天"},
                                         VisitorBusyCase{"AudioDuringVideo", false, 336,
                                                         L"正在进行视频聊天,请退出该动作再重试"},
                                         VisitorBusyCase{"VideoDuringAudio", true, 220,
                                                         L"正在进行音频聊天,请退出该动作再重试"},
                                         VisitorBusyCase{"AudioDuringAudio", false, 220, L"正在进行音频聊天"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ChatTalkTest, VideoPanelEventsReachThePageAndTheServer) {
    ASSERT_TRUE(Open(colleague));
    // A panel's audio invitation goes out to the colleague just like the page's audio button.
    VideoPanel().SendMessage(WM_TALK_EVENT, TALK_INVITE_AUDIO, 0);
    EXPECT_EQ(PeerGets(MSG_AUDIO_USER), Int32(kOwnId) + Int32(kPeerId));
    // A TALK_PANEL value of 336 shows the panel and 0 hides it.
    VideoPanel().SendMessage(WM_TALK_EVENT, TALK_PANEL, 336);
    EXPECT_TRUE(Showing(VideoPanel()));
    VideoPanel().SendMessage(WM_TALK_EVENT, TALK_PANEL, 0);
    EXPECT_FALSE(Showing(VideoPanel()));
    VideoPanel().SendMessage(WM_TALK_EVENT, 3, 2);
    EXPECT_NE(DisplayText().Find(L"连接服务器失败，请检查网络......"), -1);
    // Taken after the failure line, so the two pairs below are checked to add nothing at all to
    // the display.
    const int length = DisplayText().GetLength();
    VideoPanel().SendMessage(WM_TALK_EVENT, 3, 5);  // a pair without a line
    VideoPanel().SendMessage(WM_TALK_EVENT, 2, 4);
    EXPECT_EQ(DisplayText().GetLength(), length);
}

// Kinds 18 and 19 hand the peer's microphone level and camera to the page's
// talk component, each to its own operation.
TEST_F(ChatTalkTest, VideoPanelPassesThePeersAudioAndVideoToTheTalkComponent) {
    ASSERT_TRUE(Open(colleague));
    IVekTalk& talk = *page->GetTalk();
    struct Case {
        WPARAM kind;
        LPARAM value;
        LONG audio;
        LONG video;
    };
    // Traced in order: audio 57 sets audio to 57, and video 1 then sets video to 1 while audio
    // stays 57; audio 0 and then video 0 bring each one back to 0 without touching the other.
    for (const Case& c : {Case{TALK_PEER_AUDIO, 57, 57, 0}, Case{TALK_PEER_VIDEO, 1, 57, 1},
                          Case{TALK_PEER_AUDIO, 0, 0, 1}, Case{TALK_PEER_VIDEO, 0, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " value " << c.value);
        VideoPanel().SendMessage(WM_TALK_EVENT, c.kind, c.value);
        LONG audio = -1;
        LONG video = -1;
        talk.get_PeerAudio(&audio);
        talk.get_PeerVideo(&video);
        EXPECT_EQ(audio, c.audio);
        EXPECT_EQ(video, c.video);
    }
}

// A visitor's page invites through the server and leaves its component alone.
TEST_F(ChatTalkTest, VisitorStartSendsTheInvitationOnly) {
    // With the server told the visitor is not talking, the page still sends the invitation.
    ASSERT_TRUE(server.SetVisitorTalking("visitor-quiet", false));
    strWebInfo* visitor = AddVisitor("visitor-quiet", L"1_孙八");
    ASSERT_TRUE(Open(visitor));
    page->SendMessage(WM_COMMAND, CChatDlg::ID_AUDIO);
    EXPECT_EQ(Sent(MSG_AUDIO_INVITE_WEB, 1).at(0), Int32(visitor->siteId) + Key("visitor-quiet"));
    LONG state = -1;
    BSTR peerId = nullptr;
    page->GetTalk()->get_CallState(&state);
    page->GetTalk()->get_PeerId(&peerId);
    EXPECT_EQ(state, TALK_IDLE);
    // SysStringLen is 0 for both a null BSTR and an empty one, so either passes here.
    EXPECT_EQ(SysStringLen(peerId), 0u);
    SysFreeString(peerId);
}

// ---------------------------------------------------------------- remote assistance

TEST_F(ChatTalkTest, RemoteAssistanceAcceptedShowsTheSharersScreen) {
    // A 400 by 300 dark green picture is saved as a file, and screen copying is pointed at it so
    // the shared screen has known content; the override is cleared at the end.
    const auto screen = TestFiles::Folder("screen") / "screen.png";
    QImage picture(400, 300, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    ASSERT_TRUE(picture.save(QString::fromStdWString(screen.wstring())));
    SetScreenCopyOverride(screen.wstring().c_str());

    ASSERT_TRUE(Open(colleague));
    ASSERT_NE(RemotePanel().Component(), nullptr);
    page->SendMessage(WM_COMMAND, CChatDlg::IDC_REMOTE);
    EXPECT_TRUE(Showing(RemotePanel()));
    EXPECT_EQ(PeerGets(MSG_STRL_USER), Int32(kOwnId) + Int32(kPeerId));

    TalkPanelProbe probe;
    PeerTalk peerTalk;
    // Remote assistance runs over the file port, with ids that carry an R suffix, unlike calls.
    peerTalk.Answer(Server(), server.FilePort(), L"1002R", L"1001R");
    ASSERT_EQ(peerTalk->StartRemote(probe.m_hWnd), S_OK);
    // Sharing reads 0 until the operator accepts, and 1 after that.
    EXPECT_EQ(peerTalk.State(&IVekTalk::get_Sharing), 0) << "the screen is shared only once the operator accepts";
    ASSERT_EQ(peerTalk->Answer(TALK_ACCEPT), S_OK);
    // Waits until the page's remote component has shown at least two pictures of the shared
    // screen.
    EXPECT_TRUE(PumpUntil([&] {
        LONG shown = 0;
        RemotePanel().Component()->get_PicturesShown(&shown);
        return shown >= 2;
    }));
    EXPECT_EQ(peerTalk.State(&IVekTalk::get_Sharing), 1);

    // The colleague's page cancels as his panel would.
    peerTalk->StopRemote();
    // The colleague's cancel frame carries only the page's id.
    ASSERT_TRUE(peer.Send(MSG_STRL_CANCEL_USER, Int32(kOwnId)));
    EXPECT_TRUE(DisplayShows(L"对方已经取消了远程协助"));
    EXPECT_TRUE(Gone(RemotePanel()));
    SetScreenCopyOverride(nullptr);
}

TEST_F(ChatTalkTest, RemoteAssistanceRefusedByThePeer) {
    ASSERT_TRUE(Open(colleague));
    page->SendMessage(WM_COMMAND, CChatDlg::IDC_REMOTE);
    ASSERT_FALSE(PeerGets(MSG_STRL_USER).empty());
    ASSERT_TRUE(peer.Send(MSG_STRL_REFUSE_USER, Int32(kOwnId)));
    // The expected line keeps its leading space, since Find matches it exactly.
    EXPECT_TRUE(DisplayShows(L" 对方拒绝了您的远程协助请求")) << "the leading space stays";
    EXPECT_TRUE(Gone(RemotePanel()));
}

// The colleague asks; the page's panel asks its operator, who refuses.
TEST_F(ChatTalkTest, RemoteInvitationRefusedByTheOperator) {
    ASSERT_TRUE(Open(colleague));
    // The colleague's request comes in carrying his id, and the page opens its remote panel in the
    // asking state.
    ASSERT_TRUE(Deliver(MSG_STRL_USER, Int32(kPeerId)));
    ASSERT_TRUE(PumpUntil([&] { return Showing(RemotePanel()); }));
    LONG state = -1;
    RemotePanel().Component()->get_RemoteState(&state);
    EXPECT_EQ(state, TALK_ASKING);
    ASSERT_EQ(RemotePanel().Component()->Answer(TALK_REFUSE), S_OK);
    EXPECT_TRUE(DisplayShows(L" 您拒绝了对方的远程协助请求"));
    // Refusing tells the colleague through his link, with the page's id first.
    EXPECT_EQ(PeerGets(MSG_STRL_REFUSE_USER), Int32(kOwnId) + Int32(kPeerId));
    EXPECT_TRUE(Gone(RemotePanel()));
}

TEST_F(ChatTalkTest, OperatorStopsRemoteAssistanceAndThePeerIsTold) {
    ASSERT_TRUE(Open(colleague));
    page->SendMessage(WM_COMMAND, CChatDlg::IDC_REMOTE);
    ASSERT_FALSE(PeerGets(MSG_STRL_USER).empty());
    // A second press while the request is pending only reports that assistance is running, and
    // sends nothing new.
    page->SendMessage(WM_COMMAND, CChatDlg::IDC_REMOTE);
    EXPECT_NE(DisplayText().Find(L"正在远程协助中......"), -1);
    page->SendMessage(WM_COMMAND, CChatDlg::ID_VIDEO);
    EXPECT_NE(DisplayText().Find(L"正在远程协助中，无法进行视频聊天"), -1);
    // Closing the page cancels the pending assistance and tells the colleague.
    page->CloseChatNow();
    EXPECT_TRUE(DisplayShows(L"您已经取消了远程协助"));
    EXPECT_EQ(PeerGets(MSG_STRL_CANCEL_USER), Int32(kOwnId) + Int32(kPeerId));
}

TEST_F(ChatTalkTest, VisitorAcceptsRemoteAssistanceAndSharesItsScreen) {
    strWebInfo* visitor = AddVisitor("visitor-remote", L"1_赵六");
    ASSERT_TRUE(Open(visitor));
    page->SendMessage(WM_COMMAND, CChatDlg::IDC_REMOTE);
    // The server plays a visitor who accepts, so at least one picture is shown with no answer
    // needed from the test.
    EXPECT_TRUE(PumpUntil([&] {
        LONG shown = 0;
        RemotePanel().Component()->get_PicturesShown(&shown);
        return shown >= 1;
    }));
    EXPECT_EQ(Sent(MSG_STRL_WEB, 1).at(0), Int32(visitor->siteId) + Key("visitor-remote"));
}

TEST_F(ChatTalkTest, VisitorRefusesRemoteAssistance) {
    // With the visitor set as not talking, the server answers the remote request with a refusal,
    // and the panel goes.
    ASSERT_TRUE(server.SetVisitorTalking("visitor-no", false));
    strWebInfo* visitor = AddVisitor("visitor-no", L"1_钱七");
    ASSERT_TRUE(Open(visitor));
    page->SendMessage(WM_COMMAND, CChatDlg::IDC_REMOTE);
    EXPECT_TRUE(DisplayShows(L" 对方拒绝了您的远程协助请求"));
    EXPECT_TRUE(Gone(RemotePanel()));
}

}  // namespace
