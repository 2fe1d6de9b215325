// The chat page in process: controls by kind and rights, routing, keys,
// received typing notices, the side panel, the desktop's calculator and
// attention, and closing.
#include <QFontMetrics>
#include <QImage>
#include <set>

#include "chat/ChatClock.h"
#include "ChatPageFixture.h"
#include "common/CMsgDlg.h"
#include "common/CTextInfo.h"
#include "DesktopAttention.h"
#include "FakeCalculators.h"
#include "LogFile.h"
#include "MsgCodes.h"
#include "SoundRecorder.h"
#include "TestFiles.h"
#include "TestProgramFolder.h"
#include "WindowProbe.h"

namespace {

using Ids = std::set<int>;

// The windows the page asked the desktop to draw the operator's eye to.
class AttentionSpy {
public:
    AttentionSpy() {
        DesktopAttention::SetRequestForTesting([this](QWidget* window) { windows.push_back(window); });
    }
    ~AttentionSpy() { DesktopAttention::SetRequestForTesting({}); }
    std::vector<QWidget*> windows;
};

// Every control that the kind and the rights may leave out.
const int kOptional[] = {CChatDlg::IDC_PERSONAL_INFO, CChatDlg::IDC_ADD_GROUP, CChatDlg::IDC_DIVERT,
                         CChatDlg::IDC_MAIL,          CChatDlg::IDC_BLOCK,     CChatDlg::IDC_END,
                         CChatDlg::IDC_SEND_FILE,     CChatDlg::IDC_VIDEO,     CChatDlg::IDC_CAPTURE,
                         CChatDlg::IDC_REMOTE,        CChatDlg::IDC_ROBOT,     CChatDlg::IDC_UPLOAD,
                         CChatDlg::IDC_MEMBER_LIST,   CChatDlg::IDC_INFO_BROWSER};

struct ControlsCase {
    const char* name;
    PeerKind kind;
    std::uint32_t rights;
    Ids shown;
    bool historyEnabled;
};

void PrintTo(const ControlsCase& c, std::ostream* out) { *out << c.name; }

class ChatControlsTest : public ChatPageTest, public testing::WithParamInterface<ControlsCase> {
protected:
    strPeerInfo* PeerOf(PeerKind kind) {
        switch (kind) {
        case PeerKind::User: return AddColleague(1004, L"李工");
        case PeerKind::Web: return AddVisitor("V1001", L"1_北京访客");
        case PeerKind::Group: return AddGroup({1004, 1005});
        default: return AddSupervised(1004);
        }
    }
};

TEST_P(ChatControlsTest, ShowsTheControlsOfItsKindAndRights) {
    const ControlsCase& c = GetParam();
    AddColleague(1005, L"赵工");
    store().Function = c.rights;
    ASSERT_TRUE(Open(PeerOf(c.kind)));
    for (const int id : kOptional) EXPECT_EQ(Visible(id), c.shown.count(id) == 1) << "control " << id;
    EXPECT_EQ(page->GetDlgItem(CChatDlg::IDC_HISTORY)->IsWindowEnabled(), c.historyEnabled);
    for (const int id : {CChatDlg::IDC_FACE, CChatDlg::IDC_CALCULATOR, CChatDlg::IDC_PHRASE, CChatDlg::IDC_SEND,
                         CChatDlg::IDC_DISPLAY, CChatDlg::IDC_INPUT})
        EXPECT_TRUE(Visible(id)) << "control " << id;
}

constexpr std::uint32_t kAll = ChatPageTest::kAllRights;
// R, V, B, J, Y and H missing.
constexpr std::uint32_t kFew = kAll & ~(0x2u | 0x8u | 0x40u | 0x80u | 0x100u | 0x200u);

INSTANTIATE_TEST_SUITE_P(
    ByKindAndRights, ChatControlsTest,
    testing::Values(
        ControlsCase{"colleague", PeerKind::User, kAll,
                     {CChatDlg::IDC_PERSONAL_INFO, CChatDlg::IDC_ADD_GROUP, CChatDlg::IDC_MAIL, CChatDlg::IDC_SEND_FILE,
                      CChatDlg::IDC_VIDEO, CChatDlg::IDC_CAPTURE, CChatDlg::IDC_REMOTE, CChatDlg::IDC_UPLOAD},
                     true},
        ControlsCase{"visitor", PeerKind::Web, kAll,
                     {CChatDlg::IDC_DIVERT, CChatDlg::IDC_MAIL, CChatDlg::IDC_BLOCK, CChatDlg::IDC_END,
                      CChatDlg::IDC_SEND_FILE, CChatDlg::IDC_VIDEO, CChatDlg::IDC_CAPTURE, CChatDlg::IDC_REMOTE,
                      CChatDlg::IDC_ROBOT, CChatDlg::IDC_UPLOAD, CChatDlg::IDC_INFO_BROWSER},
                     true},
        ControlsCase{"visitorWithFewRights", PeerKind::Web, kFew,
                     {CChatDlg::IDC_DIVERT, CChatDlg::IDC_MAIL, CChatDlg::IDC_END, CChatDlg::IDC_UPLOAD,
                      CChatDlg::IDC_INFO_BROWSER},
                     true},
        ControlsCase{"colleagueWithFewRights", PeerKind::User, kFew,
                     {CChatDlg::IDC_PERSONAL_INFO, CChatDlg::IDC_ADD_GROUP, CChatDlg::IDC_MAIL, CChatDlg::IDC_UPLOAD},
                     true},
        ControlsCase{"group", PeerKind::Group, kAll, {CChatDlg::IDC_ADD_GROUP, CChatDlg::IDC_MEMBER_LIST}, false},
        ControlsCase{"supervised", PeerKind::SupUser, kAll, {}, false}),
    [](const testing::TestParamInfo<ControlsCase>& info) { return std::string(info.param.name); });

TEST_F(ChatPageTest, VisitorPageLaysOutHeaderToolsAndSidePanel) {
    ASSERT_TRUE(Open(AddVisitor("V1001", L"1_北京访客")));
    const int w = kWidth;
    const int h = kHeight;
    const std::pair<int, int> header[] = {{CChatDlg::IDC_END, w - 60},    {CChatDlg::IDC_BLOCK, w - 110},
                                          {CChatDlg::IDC_MAIL, w - 160},  {CChatDlg::IDC_DIVERT, w - 210},
                                          {CChatDlg::IDC_UPLOAD, w - 260}};
    for (const auto& [id, x] : header) EXPECT_EQ(PlaceOf(id), CRect(x, 15, x + 40, 55)) << "control " << id;
    EXPECT_EQ(PlaceOf(CChatDlg::IDC_FACE), CRect(5, h - 97, 29, h - 77));
    EXPECT_EQ(PlaceOf(CChatDlg::IDC_SEND_FILE).left, 34);
    EXPECT_EQ(PlaceOf(CChatDlg::IDC_SEND), CRect(w - 78, h - 60, w - 25, h - 13));
    EXPECT_EQ(PlaceOf(CChatDlg::IDC_INPUT), CRect(1, h - 73, w - 99, h - 4));
    EXPECT_EQ(PlaceOf(CChatDlg::IDC_DISPLAY), CRect(1, 77, w - 229, h - 101));
    for (int k = 0; k < 3; ++k) {
        EXPECT_TRUE(Visible(CChatDlg::IDC_SIDE_TAB_1 + k));
        EXPECT_EQ(PlaceOf(CChatDlg::IDC_SIDE_TAB_1 + k).left, w - 221 + 55 * k);
    }
    CString tab;
    page->GetDlgItemText(CChatDlg::IDC_SIDE_TAB_2, tab);
    EXPECT_EQ(tab, CString(L"足迹"));

    page->SendMessage(WM_COMMAND, CChatDlg::IDC_SIDE_TOGGLE);
    EXPECT_EQ(PlaceOf(CChatDlg::IDC_DISPLAY).Width(), w - 10);
    EXPECT_FALSE(Visible(CChatDlg::IDC_SIDE_TAB_1));
    EXPECT_FALSE(Visible(CChatDlg::IDC_INFO_BROWSER));
    EXPECT_EQ(PlaceOf(CChatDlg::IDC_SIDE_TOGGLE).left, w - 6);
    page->SendMessage(WM_COMMAND, CChatDlg::IDC_SIDE_TOGGLE);
    EXPECT_EQ(PlaceOf(CChatDlg::IDC_DISPLAY).Width(), w - 230);
    EXPECT_TRUE(Visible(CChatDlg::IDC_INFO_BROWSER));
}

struct LabelsCase {
    PeerKind kind;
    const wchar_t* first;
    const wchar_t* second;
};

TEST_F(ChatPageTest, HeaderLabelsNameThePeer) {
    const LabelsCase cases[] = {{PeerKind::User, L"Vek客服", L"李%s工"},
                                {PeerKind::Web, L"1_北京%s", L""},
                                {PeerKind::Group, L"Vek客服", L"多人对话"},
                                {PeerKind::SupUser, L"Vek客服", L"正在监控坐席李%s工中..."}};
    strUserInfo* colleague = AddColleague(1004, L"李%s工");
    strWebInfo* visitor = AddVisitor("V1001", L"1_北京%s");
    strGroupInfo* group = AddGroup({1004});
    supUser* supervised = AddSupervised(1004);
    strPeerInfo* peers[] = {colleague, visitor, group, supervised};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        ASSERT_TRUE(Open(peers[i]));
        CString first, second;
        page->GetDlgItemText(CChatDlg::IDC_HEADER_FIRST, first);
        page->GetDlgItemText(CChatDlg::IDC_HEADER_SECOND, second);
        EXPECT_EQ(first, CString(cases[i].first));
        EXPECT_EQ(second, CString(cases[i].second));
        page->DestroyWindow();
    }
}

TEST_F(ChatPageTest, EachPageTakesOnlyItsOwnPeersLines) {
    strWebInfo* visitor = AddVisitor("V1001", L"1_北京访客");
    strUserInfo* colleague = AddColleague(1004, L"李工");
    ASSERT_TRUE(Open(visitor));
    CChatDlg* visitorPage = page;
    const HWND visitorHandle = pageHandle;
    ASSERT_TRUE(Open(colleague));
    CChatDlg* colleaguePage = page;

    const std::string webLine = Frame(MSG_CHAT_WEB, VisitorLine(*visitor, L"12:00:00\n在吗"));
    const std::string userLine = Frame(MSG_CHAT_USER, Int32(1004) + Int32(kOwnId) + Gbk(L"12:00:01\n开会"));
    const std::string otherVisitor = Frame(MSG_CHAT_WEB, Int32(3) + Int32(0) + Key("V2") + "1" + "x\x02");
    EXPECT_TRUE(visitorPage->OnRead(webLine.data(), static_cast<int>(webLine.size())));
    EXPECT_FALSE(colleaguePage->OnRead(webLine.data(), static_cast<int>(webLine.size())));
    EXPECT_TRUE(colleaguePage->OnRead(userLine.data(), static_cast<int>(userLine.size())));
    EXPECT_FALSE(visitorPage->OnRead(userLine.data(), static_cast<int>(userLine.size())));
    EXPECT_FALSE(visitorPage->OnRead(otherVisitor.data(), static_cast<int>(otherVisitor.size())));
    EXPECT_EQ(ChatRows(), 2);
    visitorPage->DestroyWindow();
    EXPECT_FALSE(IsWindow(visitorHandle));
}

// A short frame is never read past its end, and a forwarded one is handed on
// from its code field with its length.
TEST_F(ChatPageTest, ForwardedAndShortFramesAreReadWithinTheirLength) {
    strWebInfo* visitor = AddVisitor("V1001", L"1_北京访客");
    ASSERT_TRUE(Open(visitor));
    const std::string full = Frame(MSG_CHAT_WEB, VisitorLine(*visitor, L"12:00:00\n你好"));
    page->HandleForwardedMsg(full.data() + 3, static_cast<int>(full.size()) - 3);
    EXPECT_NE(DisplayText().Find(L"你好"), -1);
    const std::string cut = full.substr(0, 5 + 40);
    EXPECT_FALSE(page->OnRead(cut.data(), static_cast<int>(cut.size())));
    page->HandleForwardedMsg(cut.data() + 3, static_cast<int>(cut.size()) - 3);
    EXPECT_EQ(ChatRows(), 1);
}

struct KeyCase {
    int sendKey;
    Qt::KeyboardModifiers modifiers;
    bool sends;
};

TEST_F(ChatPageTest, EnterAndCtrlEnterFollowTheSendKey) {
    const KeyCase cases[] = {{0, Qt::NoModifier, true},
                             {0, Qt::ControlModifier, false},
                             {1, Qt::NoModifier, false},
                             {1, Qt::ControlModifier, true}};
    ASSERT_TRUE(Open(AddColleague(1004, L"李工")));
    CWnd* input = page->GetDlgItem(CChatDlg::IDC_INPUT);
    int second = 2;
    for (const KeyCase& c : cases) {
        store().SetSendKey(c.sendKey);
        ChatClock::Set(Now() + second++);
        input->SetWindowText(L"abc");
        input->SetFocus();
        input->SendMessage(EM_SETSEL, 3, 3);
        WindowProbe::Key(page, Qt::Key_Return, c.modifiers);
        const CString left = InputText();
        if (c.sends) {
            EXPECT_TRUE(left.IsEmpty()) << c.sendKey;
        } else {
            EXPECT_EQ(left, CString(L"abc\r\n")) << c.sendKey;
        }
    }
    EXPECT_EQ(ChatRows(), 2);
}

TEST_F(ChatPageTest, EscapeAndEnterLeaveThePageOpen) {
    ASSERT_TRUE(Open(AddVisitor("V1001", L"1_北京访客")));
    WindowProbe::Key(page, Qt::Key_Escape);
    page->SendMessage(WM_COMMAND, IDOK);
    page->SendMessage(WM_COMMAND, IDCANCEL);
    EXPECT_TRUE(IsWindow(pageHandle));
    EXPECT_TRUE(page->IsWindowVisible());
}

TEST_F(ChatPageTest, ReceivedTypingNoticesShowAndHideTheLine) {
    strWebInfo* visitor = AddVisitor("V1001", L"1_北京访客");
    ASSERT_TRUE(Open(visitor));
    const std::string head = Int32(visitor->siteId) + Int32(0);
    EXPECT_TRUE(Deliver(MSG_INPUT_STATE_WEB, head + "1" + Key("V1001")));
    EXPECT_TRUE(Visible(CChatDlg::IDC_TYPING));
    EXPECT_EQ(PlaceOf(CChatDlg::IDC_INPUT).Height(), 49);
    EXPECT_FALSE(Deliver(MSG_INPUT_STATE_WEB, head + "0" + Key("V2")));
    EXPECT_TRUE(Visible(CChatDlg::IDC_TYPING));

    store().GetMyInfo()->typingPreview = 0;
    const std::string preview = Int32(0) + Int32(0) + Key("V1001") + Gbk(L"请问价格");
    EXPECT_FALSE(Deliver(MSG_INPUT_PREVIEW, preview));
    store().GetMyInfo()->typingPreview = 1;
    EXPECT_TRUE(Deliver(MSG_INPUT_PREVIEW, preview));
    CString line;
    page->GetDlgItemText(CChatDlg::IDC_TYPING, line);
    EXPECT_EQ(line, CString(L"对方正在输入:请问价格"));

    EXPECT_TRUE(Deliver(MSG_INPUT_STATE_WEB, head + "0" + Key("V1001")));
    EXPECT_FALSE(Visible(CChatDlg::IDC_TYPING));
    EXPECT_EQ(PlaceOf(CChatDlg::IDC_INPUT).Height(), 69);
    page->GetDlgItemText(CChatDlg::IDC_TYPING, line);
    EXPECT_EQ(line, CString(L"对方正在输入..."));
}

// A page on a background tab is hidden when the notice comes: shown later,
// without a resize, its input already leaves the typing line its room.
TEST_F(ChatPageTest, ANoticeWhileThePageIsHiddenSizesTheInputForWhenItShows) {
    strWebInfo* visitor = AddVisitor("V1001", L"1_北京访客");
    ASSERT_TRUE(Open(visitor));
    const std::string head = Int32(visitor->siteId) + Int32(0);
    const struct {
        char flag;
        bool lineShown;
        int inputHeight;
    } cases[] = {{'1', true, 49}, {'0', false, 69}};
    for (const auto& c : cases) {
        page->ShowWindow(SW_HIDE);
        EXPECT_TRUE(Deliver(MSG_INPUT_STATE_WEB, head + c.flag + Key("V1001")));
        page->ShowWindow(SW_SHOW);
        EXPECT_EQ(Visible(CChatDlg::IDC_TYPING), c.lineShown) << c.flag;
        const CRect input = PlaceOf(CChatDlg::IDC_INPUT);
        EXPECT_EQ(input.Height(), c.inputHeight) << c.flag;
        if (c.lineShown) {
            EXPECT_LE(input.bottom, PlaceOf(CChatDlg::IDC_TYPING).top);
        }
    }
}

// The line keeps the whole preview; what it shows ends in "..." where its
// room ends.
TEST_F(ChatPageTest, ALongTypingPreviewEndsInAnEllipsis) {
    ASSERT_TRUE(Open(AddVisitor("V1001", L"1_北京访客")));
    store().GetMyInfo()->typingPreview = 1;
    ASSERT_TRUE(Deliver(MSG_INPUT_STATE_WEB, Int32(3) + Int32(0) + "1" + Key("V1001")));
    const std::wstring typed(200, L'长');
    ASSERT_TRUE(Deliver(MSG_INPUT_PREVIEW, Int32(0) + Int32(0) + Key("V1001") + Gbk(typed.c_str())));
    const CString whole = CString(L"对方正在输入:") + typed.c_str();
    CWnd* line = page->GetDlgItem(CChatDlg::IDC_TYPING);
    CString text;
    line->GetWindowText(text);
    EXPECT_EQ(text, whole);
    const QImage shown = line->GetWidget()->grab().toImage();
    CRect room;
    line->GetClientRect(&room);
    const QString elided = QFontMetrics(line->GetWidget()->font())
                               .elidedText(QString::fromStdWString(whole.str()), Qt::ElideRight, room.Width());
    ASSERT_TRUE(elided.endsWith(QChar(0x2026)));
    line->SetWindowText(elided.toStdWString().c_str());
    EXPECT_EQ(shown, line->GetWidget()->grab().toImage());
}

TEST_F(ChatPageTest, ColleagueTypingNoticeOnlyFromThatColleague) {
    ASSERT_TRUE(Open(AddColleague(1004, L"李工")));
    EXPECT_FALSE(Deliver(MSG_INPUT_STATE_USER, Int32(1005) + Int32(kOwnId) + "1"));
    EXPECT_FALSE(Visible(CChatDlg::IDC_TYPING));
    EXPECT_TRUE(Deliver(MSG_INPUT_STATE_USER, Int32(1004) + Int32(kOwnId) + "1"));
    EXPECT_TRUE(Visible(CChatDlg::IDC_TYPING));
}

// No keeps the page and tells nobody; Yes leaves, telling every member.
TEST_F(ChatPageTest, GroupPageAsksBeforeLeaving) {
    strGroupInfo* group = AddGroup({1004, 1005});
    ASSERT_TRUE(Open(group));
    CMsgDlg::AnswerNext(IDNO);
    EXPECT_FALSE(page->CloseChat());
    const std::vector<CMsgDlg::ShownBox> boxes = CMsgDlg::TakeAnsweredBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, CTextInfo::Instance()->Get(CTextInfo::MT0101));
    CMsgDlg::AnswerNext(IDYES);
    EXPECT_TRUE(page->CloseChat());
    EXPECT_EQ(CMsgDlg::TakeAnsweredBoxes().size(), 1u);
    const std::vector<std::string> sent = SentFrames(1);
    ASSERT_EQ(sent.size(), 1u) << "only the leave after Yes";
    EXPECT_EQ(sent[0].substr(3), Frame(MSG_GROUP_QUIT, Int32(group->groupId) + Int32(1004) + Int32(1005)).substr(3));
}

// Each line of the page's own peer asks the desktop to draw the operator to
// the window the page lives in; another peer's line does not.
TEST_F(ChatPageTest, ANewLineAsksForTheOperatorsAttention) {
    AttentionSpy attention;
    ASSERT_TRUE(Open(AddColleague(1004, L"李工")));
    EXPECT_FALSE(Deliver(MSG_CHAT_USER, Int32(1005) + Int32(kOwnId) + Gbk(L"12:00:00\n别人的")));
    EXPECT_TRUE(attention.windows.empty());
    EXPECT_TRUE(Deliver(MSG_CHAT_USER, Int32(1004) + Int32(kOwnId) + Gbk(L"12:00:01\n开会")));
    EXPECT_EQ(attention.windows, std::vector<QWidget*>{host.GetWidget()});
}

// A line of the page's peer sounds only with both the sounds and all sounds
// on, as the program holds them since the logon or the options window.
TEST_F(ChatPageTest, ANewLineSoundsWithSoundsAndAllSoundsOn) {
    struct Case {
        bool sound;
        bool allSound;
        bool sounds;
    };
    const Case cases[] = {{true, true, true}, {true, false, false}, {false, true, false}, {false, false, false}};
    ASSERT_TRUE(Open(AddColleague(1004, L"李工")));
    for (const Case& c : cases) {
        store().Sound = c.sound;
        store().AllSound = c.allSound;
        SoundRecorder sounds;
        ASSERT_TRUE(Deliver(MSG_CHAT_USER, Int32(1004) + Int32(kOwnId) + Gbk(L"12:00:01\n开会")));
        const std::vector<std::filesystem::path> expected{TestProgramFolder::Path() / "vocality" / "Alarm3.wav"};
        EXPECT_EQ(sounds.played, c.sounds ? expected : std::vector<std::filesystem::path>())
            << "sound " << c.sound << ", all sounds " << c.allSound;
    }
}

// The calculator button starts the first calculator found; without one the
// operator sees nothing and the log tells why.
TEST_F(ChatPageTest, CalculatorButtonStartsTheDesktopsCalculator) {
    ASSERT_TRUE(Open(AddVisitor("V1001", L"1_北京访客")));
    CWnd* button = page->GetDlgItem(CChatDlg::IDC_CALCULATOR);
    {
        FakeCalculators none;
        WindowProbe::LeftClick(button, 5, 5);
        EXPECT_NE(TestFiles::Contents(sys::LogFile::SystemPath()).find("no calculator program is installed"),
                  std::string::npos);
        EXPECT_TRUE(CMsgDlg::TakeAnsweredBoxes().empty());
        EXPECT_TRUE(DisplayText().IsEmpty());
    }
    FakeCalculators calculators;
    calculators.Install("xcalc");
    calculators.Install("galculator");
    WindowProbe::LeftClick(button, 5, 5);
    EXPECT_EQ(calculators.WaitForStarted(), "galculator");
}

TEST_F(ChatPageTest, ClosingForgetsAGoneVisitor) {
    strWebInfo* visitor = AddVisitor("V1001", L"1_北京访客");
    ASSERT_TRUE(Open(visitor));
    EXPECT_TRUE(page->CloseChat());
    EXPECT_EQ(store().FindWeb("V1001"), visitor);
    visitor->state = 0;
    page->CloseChatNow();
    EXPECT_EQ(store().FindWeb("V1001"), nullptr);
}

TEST_F(ChatPageTest, LongLinesAreRefusedAndTheInputKept) {
    ASSERT_TRUE(Open(AddColleague(1004, L"李工")));
    ChatClock::Set(Now() + 5);
    CWnd* input = page->GetDlgItem(CChatDlg::IDC_INPUT);
    input->SetWindowText(CString(std::wstring(1025, L'a')));
    CMsgDlg::AnswerNext(IDOK);
    page->SendMessage(WM_COMMAND, CChatDlg::IDC_SEND);
    ASSERT_EQ(CMsgDlg::TakeAnsweredBoxes().size(), 1u);
    EXPECT_EQ(InputText().GetLength(), 1025);
    input->SetWindowText(CString(std::wstring(512, L'汉')));
    page->SendMessage(WM_COMMAND, CChatDlg::IDC_SEND);
    EXPECT_TRUE(InputText().IsEmpty());
    input->SetWindowText(L"  \r\n ");
    ChatClock::Set(Now() + 9);
    page->SendMessage(WM_COMMAND, CChatDlg::IDC_SEND);
    EXPECT_EQ(ChatRows(), 1);
}

TEST_F(ChatPageTest, SecondSendWithinASecondIsDropped) {
    ASSERT_TRUE(Open(AddColleague(1004, L"李工")));
    CWnd* input = page->GetDlgItem(CChatDlg::IDC_INPUT);
    input->SetWindowText(L"first");
    page->SendMessage(WM_COMMAND, CChatDlg::IDC_SEND);
    EXPECT_EQ(InputText(), CString(L"first"));
    ChatClock::Set(Now() + 1);
    page->SendMessage(WM_COMMAND, CChatDlg::IDC_SEND);
    EXPECT_TRUE(InputText().IsEmpty());
    input->SetWindowText(L"second");
    page->SendMessage(WM_COMMAND, CChatDlg::IDC_SEND);
    EXPECT_EQ(InputText(), CString(L"second"));
    EXPECT_EQ(ChatRows(), 1);
}

}  // namespace
