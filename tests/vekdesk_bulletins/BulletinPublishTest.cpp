/*
 * Tests the bulletin publishing dialog opened from the bulletin list. It covers the recipient tree
 * built from groups and colleagues, how checking items fills the recipients field, preselecting a
 * group by name, the checks made before publishing, and the byte layout BulletinPayload::Build
 * produces. Each fixture test opens the list and then the dialog, through OpenPublishing or
 * OpenNewBulletinFor, before using Tree, Find, ClickCheckBox, RecipientsText or Publish. All of
 * those helpers dereference Dialog().
 */
#include <QCursor>
#include <functional>

#include "BulletinFixture.h"
#include "bulletins/BulletinPayload.h"
#include "bulletins/CNewBulletinDlg.h"
#include "common/CMsgDlg.h"
#include "CTreeCtrl.h"
#include "WindowProbe.h"

namespace {

class BulletinPublishTest : public BulletinTest {
protected:
    void OpenPublishing() {
        OpenList();
        Command(list, CBulletinDlg::IDC_PUBLISH);
        ASSERT_NE(Dialog(), nullptr);
    }
    CNewBulletinDlg* Dialog() const { return list->GetPublishingDlg(); }
    CTreeCtrl& Tree() const { return *static_cast<CTreeCtrl*>(Dialog()->GetDlgItem(CNewBulletinDlg::IDC_TREE)); }
    // Searches depth-first, each parent before its children, and returns the first item whose text
    // matches, so a name shown twice yields the earlier one. The lambda is held in a std::function
    // so that it can call itself.
    HTREEITEM Find(const wchar_t* text) const {
        std::function<HTREEITEM(HTREEITEM)> walk = [&](HTREEITEM item) -> HTREEITEM {
            for (; item; item = Tree().GetNextSiblingItem(item)) {
                if (Tree().GetItemText(item) == CString(text)) return item;
                if (const HTREEITEM found = walk(Tree().GetChildItem(item))) return found;
            }
            return nullptr;
        };
        return walk(Tree().GetRootItem());
    }
    std::vector<std::wstring> Items() const {
        std::vector<std::wstring> items;
        std::function<void(HTREEITEM, int)> walk = [&](HTREEITEM item, int depth) {
            for (; item; item = Tree().GetNextSiblingItem(item)) {
                // Each level indents by two spaces, so a child of the root reads "  李四" and a
                // grandchild "    王经理", the form the expected lists use.
                items.push_back(std::wstring(2 * static_cast<std::size_t>(depth), L' ') + Tree().GetItemText(item).str());
                walk(Tree().GetChildItem(item), depth + 1);
            }
        };
        walk(Tree().GetRootItem(), 0);
        return items;
    }
    // Clicks the item's check box with the mouse, as the operator would.
    void ClickCheckBox(const wchar_t* text) {
        const HTREEITEM item = Find(text);
        ASSERT_NE(item, nullptr);
        CRect row;
        Tree().GetItemRect(item, &row, FALSE);
        for (int x = row.left; x < row.right; ++x) {
            UINT flags = 0;
            // Walks the row pixel by pixel until HitTest puts the point on this item's state icon,
            // the check box. It then clicks two pixels further in and moves the real cursor to the
            // same spot, so both agree on the position.
            if (Tree().HitTest(CPoint(x, row.CenterPoint().y), &flags) != item || flags != TVHT_ONITEMSTATEICON) continue;
            CPoint screen(x + 2, row.CenterPoint().y);
            Tree().ClientToScreen(&screen);
            QCursor::setPos(screen.x, screen.y);
            WindowProbe::LeftClick(&Tree(), x + 2, row.CenterPoint().y);
            return;
        }
        FAIL() << "no check box";
    }
    CString RecipientsText() const {
        CString text;
        Dialog()->GetDlgItem(CNewBulletinDlg::IDC_RECIPIENTS)->GetWindowText(text);
        return text;
    }
    void Publish(const std::wstring& text) {
        Dialog()->GetDlgItem(CNewBulletinDlg::IDC_CONTENT)->SetWindowText(text.c_str());
        // Answers the box the dialog raises so the command does not wait; the box texts are read
        // back later through Boxes().
        CMsgDlg::AnswerNext(IDOK);
        Command(Dialog(), CNewBulletinDlg::IDC_PUBLISH);
    }
};

// Own record first in its group, then the colleagues, then the sub-groups; a
// colleague of an unknown group is left out.
TEST_F(BulletinPublishTest, RecipientTreeOfTheGroups) {
    AddColleagues();
    OpenPublishing();
    // The list stays disabled while the dialog is open and is enabled again once Cancel has
    // destroyed it.
    EXPECT_FALSE(list->IsWindowEnabled());
    EXPECT_EQ(Items(), (std::vector<std::wstring>{L"客服部", L"  李四", L"  售前", L"    王经理", L"    张三", L"  售后",
                                                  L"    赵六"}));
    Command(Dialog(), CNewBulletinDlg::IDC_CANCEL);
    EXPECT_EQ(Dialog(), nullptr);
    EXPECT_TRUE(list->IsWindowEnabled());
}

TEST_F(BulletinPublishTest, WithoutGroupsOneRootHoldsEveryone) {
    CInfoMgr& store = *CInfoMgr::Instance();
    auto* me = new strUserInfo();
    me->userId = kOwnId;
    me->name = L"王经理";
    store.SetMyInfo(me);
    auto* colleague = new strUserInfo();
    colleague->userId = 1002;
    colleague->name = L"李四";
    store.InsertUser(colleague);
    OpenPublishing();
    EXPECT_EQ(Items(), (std::vector<std::wstring>{L"座席列表", L"  王经理", L"  李四"}));
}

// A group checks everything below it; the names follow the ids.
TEST_F(BulletinPublishTest, CheckingAGroupChoosesEveryoneBelowIt) {
    AddColleagues();
    OpenPublishing();
    ClickCheckBox(L"售后");
    EXPECT_EQ(RecipientsText(), CString(L"赵六;"));
    ClickCheckBox(L"客服部");
    EXPECT_TRUE(Tree().GetCheck(Find(L"张三")));
    EXPECT_EQ(RecipientsText(), CString(L"王经理;李四;张三;赵六;"));
    // Unchecking 售前 under a checked 客服部 removes only 王经理 and 张三, leaving 李四 and 赵六; the final
    // click on 客服部 clears everything.
    ClickCheckBox(L"售前");
    EXPECT_FALSE(Tree().GetCheck(Find(L"王经理")));
    EXPECT_EQ(RecipientsText(), CString(L"李四;赵六;"));
    ClickCheckBox(L"客服部");
    EXPECT_EQ(RecipientsText(), CString(L""));
}

TEST_F(BulletinPublishTest, PreselectingAGroupByName) {
    AddColleagues();
    OpenList();
    list->OpenNewBulletinFor(L"售前");
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_EQ(RecipientsText(), CString(L"王经理;张三;"));
    EXPECT_TRUE(Tree().GetCheck(Find(L"售前")));
    Command(Dialog(), CNewBulletinDlg::IDC_CLOSE);
    list->OpenNewBulletinFor(L"张三");  // a colleague's name checks nothing
    EXPECT_EQ(RecipientsText(), CString(L""));
}

TEST_F(BulletinPublishTest, PublishingChecksTextAndRecipients) {
    AddColleagues();
    OpenPublishing();
    // Whitespace alone counts as empty. 301 copies of 字 fail the length check that 300 copies
    // pass, and the box names 600 characters. The 300-character text then fails only because no
    // recipient is chosen.
    Publish(L"   ");
    Publish(std::wstring(300, L'字') + L"x");
    Publish(std::wstring(300, L'字'));
    EXPECT_EQ(Boxes(), (std::vector<std::wstring>{L"公告内容不能为空！", L"公告信息最多600个字符！", L"请选择发送对象！"}));
}

TEST(BulletinPayloadTest, TextThenTheIdsAscendingAndNothingThatDoesNotFit) {
    const std::optional<std::string> payload = BulletinPayload::Build("hi", {10023, 10005});
    ASSERT_TRUE(payload);
    // The text, one 0x02 byte, then each id as four little-endian bytes, 10005 (0x2715) before
    // 10023 (0x2727): 2 + 1 + 8 = 11 bytes.
    EXPECT_EQ(*payload, std::string("hi\x02\x15\x27\0\0\x27\x27\0\0", 11));
    std::set<std::int32_t> many;
    for (int id = 1; id <= 361; ++id) many.insert(id);
    // 600 text bytes + 1 + 361 × 4 = 2045; a 362nd id adds four more bytes, and Build then returns
    // nullopt.
    EXPECT_EQ(BulletinPayload::Build(std::string(600, 'a'), many)->size(), 2045u);
    many.insert(362);
    EXPECT_EQ(BulletinPayload::Build(std::string(600, 'a'), many), std::nullopt);
}

}  // namespace
