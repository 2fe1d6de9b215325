// The side tabs of visitor and colleague pages as calls and remote
// assistance come and go: what each tab reads, which one is chosen, what the
// side panel shows and how wide the display is.
#include <QString>
#include <QUrl>
#include <QUrlQuery>
#include <string>
#include <vector>

#include "chat/CSCtrlDlg.h"
#include "chat/CVideoDlg.h"
#include "ChatPageFixture.h"
#include "ChatServerFixture.h"
#include "CUtility.h"
#include "EventWait.h"
#include "IniFile.h"
#include "TestProgramFolder.h"
#include "VekTalk.h"
#include "WindowProbe.h"

namespace {

// What the operator or the peer does, in the messages the page gets for it.
enum class Step { Info, Audio, Video, CallEnds, Remote, RemoteEnds };

enum class Side { None, Info, Video, Remote };

struct Tab {
    int id;
    std::wstring text;
    bool checked;
    int left;
};

struct SideTabsCase {
    const char* name;
    PeerKind kind;
    std::vector<Step> steps;
    std::vector<Tab> tabs;  // the tabs shown, in id order
    Side side;
    int displayWidth;
};

constexpr int W = ChatPageTest::kWidth;
// The tab row of a side panel S wide starts at W - S - 1.
constexpr int kNarrow = W - 221;
constexpr int kWide = W - 337;

class ChatSideTabsTest : public ChatPageTest, public testing::WithParamInterface<SideTabsCase> {
protected:
    void Do(Step step) {
        switch (step) {
        case Step::Info: page->SendMessage(WM_COMMAND, CChatDlg::IDC_PERSONAL_INFO); break;
        case Step::Audio: page->GetVideoPanel()->SendMessage(WM_TALK_EVENT, TALK_PANEL, 220); break;
        case Step::Video: page->GetVideoPanel()->SendMessage(WM_TALK_EVENT, TALK_PANEL, 336); break;
        case Step::CallEnds: page->GetVideoPanel()->SendMessage(WM_TALK_EVENT, TALK_PANEL, 0); break;
        case Step::Remote: page->SendMessage(WM_STRL_PANEL, 1, 220); break;
        case Step::RemoteEnds: page->SendMessage(WM_STRL_PANEL, 0, 0); break;
        }
    }
    std::vector<Tab> ShownTabs() const {
        std::vector<Tab> tabs;
        for (int id = CChatDlg::IDC_SIDE_TAB_1; id <= CChatDlg::IDC_SIDE_TAB_4; ++id) {
            if (!Visible(id)) continue;
            auto* button = static_cast<CButton*>(page->GetDlgItem(id));
            CString text;
            button->GetWindowText(text);
            tabs.push_back(Tab{id, text.str(), button->GetCheck() == BST_CHECKED, PlaceOf(id).left});
        }
        return tabs;
    }
    Side ShownSide() const {
        if (page->GetVideoPanel()->IsWindowVisible()) return Side::Video;
        if (page->GetRemotePanel()->IsWindowVisible()) return Side::Remote;
        return Visible(CChatDlg::IDC_INFO_BROWSER) ? Side::Info : Side::None;
    }
    void Click(int id) { WindowProbe::LeftClick(page->GetDlgItem(id), 10, 10); }
};

std::string Describe(const std::vector<Tab>& tabs) {
    std::string text;
    for (const Tab& tab : tabs) {
        text += std::to_string(tab.id) + " " + QString::fromStdWString(tab.text).toStdString() +
                (tab.checked ? " checked" : "") + " at " + std::to_string(tab.left) + "; ";
    }
    return text;
}

TEST_P(ChatSideTabsTest, TabsFollowTheCallsOfThePage) {
    const SideTabsCase& c = GetParam();
    strPeerInfo* peer = nullptr;
    if (c.kind == PeerKind::Web) {
        peer = AddVisitor("V1001", L"1_北京访客");
    } else {
        peer = AddColleague(1004, L"李工");
    }
    ASSERT_TRUE(Open(peer));
    for (Step step : c.steps) Do(step);
    EXPECT_EQ(Describe(ShownTabs()), Describe(c.tabs));
    EXPECT_EQ(ShownSide(), c.side);
    EXPECT_EQ(PlaceOf(CChatDlg::IDC_DISPLAY).Width(), c.displayWidth);
    EXPECT_EQ(Visible(CChatDlg::IDC_SIDE_TOGGLE), !c.tabs.empty());
}

using S = Step;
INSTANTIATE_TEST_SUITE_P(
    ByKindAndCall, ChatSideTabsTest,
    testing::Values(
        SideTabsCase{"Visitor", PeerKind::Web, {},
                     {{9201, L"信息", true, kNarrow}, {9202, L"足迹", false, kNarrow + 55}, {9203, L"备注", false, kNarrow + 110}},
                     Side::Info, W - 230},
        SideTabsCase{"VisitorAudio", PeerKind::Web, {S::Audio},
                     {{9201, L"信息", false, kNarrow}, {9202, L"足迹", false, kNarrow + 55},
                      {9203, L"备注", false, kNarrow + 110}, {9204, L"音频聊天", true, kNarrow + 165}},
                     Side::Video, W - 230},
        SideTabsCase{"VisitorVideo", PeerKind::Web, {S::Video},
                     {{9201, L"信息", false, kWide}, {9202, L"足迹", false, kWide + 55},
                      {9203, L"备注", false, kWide + 110}, {9204, L"视频聊天", true, kWide + 165}},
                     Side::Video, W - 346},
        SideTabsCase{"VisitorRemote", PeerKind::Web, {S::Remote},
                     {{9201, L"信息", false, kNarrow}, {9202, L"足迹", false, kNarrow + 55},
                      {9203, L"备注", false, kNarrow + 110}, {9204, L"远程协助", true, kNarrow + 165}},
                     Side::Remote, W - 230},
        SideTabsCase{"VisitorAfterVideo", PeerKind::Web, {S::Video, S::CallEnds},
                     {{9201, L"信息", true, kNarrow}, {9202, L"足迹", false, kNarrow + 55}, {9203, L"备注", false, kNarrow + 110}},
                     Side::Info, W - 230},
        SideTabsCase{"Colleague", PeerKind::User, {}, {}, Side::None, W - 2},
        SideTabsCase{"ColleagueAudio", PeerKind::User, {S::Audio}, {{9201, L"音频聊天", true, kNarrow}}, Side::Video,
                     W - 230},
        SideTabsCase{"ColleagueVideo", PeerKind::User, {S::Video}, {{9201, L"视频聊天", true, kWide}}, Side::Video,
                     W - 346},
        SideTabsCase{"ColleagueRemote", PeerKind::User, {S::Remote}, {{9201, L"远程协助", true, kNarrow}}, Side::Remote,
                     W - 230},
        SideTabsCase{"ColleagueAfterVideo", PeerKind::User, {S::Video, S::CallEnds}, {}, Side::None, W - 2},
        SideTabsCase{"ColleagueAfterRemote", PeerKind::User, {S::Remote, S::RemoteEnds}, {}, Side::None, W - 2},
        SideTabsCase{"ColleagueInfo", PeerKind::User, {S::Info}, {{9201, L"信息", true, kNarrow}}, Side::Info, W - 230},
        SideTabsCase{"ColleagueInfoThenAudio", PeerKind::User, {S::Info, S::Audio},
                     {{9201, L"信息", false, kNarrow}, {9202, L"音频聊天", true, kNarrow + 55}}, Side::Video, W - 230},
        SideTabsCase{"ColleagueAudioThenInfo", PeerKind::User, {S::Audio, S::Info},
                     {{9201, L"音频聊天", false, kNarrow}, {9202, L"信息", true, kNarrow + 55}}, Side::Info, W - 230},
        SideTabsCase{"ColleagueInfoAfterVideo", PeerKind::User, {S::Info, S::Video, S::CallEnds},
                     {{9201, L"信息", true, kNarrow}}, Side::Info, W - 230}),
    [](const testing::TestParamInfo<SideTabsCase>& info) { return std::string(info.param.name); });

// During a call the operator moves between the information page and the
// call's panel by their tabs, on either kind of page.
TEST_F(ChatSideTabsTest, InformationAndTheCallAreChosenByTheirTabs) {
    struct Case {
        strPeerInfo* peer;
        std::vector<Step> steps;
        int callTab;
    };
    const Case cases[] = {{AddVisitor("V1001", L"1_北京访客"), {S::Audio}, CChatDlg::IDC_SIDE_TAB_4},
                          {AddColleague(1004, L"李工"), {S::Info, S::Audio}, CChatDlg::IDC_SIDE_TAB_2}};
    for (const Case& c : cases) {
        ASSERT_TRUE(Open(c.peer));
        for (Step step : c.steps) Do(step);
        Click(CChatDlg::IDC_SIDE_TAB_1);
        EXPECT_EQ(ShownSide(), Side::Info);
        EXPECT_TRUE(Visible(c.callTab));
        Click(c.callTab);
        EXPECT_EQ(ShownSide(), Side::Video);
        page->DestroyWindow();
    }
}

// The information pages come from the local server; each template names the
// values it takes by their place, so a value out of its place or missing
// shows in the page's address.
class ChatInfoPagesTest : public ChatServerTest {
protected:
    struct Field {
        const char* name;
        QString value;  // empty: any decimal number
    };

    void SetUp() override {
        ChatServerTest::SetUp();
        const std::string pages = "http://127.0.0.1:" + std::to_string(server.HttpPort());
        sys::IniFile ini(TestProgramFolder::Path() / "VekClient.ini");
        ini.WriteA("Web", "UserInfoUrl", pages + "/user/info.html?uid=%d");
        ini.WriteA("Web", "VisitorInfoUrl", pages + "/visitor/info.html?key=%s&key2=%s&uid=%d&r=%d");
        ini.WriteA("Web", "TrackUrl", pages + "/visitor/track.html?comid=%d&key=%s");
        ini.WriteA("Web", "NotesUrl", pages + "/visitor/notes.html?comid=%d&key=%s&uid=%d&field=%s");
    }
    // The browser keeps its connections to the server alive: ending the
    // server at once spares waiting for them to time out.
    void TearDown() override {
        ChatServerTest::TearDown();
        server.Kill();
    }
    // The page the information browser shows once it is the one at `path`.
    void ExpectShown(const char* path, const std::vector<Field>& fields) {
        SCOPED_TRACE(path);
        QUrl shown;
        ASSERT_TRUE(EventWait::Until([&] {
            shown = QUrl(QString::fromWCharArray(InfoBrowser().GetLocationURL().GetString()));
            return shown.path() == path;
        }, 20000));
        const QUrlQuery query(shown);
        ASSERT_EQ(query.queryItems().size(), static_cast<int>(fields.size())) << shown.toString().toStdString();
        for (const Field& field : fields) {
            const QString value = query.queryItemValue(field.name, QUrl::FullyDecoded);
            if (field.value.isEmpty()) {
                bool number = false;
                value.toInt(&number);
                EXPECT_TRUE(number) << field.name << " = " << value.toStdString();
            } else {
                EXPECT_EQ(value.toStdString(), field.value.toStdString()) << field.name;
            }
        }
    }
    CHtmlCtrl& InfoBrowser() const { return *dynamic_cast<CHtmlCtrl*>(page->GetDlgItem(CChatDlg::IDC_INFO_BROWSER)); }
    void Click(int id) { WindowProbe::LeftClick(page->GetDlgItem(id), 10, 10); }
    static QString Number(int value) { return QString::number(value); }
};

TEST_F(ChatInfoPagesTest, AVisitorsPagesTakeHisKeysTheCompanyTheOperatorAndTheRequestInOrder) {
    strWebInfo* visitor = AddVisitor("V1001", L"1_北京访客");
    std::strcpy(visitor->secondId, "S-2");
    visitor->requestField0 = L"http://www.example.com/a?b=1&c=2";
    ASSERT_TRUE(Open(visitor));
    const QString company = Number(CUtility::Instance()->GetComId(kOwnId));
    ExpectShown("/visitor/info.html", {{"key", "V1001"}, {"key2", "S-2"}, {"uid", Number(kOwnId)}, {"r", ""}});
    Click(CChatDlg::IDC_SIDE_TAB_2);
    ExpectShown("/visitor/track.html", {{"comid", company}, {"key", "V1001"}});
    Click(CChatDlg::IDC_SIDE_TAB_3);
    ExpectShown("/visitor/notes.html",
                {{"comid", company}, {"key", "V1001"}, {"uid", Number(kOwnId)}, {"field", "http://www.example.com/a?b=1&c=2"}});
}

TEST_F(ChatInfoPagesTest, AColleaguesPageTakesHisUserId) {
    ASSERT_TRUE(Open(AddColleague(1004, L"李工")));
    page->SendMessage(WM_COMMAND, CChatDlg::IDC_PERSONAL_INFO);
    ExpectShown("/user/info.html", {{"uid", "1004"}});
}

}  // namespace
