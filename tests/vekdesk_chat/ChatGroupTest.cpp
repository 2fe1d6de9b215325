// Multi-person conversations: the group panel, the member rows, turning a
// colleague's page into a group page, members who leave, buffer limits, and
// a group of three operators over the local server.
#include <functional>

#include <QHeaderView>
#include <QTreeWidget>

#include "chat/CGroupDlg.h"
#include "chat/ChatClock.h"
#include "chat/ChatPayloads.h"
#include "ChatServerFixture.h"
#include "CListCtrl.h"
#include "CMsgProc.h"
#include "EventWait.h"
#include "ListsMouse.h"
#include "MsgCodes.h"
#include "TestProgramFolder.h"
#include "WireFrame.h"

namespace {

// Each entry is one colleague in the store; groupId refers to the ids that AddCompanyGroups
// creates.
struct Operator {
    int id;
    const wchar_t* name;
    int groupId;
};

// The company: 客服部 (1) with 售前 (2) and 售后 (3) under it.
const Operator kOperators[] = {{1002, L"李工", 2}, {1003, L"赵工", 2}, {1004, L"孙工", 3}, {1005, L"周工", 1}};

class ChatGroupTest : public ChatServerTest {
protected:
    void SetUp() override {
        ChatServerTest::SetUp();
        for (const Operator& o : kOperators) {
            // Group ids are set even in tests that add no company groups; in that case the panel
            // puts everyone under a single root.
            AddColleague(o.id, o.name)->groupId = o.groupId;
        }
    }
    void AddCompanyGroups() {
        // Parent 0 makes 客服部 the root; 售前 and 售后 have parent 1, so they sit under it.
        for (const auto& [id, parent, name] : {std::tuple{1, 0, L"客服部"}, std::tuple{2, 1, L"售前"},
                                               std::tuple{3, 1, L"售后"}}) {
            auto* group = new strCompanyGroupInfo();
            group->groupId = id;
            group->parentId = parent;
            group->name = name;
            store().InsertCompanyGroup(group);
        }
    }
    // The page's group panel while it is shown.
    CGroupDlg* Panel() const {
        CGroupDlg* panel = page->GetGroupPanel();
        // A hidden panel also counts as none, which lets the tests check that a command closed the
        // panel by comparing with nullptr.
        return panel && panel->IsWindowVisible() ? panel : nullptr;
    }
    // Items depth first: text, children in brackets.
    static std::wstring Walk(CTreeCtrl& tree, HTREEITEM first) {
        std::wstring shown;
        // Siblings are joined with commas, and only an item that has children gets brackets: an
        // empty 售后 shows as plain "售后".
        for (HTREEITEM item = first; item; item = tree.GetNextSiblingItem(item)) {
            if (!shown.empty()) shown += L",";
            shown += tree.GetItemText(item).str();
            if (const HTREEITEM child = tree.GetChildItem(item)) shown += L"(" + Walk(tree, child) + L")";
        }
        return shown;
    }
    static HTREEITEM Find(CTreeCtrl& tree, HTREEITEM first, const wchar_t* text) {
        // Each item is checked before its children and its children before its next sibling; the
        // first match in that order wins, and nullptr comes back when nothing matches.
        for (HTREEITEM item = first; item; item = tree.GetNextSiblingItem(item)) {
            if (tree.GetItemText(item) == CString(text)) return item;
            if (const HTREEITEM found = Find(tree, tree.GetChildItem(item), text)) return found;
        }
        return nullptr;
    }
    void ClickCheckBox(const wchar_t* text) {
        CTreeCtrl& tree = Panel()->GetTree();
        const HTREEITEM item = Find(tree, tree.GetRootItem(), text);
        ASSERT_NE(item, nullptr) << QString::fromWCharArray(text).toStdString();
        CRect rect;
        ASSERT_TRUE(tree.GetItemRect(item, &rect, TRUE));
        // The rectangle from GetItemRect with TRUE covers only the text; the check box lies 8
        // pixels left of it, at the text's vertical middle.
        ListsMouse::Click(tree, QPoint(rect.left - 8, rect.CenterPoint().y));
    }
    void OpenPanel() {
        page->SendMessage(WM_COMMAND, CChatDlg::IDC_ADD_GROUP);
        ASSERT_NE(Panel(), nullptr);
    }
    std::vector<std::wstring> MemberRows() const {
        auto* list = static_cast<CListCtrl*>(page->GetDlgItem(CChatDlg::IDC_MEMBER_LIST));
        std::vector<std::wstring> rows;
        // Only column 0, the name, is read.
        for (int row = 0; row < list->GetItemCount(); ++row) rows.push_back(list->GetItemText(row, 0).str());
        return rows;
    }
    CString ChosenNames() const {
        CString names;
        Panel()->GetDlgItemText(CGroupDlg::IDC_CHOSEN, names);
        return names;
    }
};

// Every online operator is listed under the groups, wherever an offline one
// stands in the store; the page's own colleague is left out; without groups
// the operators stand under one root.
TEST_F(ChatGroupTest, PanelListsEveryOnlineOperatorButThePagesColleague) {
    AddCompanyGroups();
    // Together with the page of 1004, this leaves 1002 out as offline and 1004 out as the page's
    // colleague: 周工 is in group 1, 赵工 in group 2, and 售后 ends up empty.
    store().FindUser(1002)->state = 0;  // first in the list, and offline
    ASSERT_TRUE(Open(store().FindUser(1004)));
    OpenPanel();
    CTreeCtrl& tree = Panel()->GetTree();
    EXPECT_EQ(Walk(tree, tree.GetRootItem()), L"客服部(周工,售前(赵工),售后)");
    // A second open on a panel that is already shown must not add the items again.
    page->SendMessage(WM_COMMAND, CChatDlg::IDC_ADD_GROUP);  // again: nothing twice
    EXPECT_EQ(Walk(tree, tree.GetRootItem()), L"客服部(周工,售前(赵工),售后)");
    Panel()->SendMessage(WM_COMMAND, CGroupDlg::IDC_CANCEL);

    // On this group page 1003 and 1005 are members, 1002 is still offline, and 1004 is the only
    // one left, under 售后.
    ASSERT_TRUE(Open(AddGroup({1003, 1005})));
    OpenPanel();
    CTreeCtrl& groupTree = Panel()->GetTree();
    EXPECT_EQ(Walk(groupTree, groupTree.GetRootItem()), L"客服部(售前,售后(孙工))");
}

TEST_F(ChatGroupTest, WithoutCompanyGroupsOneRootHoldsThem) {
    ASSERT_TRUE(Open(store().FindUser(1002)));
    OpenPanel();
    CTreeCtrl& tree = Panel()->GetTree();
    // With no company groups, the three who are not the page's colleague stand under 座席列表 in store
    // order.
    EXPECT_EQ(Walk(tree, tree.GetRootItem()), L"座席列表(赵工,孙工,周工)");
}

// A group's check box checks everyone under it; each becomes a row, and the
// box names them in ascending id order.
TEST_F(ChatGroupTest, CheckingAGroupChoosesEveryoneUnderIt) {
    AddCompanyGroups();
    ASSERT_TRUE(Open(store().FindUser(1005)));
    OpenPanel();
    ClickCheckBox(L"客服部");
    // The page's colleague 周工 is the first row; the three checked operators follow, and the box
    // lists 1002, 1003 and 1004 by name.
    EXPECT_EQ(MemberRows(), (std::vector<std::wstring>{L"周工", L"李工", L"赵工", L"孙工"}));
    EXPECT_EQ(ChosenNames(), CString(L"李工;赵工;孙工;"));
    EXPECT_EQ(Panel()->m_nAdded, 1);
    ClickCheckBox(L"售前");
    // Clicking 售前 unchecks 李工 and 赵工 again, which leaves only 孙工 chosen.
    EXPECT_EQ(MemberRows(), (std::vector<std::wstring>{L"周工", L"孙工"}));
    EXPECT_EQ(ChosenNames(), CString(L"孙工;"));
    EXPECT_EQ(Panel()->m_nAdded, 0);
}

struct PanelCase {
    const char* name;
    bool groupPage;
    std::vector<const wchar_t*> clicks;
    UINT command;
    std::vector<std::int32_t> members;  // the group's members afterwards; none: still a colleague's page
    // The member rows expected afterwards on a group page.
    std::vector<std::wstring> rows;
};

// OK takes the chosen set, however the last click went; Cancel, Close and
// Escape take nothing.
TEST_F(ChatGroupTest, OkTakesTheFinalChoiceAndCancelNothing) {
    const PanelCase cases[] = {
        {"colleague, OK after an uncheck", false, {L"赵工", L"孙工", L"孙工"}, CGroupDlg::IDC_OK, {1002, 1003}, {}},
        {"colleague, Cancel", false, {L"赵工"}, CGroupDlg::IDC_CANCEL, {}, {}},
        {"colleague, Escape", false, {L"赵工"}, IDCANCEL, {}, {}},
        {"group, Close", true, {L"周工"}, CGroupDlg::IDC_CLOSE, {1002, 1003}, {L"李工", L"赵工"}},
        {"group, OK", true, {L"周工"}, CGroupDlg::IDC_OK, {1002, 1003, 1005}, {L"李工", L"赵工", L"周工"}},
    };
    int second = 0;
    for (const PanelCase& c : cases) {
        // The clock moves on by 10 seconds for each case, so every case runs at a different time.
        ChatClock::Set(Now() + (second += 10));
        strGroupInfo* group = c.groupPage ? AddGroup({1002, 1003}) : nullptr;
        strPeerInfo* peer = group ? static_cast<strPeerInfo*>(group) : store().FindUser(1002);
        ASSERT_TRUE(Open(peer));
        // Cleared for each case, so only re-keying caused by this case's command is counted.
        host.reKeyed.clear();
        OpenPanel();
        for (const wchar_t* click : c.clicks) ClickCheckBox(click);
        Panel()->SendMessage(WM_COMMAND, c.command);
        EXPECT_EQ(Panel(), nullptr) << c.name;
        // A colleague's page with no expected members must keep its peer, with nothing re-keyed
        // and no member rows.
        if (!c.groupPage && c.members.empty()) {
            EXPECT_EQ(page->GetPeer(), peer) << c.name;
            EXPECT_TRUE(host.reKeyed.empty()) << c.name;
            EXPECT_TRUE(MemberRows().empty()) << c.name;
            continue;
        }
        const auto* now = static_cast<const strGroupInfo*>(page->GetPeer());
        ASSERT_EQ(now->kind, PeerKind::Group) << c.name;
        EXPECT_EQ(now->memberIds, c.members) << c.name;
        if (!c.groupPage) {
            ASSERT_EQ(host.reKeyed.size(), 1u) << c.name;
            // The page's entry is re-keyed once, from the colleague to the new group.
            EXPECT_EQ(host.reKeyed[0], (std::pair<const strPeerInfo*, const strPeerInfo*>{now, peer})) << c.name;
            CString second;
            page->GetDlgItemText(CChatDlg::IDC_HEADER_SECOND, second);
            EXPECT_EQ(second, CString(L"多人对话"));
            EXPECT_TRUE(Visible(CChatDlg::IDC_MEMBER_LIST));
            EXPECT_FALSE(Visible(CChatDlg::IDC_PERSONAL_INFO));
        } else {
            EXPECT_EQ(MemberRows(), c.rows) << c.name;
        }
        // The page is destroyed so that the next case opens a fresh one.
        page->DestroyWindow();
    }
}

// One column of names needs no header; its text would be the English "Name".
TEST_F(ChatGroupTest, TheMemberListShowsNamesWithoutAHeader) {
    ASSERT_TRUE(Open(AddGroup({1002, 1003})));
    EXPECT_EQ(MemberRows(), (std::vector<std::wstring>{L"李工", L"赵工"}));
    // qobject_cast gives nullptr if the widget is not a QTreeWidget, and the assertion then stops
    // the test.
    auto* list = qobject_cast<QTreeWidget*>(page->GetDlgItem(CChatDlg::IDC_MEMBER_LIST)->GetWidget());
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(list->header()->isVisible());
}

struct QuitCase {
    int member;
    int groupId;
    bool taken;
    std::vector<std::int32_t> members;
};

TEST_F(ChatGroupTest, AMemberWhoLeftGoesFromRowsAndRecord) {
    // 1002 is listed twice on purpose.
    strGroupInfo* group = AddGroup({1002, 1003, 1002});
    ASSERT_TRUE(Open(group));
    // Traced: a quit for another group id is not taken; 1003's quit removes him; 1002's quit
    // removes only one of his two entries; 1005, who is not a member, is taken and changes
    // nothing.
    const QuitCase cases[] = {{1003, group->groupId + 1, false, {1002, 1003, 1002}},
                              {1003, group->groupId, true, {1002, 1002}},
                              {1002, group->groupId, true, {1002}},
                              {1005, group->groupId, true, {1002}}};
    for (const QuitCase& c : cases) {
        // The payload is the member's id and then the group id; Deliver returns whether the page
        // took the frame.
        EXPECT_EQ(Deliver(MSG_GROUP_QUIT, Int32(c.member) + Int32(c.groupId)), c.taken) << c.member;
        EXPECT_EQ(group->memberIds, c.members) << c.member;
    }
    EXPECT_TRUE(MemberRows().empty());
}

// Each member's row begins with the member picture, "Skin\Resource\9051.bmp".
TEST_F(ChatGroupTest, MemberRowsShowTheMemberPicture) {
    CopyLookToProgramFolder();
    ASSERT_TRUE(Open(AddGroup({1002, 1003, 1005})));
    const QImage picture(QString::fromStdString((TestProgramFolder::Path() / "Skin" / "Resource" / "9051.bmp").string()));
    ASSERT_EQ(picture.size(), QSize(16, 16));
    // The pixel at 8,5 gives the figure's colour, which must differ from pure magenta to count.
    const QRgb figure = picture.pixel(8, 5);
    ASSERT_NE(figure, qRgb(255, 0, 255));
    const auto pixelsOfFigure = [figure](const QImage& image) {
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) count += image.pixel(x, y) == figure;
        return count;
    };
    CWnd* list = page->GetDlgItem(CChatDlg::IDC_MEMBER_LIST);
    const QImage shown = list->GetWidget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(MemberRows().size(), 3u);
    // Three rows that each show the picture hold at least three times the figure's pixels found in
    // the picture itself.
    EXPECT_GE(pixelsOfFigure(shown), 3 * pixelsOfFigure(picture.convertToFormat(QImage::Format_RGB32)));
}

// A line from a sender the store does not know shows his user id and makes
// no member; a known one who had no row becomes a member.
TEST_F(ChatGroupTest, OnlyKnownSendersBecomeMembers) {
    strGroupInfo* group = AddGroup({1002});
    ASSERT_TRUE(Open(group));
    // The line is the GBK time and text, a 0x02 separator and then the recipients' ids, here our
    // own.
    const std::string line = Gbk(L"12:00:00\n大家好") + "\x02" + Int32(kOwnId);
    // Sender 4321 is not in the store, so the display shows his id and he is not added as a
    // member.
    EXPECT_TRUE(Deliver(MSG_CHAT_GROUP, Int32(4321) + Int32(group->groupId) + line));
    EXPECT_NE(DisplayText().Find(L"4321 12:00:00"), -1);
    EXPECT_EQ(group->memberIds, std::vector<std::int32_t>{1002});
    // 周工 is known, so he is appended to the members and gets a row.
    EXPECT_TRUE(Deliver(MSG_CHAT_GROUP, Int32(1005) + Int32(group->groupId) + line));
    EXPECT_NE(DisplayText().Find(L"周工 12:00:00"), -1);
    EXPECT_EQ(group->memberIds, (std::vector<std::int32_t>{1002, 1005}));
    EXPECT_EQ(MemberRows(), (std::vector<std::wstring>{L"李工", L"周工"}));
}

struct LimitCase {
    int members;
    bool quitFits;
    bool emptyLineFits;
};

// Member ids are never cut: a list that does not fit is refused whole.
TEST_F(ChatGroupTest, MemberListsThatDoNotFitAreRefused) {
    // The quit payload is 4 bytes plus 4 per member: 255 members make 1024 bytes and fit, while
    // 256 make 1028 and are refused. An empty line fits up to 510 members and is refused at 511.
    const LimitCase cases[] = {{254, true, true}, {255, true, true}, {256, false, true}, {510, false, true},
                               {511, false, false}};
    for (const LimitCase& c : cases) {
        strGroupInfo group;
        group.groupId = 5;
        for (int i = 0; i < c.members; ++i) group.memberIds.push_back(2000 + i);
        const std::optional<std::string> quit = ChatPayloads::GroupQuit(group);
        EXPECT_EQ(quit.has_value(), c.quitFits) << c.members;
        if (quit) {
            EXPECT_EQ(quit->size(), 4u + 4u * static_cast<unsigned>(c.members));
        }
        const std::optional<std::string> line = ChatPayloads::ToGroup(group, "");
        EXPECT_EQ(line.has_value(), c.emptyLineFits) << c.members;
        // Whenever a 3000-byte line is produced, it still ends with the last member's whole id.
        if (const std::optional<std::string> long_ = ChatPayloads::ToGroup(group, std::string(3000, 'x'))) {
            EXPECT_EQ(long_->substr(long_->size() - 4), Int32(2000 + c.members - 1)) << c.members;
        }
    }
    strGroupInfo* crowded = AddGroup({});
    // 600 members is more than the 510 an empty line allows, so even a short line is refused.
    for (int i = 0; i < 600; ++i) crowded->memberIds.push_back(2000 + i);
    ASSERT_TRUE(Open(crowded));
    ChatClock::Set(Now() + 2);
    page->GetDlgItem(CChatDlg::IDC_INPUT)->SetWindowText(L"大家好");
    page->SendMessage(WM_COMMAND, CChatDlg::IDC_SEND);
    EXPECT_NE(DisplayText().Find(L"系统消息：多人对话成员太多，此消息未能发出"), -1);
    // Closing tries to send the quit notice, which cannot fit 600 ids either.
    page->CloseChatNow();
    EXPECT_NE(DisplayText().Find(L"系统消息：多人对话成员太多，无法通知其他成员您已退出"), -1);
}

// Three operators: this client turns its conversation with 1002 into a group
// with 1003 from the panel; they talk, 1003 leaves, the others see it.
TEST_F(ChatGroupTest, AGroupOfThreeTalksAndOneLeaves) {
    TestOperator li(1002);
    TestOperator zhao(1003);
    // Both colleagues log on for real, so the server relays the group's frames to them.
    ASSERT_TRUE(li.LogOn(server.TcpPort()));
    ASSERT_TRUE(zhao.LogOn(server.TcpPort()));
    ASSERT_TRUE(Open(store().FindUser(1002)));
    OpenPanel();
    ClickCheckBox(L"赵工");
    Panel()->SendMessage(WM_COMMAND, CGroupDlg::IDC_OK);
    const auto* group = static_cast<const strGroupInfo*>(page->GetPeer());
    ASSERT_EQ(group->kind, PeerKind::Group);
    ASSERT_EQ(group->memberIds, (std::vector<std::int32_t>{1002, 1003}));

    // A fixed clock makes the time stamp in the sent line predictable.
    ChatClock::Set(Now() + 2);
    page->GetDlgItem(CChatDlg::IDC_INPUT)->SetWindowText(L"大家好");
    page->SendMessage(WM_COMMAND, CChatDlg::IDC_SEND);
    // The line is the group id, the GBK stamp and text, 0x02 and the other members' ids; the
    // server adds the sender's id in front for each member.
    const std::string sent = Int32(group->groupId) + Gbk(L"12:30:07\n大家好") + "\x02" + Int32(1002) + Int32(1003);
    for (TestOperator* member : {&li, &zhao}) {
        const auto line = member->Next(MSG_CHAT_GROUP);
        ASSERT_TRUE(line) << member->UserId();
        EXPECT_EQ(WireFrame::Payload(*line), Int32(kOwnId) + sent);
    }

    // 李工's line names the other two members, our client and 1003, as its recipients.
    ASSERT_TRUE(li.Send(MSG_CHAT_GROUP, Int32(group->groupId) + Gbk(L"12:30:09\n收到") + "\x02" + Int32(kOwnId) +
                                            Int32(1003)));
    ASSERT_TRUE(PumpUntil([&] { return DisplayText().Find(L"收到") != -1; }));
    // 1003 also receives 李工's line through the server.
    EXPECT_TRUE(zhao.Next(MSG_CHAT_GROUP));

    // The quit payload is the group id followed by the ids of the members who remain.
    ASSERT_TRUE(zhao.Send(MSG_GROUP_QUIT, Int32(group->groupId) + Int32(kOwnId) + Int32(1002)));
    ASSERT_TRUE(PumpUntil([&] { return MemberRows() == std::vector<std::wstring>{L"李工"}; }));
    const auto quit = li.Next(MSG_GROUP_QUIT);
    ASSERT_TRUE(quit);
    // The notice our client forwards to 李工 begins with the id of the one who left and the group
    // id.
    EXPECT_EQ(WireFrame::Payload(*quit).substr(0, 8), Int32(1003) + Int32(group->groupId));

    ChatClock::Set(Now() + 4);
    page->GetDlgItem(CChatDlg::IDC_INPUT)->SetWindowText(L"再见");
    page->SendMessage(WM_COMMAND, CChatDlg::IDC_SEND);
    const auto last = li.Next(MSG_CHAT_GROUP);
    ASSERT_TRUE(last);
    // With 1003 gone, the line ends with the separator and 1002 only.
    EXPECT_EQ(WireFrame::Payload(*last).substr(WireFrame::Payload(*last).size() - 5), std::string("\x02") + Int32(1002));
}

}  // namespace
