#include <filesystem>

#include "CMenu.h"
#include "CMsgProc.h"
#include "CTreeCtrlBT.h"
#include "ListsMouse.h"
#include "main/VekDeskMessages.h"
#include "MainWindowFixture.h"
#include "MsgCodes.h"
#include "TestProgramFolder.h"
#include "TreeOutline.h"
#include "WindowProbe.h"

namespace {

const std::vector<std::string> kOperators = {
    "1001\x04" + Gbk(L"王经理") + "\x04" "1", "1002\x04" + Gbk(L"李娜") + "\x04" "1",
    "1003\x04" + Gbk(L"张伟") + "\x04" "2",  "1004\x04" + Gbk(L"刘洋") + "\x04" "3",
    "1005\x04" + Gbk(L"陈静") + "\x04" "0"};
const std::string kGroups = "1\x04" + Gbk(L"客服部") + "\x04" "0\x03" "2\x04" + Gbk(L"售前") + "\x04" "1\x03" "3\x04" +
                            Gbk(L"售后") + "\x04" "1\x02" "1001\x04" "1\x03" "1002\x04" "2\x03" "1003\x04" "2\x03"
                            "1004\x04" "3\x03" "1005\x04" "3";
const std::wstring kLoaded =
    L"客服部#9041\n  王经理#9043\n  售前#9038\n    李娜#9043\n    张伟#9039\n  售后#9038\n    刘洋#9049\n"
    L"    陈静#9042\n";

class TreeWindowTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        const auto skin = std::filesystem::path(VEK_SOURCE_DIR_FOR_TESTS) / "Skin";
        std::filesystem::copy(skin, TestProgramFolder::Path() / "Skin", std::filesystem::copy_options::recursive);
        OpenWindow();
        ASSERT_TRUE(Deliver(MSG_LOGON, LogonPayload("SR", kOperators)));
        ASSERT_TRUE(Deliver(MSG_USER_GROUP, kGroups));
        Integrated()->SetPaneMaker([this](CWnd&, strPeerInfo* peer, const CRect&) -> CWnd* {
            opened.push_back(peer);
            return nullptr;
        });
        WindowProbe::ProcessEvents();
    }
    CTreeCtrlBT& Tree() const { return *static_cast<CTreeCtrlBT*>(window->GetDlgItem(VekDeskDlg::IDC_TREE)); }
    HTREEITEM ItemNamed(const wchar_t* text) const {
        for (HTREEITEM top = Tree().GetRootItem(); top; top = Tree().GetNextSiblingItem(top)) {
            if (HTREEITEM found = Search(top, text)) return found;
        }
        return nullptr;
    }
    HTREEITEM Search(HTREEITEM item, const wchar_t* text) const {
        if (Tree().GetItemText(item) == CString(text)) return item;
        for (HTREEITEM child = Tree().GetChildItem(item); child; child = Tree().GetNextSiblingItem(child)) {
            if (HTREEITEM found = Search(child, text)) return found;
        }
        return nullptr;
    }
    QPoint Centre(HTREEITEM item) const {
        CRect text;
        EXPECT_TRUE(Tree().GetItemRect(item, &text, TRUE));
        return QPoint(text.CenterPoint().x, text.CenterPoint().y);
    }
    void Click(const wchar_t* text, Qt::MouseButton button = Qt::LeftButton) {
        ListsMouse::Click(Tree(), Centre(ItemNamed(text)), button);
        WindowProbe::ProcessEvents();
    }
    void RightClickWithChoice(const wchar_t* text, UINT choice) {
        CMenu::ChooseNext(choice);
        Click(text, Qt::RightButton);
    }
    std::vector<std::wstring> ShownTexts() const {
        std::vector<std::wstring> texts;
        for (const CMenu::ShownItem& item : CMenu::LastShown().items) texts.push_back(item.text.GetString());
        return texts;
    }
    const strGroupInfo* LastGroupOpened() const {
        if (opened.empty() || opened.back()->kind != PeerKind::Group) return nullptr;
        return static_cast<const strGroupInfo*>(opened.back());
    }

    // The peers whose conversation the area was asked to open.
    std::vector<strPeerInfo*> opened;
};

TEST_F(TreeWindowTest, GroupFrameBuildsTheTreeAndALaterOneOnlyRebuilds) {
    EXPECT_EQ(TreeOutline::Of(Tree()), kLoaded);
    EXPECT_EQ(store().GetUserGroupCount(), 3);
    store().State3 = 2;
    ASSERT_TRUE(Deliver(MSG_USER_GROUP, "7\x04X\x04" "0\x02" "1001\x04" "7"));
    EXPECT_EQ(store().GetUserGroupCount(), 3);
    EXPECT_EQ(store().GetMyInfo()->groupId, 1);
    EXPECT_EQ(TreeOutline::Of(Tree()), kLoaded);
}

struct StateFrameCase {
    const char* name;
    int userId;
    std::string stateText;
    std::wstring outline;
};

class ColleagueStateTest : public TreeWindowTest, public testing::WithParamInterface<StateFrameCase> {};

TEST_P(ColleagueStateTest, FrameUpdatesTheStoreAndTheTree) {
    const StateFrameCase& c = GetParam();
    const int ownStateBefore = store().GetMyInfo()->state;
    ASSERT_TRUE(Deliver(MSG_CHANGE_STATE, Int32(c.userId) + c.stateText));
    EXPECT_EQ(TreeOutline::Of(Tree()), c.outline);
    EXPECT_EQ(store().GetMyInfo()->state, ownStateBefore);
}

INSTANTIATE_TEST_SUITE_P(
    Frames, ColleagueStateTest,
    testing::Values(
        StateFrameCase{"OnlineGoesOffline", 1002, "0",
                       L"客服部#9041\n  王经理#9043\n  售前#9038\n    张伟#9039\n    李娜#9042\n  售后#9038\n"
                       L"    刘洋#9049\n    陈静#9042\n"},
        StateFrameCase{"OfflineComesOnline", 1005, "1",
                       L"客服部#9041\n  王经理#9043\n  售前#9038\n    李娜#9043\n    张伟#9039\n  售后#9038\n"
                       L"    刘洋#9049\n    陈静#9043\n"},
        StateFrameCase{"StateOutOfRangeIsIgnored", 1002, "9", kLoaded},
        StateFrameCase{"NegativeStateIsIgnored", 1002, "-1", kLoaded},
        StateFrameCase{"OwnIdChangesNothing", 1001, "0", kLoaded},
        StateFrameCase{"UnknownColleagueChangesNothing", 4242, "0", kLoaded}),
    [](const testing::TestParamInfo<StateFrameCase>& info) { return std::string(info.param.name); });

TEST_F(TreeWindowTest, ClickOnAGroupOpensAndClosesIt) {
    const HTREEITEM group = ItemNamed(L"售前");
    Click(L"售前");
    EXPECT_EQ(Tree().GetItemBitmap(group), 9041u);
    EXPECT_NE(Tree().GetItemState(group, TVIS_EXPANDED), 0u);
    Click(L"售前");
    EXPECT_EQ(Tree().GetItemBitmap(group), 9038u);
    EXPECT_EQ(Tree().GetItemState(group, TVIS_EXPANDED), 0u);
    Click(L"王经理");
    EXPECT_EQ(TreeOutline::Of(Tree()), kLoaded);
}

// The options window's page travels the bus a second time, for the new window.
TEST_F(TreeWindowTest, DoubleClicksOpenTheOptionsOrAConversation) {
    BusRecorder bus;
    ListsMouse::DoubleClick(Tree(), Centre(ItemNamed(L"王经理")));
    EXPECT_EQ(bus.Count(WM_OPEN_SYSTEM_SET), 2);
    EXPECT_TRUE(opened.empty());
    Click(L"售后");
    ListsMouse::DoubleClick(Tree(), Centre(ItemNamed(L"刘洋")));
    EXPECT_EQ(opened, (std::vector<strPeerInfo*>{store().FindUser(1004)}));
    EXPECT_EQ(bus.Count(WM_OPEN_SYSTEM_SET), 2);
}

TEST_F(TreeWindowTest, OperatorMenuOpensAConversationOrTheChatRecords) {
    BusRecorder bus;
    Click(L"售前");
    RightClickWithChoice(L"张伟", VekDeskDlg::ID_SEND_MESSAGE);
    EXPECT_EQ(ShownTexts(), (std::vector<std::wstring>{L"发送即时消息", L"查看聊天记录"}));
    EXPECT_EQ(Tree().GetSelectedItem(), ItemNamed(L"张伟"));
    EXPECT_EQ(opened, (std::vector<strPeerInfo*>{store().FindUser(1003)}));
    RightClickWithChoice(L"李娜", VekDeskDlg::ID_CHAT_RECORDS);
    EXPECT_EQ(bus.Count(WM_OPEN_CHAT_MANAGER), 1);
    EXPECT_EQ(opened.size(), 1u);
}

// A menu choice queued for a click that opens no menu is taken by the next
// menu that opens.
TEST_F(TreeWindowTest, OwnItemAndEmptySpaceOpenNoMenu) {
    BusRecorder bus;
    CMenu::ChooseNext(VekDeskDlg::ID_CHAT_RECORDS);
    Click(L"王经理", Qt::RightButton);
    ListsMouse::Click(Tree(), QPoint(100, Tree().GetWidget()->height() - 5), Qt::RightButton);
    WindowProbe::ProcessEvents();
    EXPECT_EQ(bus.Count(WM_OPEN_CHAT_MANAGER), 0);
    Click(L"售前");
    Click(L"李娜", Qt::RightButton);
    EXPECT_EQ(bus.Count(WM_OPEN_CHAT_MANAGER), 1);
}

TEST_F(TreeWindowTest, GroupMenuStartsAGroupChatWithTheColleaguesWhoAreOn) {
    Click(L"售后");
    RightClickWithChoice(L"售后", VekDeskDlg::ID_GROUP_CHAT);
    EXPECT_EQ(ShownTexts(), (std::vector<std::wstring>{L"公告", L"多人对话"}));
    ASSERT_NE(LastGroupOpened(), nullptr);
    EXPECT_EQ(LastGroupOpened()->memberIds, (std::vector<std::int32_t>{1004}));

    RightClickWithChoice(L"客服部", VekDeskDlg::ID_GROUP_CHAT);
    ASSERT_NE(LastGroupOpened(), nullptr);
    EXPECT_EQ(LastGroupOpened()->memberIds, (std::vector<std::int32_t>{1002, 1003, 1004}));
}

// The bulletin window is not there yet: the recipient text is read while the
// bus message is handled.
class BulletinProbe : public CMsg {
public:
    BulletinProbe() { CMsgProc::Instance()->PushMsgThis(this); }
    ~BulletinProbe() { CMsgProc::ForgetReceiver(this); }
    bool OnReadWindowMsg(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_OPEN_BULLETIN) recipients.push_back({wParam, reinterpret_cast<const wchar_t*>(lParam)});
        return true;
    }
    std::vector<std::pair<WPARAM, std::wstring>> recipients;
};

TEST_F(TreeWindowTest, GroupMenuAddressesABulletinToTheGroup) {
    BulletinProbe probe;
    RightClickWithChoice(L"售前", VekDeskDlg::ID_GROUP_BULLETIN);
    ASSERT_EQ(probe.recipients.size(), 1u);
    EXPECT_EQ(probe.recipients[0], (std::pair<WPARAM, std::wstring>{0, L"售前"}));
}

}  // namespace
