#include <QFontMetricsF>
#include <QImage>
#include <QWidget>
#include <filesystem>

#include "CInfoMgr.h"
#include "CMsgProc.h"
#include "EventWait.h"
#include "ListsMouse.h"
#include "requests/CDivertDlg.h"
#include "SkinTestSupport.h"
#include "SystemMessageBox.h"
#include "TestProgramFolder.h"
#include "WindowProbe.h"

namespace {

// The owner of the dialog: it counts the choices posted to it.
class DivertOwner : public CWnd {
public:
    std::vector<std::pair<WPARAM, LPARAM>> targets;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_DIVERT_TARGET) targets.emplace_back(wParam, lParam);
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

struct Operator {
    int id;
    const wchar_t* name;
    int state;
    int groupId;
};

class DivertDlgTest : public testing::Test {
protected:
    void SetUp() override {
        CopySkinToProgramFolder();
        ASSERT_TRUE(owner.CreateEx(0, nullptr, L"owner", WS_POPUP, RECT{0, 0, 10, 10}, nullptr, 0));
    }
    void TearDown() override {
        if (IsWindow(dialogHandle)) dialog->DestroyWindow();
        owner.DestroyWindow();
        CMsgProc::Release();
        CInfoMgr::Release();
    }
    static void AddOperators(const std::vector<Operator>& operators) {
        for (const Operator& o : operators) {
            auto* record = new strUserInfo;
            record->userId = o.id;
            record->name = o.name;
            record->state = static_cast<std::int16_t>(o.state);
            record->groupId = o.groupId;
            CInfoMgr::Instance()->InsertUser(record);
        }
    }
    static void AddGroup(int id, int parent, const wchar_t* name) {
        auto* group = new strCompanyGroupInfo;
        group->groupId = id;
        group->parentId = parent;
        group->name = name;
        CInfoMgr::Instance()->InsertCompanyGroup(group);
    }
    void OpenDialog(LPARAM tag = 0) {
        dialog = new CDivertDlg(&owner, tag);
        ASSERT_TRUE(dialog->Create(CDivertDlg::IDD, &owner));
        dialog->ShowWindow(SW_SHOW);
        dialogHandle = dialog->GetSafeHwnd();
    }
    CTreeCtrlBT& Tree() { return dialog->GetTree(); }
    // Item texts depth first, children indented by two blanks.
    std::vector<std::wstring> Outline() {
        std::vector<std::wstring> lines;
        Walk(Tree().GetRootItem(), L"", lines);
        return lines;
    }
    void Walk(HTREEITEM item, const std::wstring& indent, std::vector<std::wstring>& lines) {
        for (; item; item = Tree().GetNextSiblingItem(item)) {
            lines.push_back(indent + Tree().GetItemText(item).str());
            Walk(Tree().GetChildItem(item), indent + L"  ", lines);
        }
    }
    HTREEITEM Find(const wchar_t* text) {
        std::vector<HTREEITEM> stack{Tree().GetRootItem()};
        while (!stack.empty()) {
            HTREEITEM item = stack.back();
            stack.pop_back();
            for (; item; item = Tree().GetNextSiblingItem(item)) {
                if (Tree().GetItemText(item) == CString(text)) return item;
                stack.push_back(Tree().GetChildItem(item));
            }
        }
        return nullptr;
    }
    void DoubleClick(HTREEITEM item) {
        Tree().SelectItem(item);
        CRect text;
        Tree().GetItemRect(item, &text, TRUE);
        const CPoint point = text.CenterPoint();
        dialog->SendMessage(WM_TREE_DBLCLK, static_cast<WPARAM>(point.x), point.y);
    }
    CString Target() {
        CString text;
        dialog->GetDlgItemText(CDivertDlg::IDC_TARGET, text);
        return text;
    }
    void PressOk() { dialog->SendMessage(WM_COMMAND, MAKEWPARAM(CDivertDlg::IDC_OK, BN_CLICKED)); }

    DivertOwner owner;
    CDivertDlg* dialog = nullptr;
    HWND dialogHandle = nullptr;
};

}  // namespace

TEST_F(DivertDlgTest, WithoutGroupsListsTheOperatorsUpToTheFirstOffline) {
    AddOperators({{1002, L"李四", 1, 0}, {1003, L"赵六", 2, 0}, {1004, L"离线", 0, 0}, {1005, L"之后", 1, 0}});
    OpenDialog();
    EXPECT_EQ(Outline(), (std::vector<std::wstring>{L"座席列表", L"  李四", L"  赵六", L"  之后"}))
        << "the store keeps online operators first";
    EXPECT_TRUE(Tree().GetItemState(Tree().GetRootItem(), TVIS_EXPANDED));
    CRect window;
    dialog->GetWindowRect(&window);
    EXPECT_EQ(window.Size(), CSize(444, 389));
}

TEST_F(DivertDlgTest, WithGroupsListsOnlineOperatorsUnderTheirGroupsAndSubgroups) {
    AddGroup(1, 0, L"销售部");
    AddGroup(2, 1, L"华北组");
    AddGroup(3, 0, L"技术部");
    AddGroup(4, 4, L"自己套自己");
    AddOperators({{1002, L"李四", 1, 1}, {1003, L"离线", 0, 1}, {1004, L"王华", 3, 2}, {1005, L"周工", 2, 3}});
    OpenDialog();
    EXPECT_EQ(Outline(), (std::vector<std::wstring>{L"销售部", L"  李四", L"  华北组", L"    王华", L"技术部", L"  周工"}));
    EXPECT_EQ(Tree().GetItemBitmap(Find(L"销售部")), CDivertDlg::BITMAP_OPEN_GROUP);
    EXPECT_EQ(Tree().GetItemBitmap(Find(L"李四")), CDivertDlg::BITMAP_OPERATOR);
}

TEST_F(DivertDlgTest, ADoubleClickTogglesAGroupAndChoosesAnOperator) {
    AddGroup(1, 0, L"销售部");
    AddOperators({{1002, L"李四", 1, 1}});
    OpenDialog();
    const HTREEITEM group = Find(L"销售部");
    struct Step {
        const wchar_t* item;
        bool groupExpanded;
        UINT groupBitmap;
        const wchar_t* target;
        int chosenId;  // 0: none
    };
    const std::vector<Step> steps{
        {L"李四", true, CDivertDlg::BITMAP_OPEN_GROUP, L"李四", 1002},
        {L"销售部", false, CDivertDlg::BITMAP_CLOSED_GROUP, L"", 0},
        {L"销售部", true, CDivertDlg::BITMAP_OPEN_GROUP, L"", 0},
        {L"李四", true, CDivertDlg::BITMAP_OPEN_GROUP, L"李四", 1002},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(QString::fromWCharArray(step.item).toStdString());
        DoubleClick(Find(step.item));
        EXPECT_EQ(Tree().GetItemState(group, TVIS_EXPANDED) != 0, step.groupExpanded);
        EXPECT_EQ(Tree().GetItemBitmap(group), step.groupBitmap);
        EXPECT_EQ(Target(), CString(step.target));
        EXPECT_EQ(dialog->GetChosen() ? dialog->GetChosen()->userId : 0, step.chosenId);
    }
}

// A company group whose colleagues all sit in sub-groups opens at once too, and a
// single click picks a colleague.
TEST_F(DivertDlgTest, ColleaguesShowAtOnceAndOneClickChooses) {
    AddGroup(1, 0, L"公司");
    AddGroup(2, 1, L"华北组");
    AddOperators({{1004, L"王华", 3, 2}});
    OpenDialog();
    for (const wchar_t* group : {L"公司", L"华北组"}) {
        EXPECT_TRUE(Tree().GetItemState(Find(group), TVIS_EXPANDED)) << QString::fromWCharArray(group).toStdString();
    }
    CRect row;
    ASSERT_TRUE(Tree().GetItemRect(Find(L"王华"), &row, TRUE));
    ListsMouse::Click(Tree(), QPoint(row.CenterPoint().x, row.CenterPoint().y));
    EXPECT_EQ(Target(), CString(L"王华"));
    ASSERT_NE(dialog->GetChosen(), nullptr);
    EXPECT_EQ(dialog->GetChosen()->userId, 1004);
}

TEST_F(DivertDlgTest, TheTargetLabelShowsItsWholeText) {
    OpenDialog();
    CWnd* label = dialog->GetDlgItem(CDivertDlg::IDC_TARGET_LABEL);
    CRect place;
    label->GetWindowRect(&place);
    const QFontMetricsF metrics(label->GetWidget()->font());
    EXPECT_GE(place.Width(), metrics.horizontalAdvance(QStringLiteral("转接到：")));
}

TEST_F(DivertDlgTest, AClickBesideEveryItemChangesNothing) {
    AddOperators({{1002, L"李四", 1, 0}});
    OpenDialog();
    Tree().SelectItem(Find(L"李四"));
    dialog->SendMessage(WM_TREE_DBLCLK, 5, 150);
    EXPECT_EQ(dialog->GetChosen(), nullptr);
    EXPECT_EQ(Target(), CString(L""));
}

TEST_F(DivertDlgTest, OkWithoutAChoiceAsksForOneAndStays) {
    AddGroup(1, 0, L"销售部");
    AddOperators({{1002, L"李四", 1, 1}});
    OpenDialog();
    for (bool clickGroupFirst : {false, true}) {
        if (clickGroupFirst) DoubleClick(Find(L"销售部"));
        const int shownBefore = SystemMessageBox::ShownCount();
        SystemMessageBox::AnswerNext(IDOK);
        PressOk();
        EXPECT_EQ(SystemMessageBox::ShownCount(), shownBefore + 1);
        EXPECT_EQ(SystemMessageBox::LastText(), CString(L"请选择用户"));
        EXPECT_EQ(SystemMessageBox::LastCaption(), CString(L"系统提示信息"));
        WindowProbe::ProcessEvents(200);  // long enough for a close, which must not come
        EXPECT_TRUE(IsWindow(dialogHandle));
    }
    EXPECT_TRUE(owner.targets.empty());
}

TEST_F(DivertDlgTest, OkPostsTheChoiceOnceWithItsTagAndGoes) {
    AddOperators({{1002, L"李四", 1, 0}, {1003, L"赵六", 1, 0}});
    OpenDialog(7);
    DoubleClick(Find(L"赵六"));
    PressOk();
    PressOk();
    ASSERT_TRUE(EventWait::Until([&] { return !owner.targets.empty() && !IsWindow(dialogHandle); }));
    WindowProbe::ProcessEvents(200);  // long enough for a second choice, which must not come
    EXPECT_EQ(owner.targets, (std::vector<std::pair<WPARAM, LPARAM>>{{1003, 7}}));
}

TEST_F(DivertDlgTest, CancelAndCloseEndItWithoutAChoice) {
    AddOperators({{1002, L"李四", 1, 0}});
    for (int button : {CDivertDlg::IDC_CANCEL, CDivertDlg::IDC_CLOSE}) {
        OpenDialog();
        DoubleClick(Find(L"李四"));
        dialog->SendMessage(WM_COMMAND, MAKEWPARAM(button, BN_CLICKED));
        EXPECT_EQ(dialog->GetActiveTimers().at(CDivertDlg::TIMER_CLOSE), 20u);
        for (int swallowed : {IDOK, IDCANCEL}) dialog->SendMessage(WM_COMMAND, MAKEWPARAM(swallowed, BN_CLICKED));
        dialog->SendMessage(WM_TIMER, CDivertDlg::TIMER_CLOSE);
        EXPECT_FALSE(IsWindow(dialogHandle));
    }
    WindowProbe::ProcessEvents(200);  // long enough for a choice, which must not come
    EXPECT_TRUE(owner.targets.empty());
}

TEST_F(DivertDlgTest, PaintsALineUnderTheCaptionAndABorderRoundTheTree) {
    OpenDialog();
    const QImage shown = dialog->GetWidget()->grab().toImage();
    const int width = shown.width();
    EXPECT_EQ(shown.pixelColor(1, 25), QColor(0xE6, 0xE5, 0xEA));
    EXPECT_EQ(shown.pixelColor(width - 2, 25), QColor(0xE6, 0xE5, 0xEA));
    for (const QPoint corner : {QPoint(8, 100), QPoint(width - 7, 100), QPoint(100, 25 + 156)}) {
        EXPECT_EQ(shown.pixelColor(corner), QColor(0xA7, 0xAE, 0xB8)) << corner.x() << "," << corner.y();
    }
}
