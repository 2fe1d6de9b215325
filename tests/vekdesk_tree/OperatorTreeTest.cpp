#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "CDialog.h"
#include "CInfoMgr.h"
#include "CTreeCtrlBT.h"
#include "main/OperatorTree.h"
#include "main/UserGroupLoader.h"
#include "TreeOutline.h"

namespace {

// A window holding only the operators' tree.
class TreeHostDialog : public CDialog {
public:
    static constexpr UINT IDD = 9931;
    static constexpr int IDC_TREE = 9044;
    TreeHostDialog() : CDialog(IDD) {}
    CTreeCtrlBT tree;

protected:
    void DoDataExchange(CDataExchange* dx) override { DDX_Control(dx, IDC_TREE, tree); }
};

const bool registered = DialogTemplates::Register(DialogTemplate{
    TreeHostDialog::IDD, 220, 400, WS_POPUP, 0, L"tree",
    {{TreeHostDialog::IDC_TREE, L"SysTreeView32", {0, 0, 213, 400}, 0, L""}}});

constexpr int kOwnId = 1001;

struct Operator {
    int userId;
    const wchar_t* name;
    int state;
};

struct StateChange {
    int userId;
    int state;
};

struct TreeCase {
    const char* name;
    std::string groupPayload;
    std::vector<Operator> operators;  // the first is the own record
    std::optional<StateChange> change;
    std::wstring outline;
};

class OperatorTreeTest : public testing::TestWithParam<TreeCase> {
protected:
    void SetUp() override {
        store().SetLogonInfo(kOwnId, "", false);
        store().SetTitle(L"Title");
        ASSERT_TRUE(host.Create(TreeHostDialog::IDD));
    }
    void TearDown() override {
        host.DestroyWindow();
        CInfoMgr::Release();
    }
    static CInfoMgr& store() { return *CInfoMgr::Instance(); }
    static void AddOperators(const std::vector<Operator>& operators) {
        for (const Operator& op : operators) {
            auto* record = new strUserInfo();
            record->userId = op.userId;
            record->name = op.name;
            record->state = static_cast<std::int16_t>(op.state);
            if (op.userId == kOwnId) {
                store().SetMyInfo(record);
            } else {
                store().InsertUser(record);
            }
        }
    }

    TreeHostDialog host;
    OperatorTree tree{host.tree};
};

TEST_P(OperatorTreeTest, BuildsAndReorders) {
    const TreeCase& c = GetParam();
    AddOperators(c.operators);
    UserGroupLoader::Apply(c.groupPayload, store());
    tree.Load(store());
    if (c.change) {
        ASSERT_TRUE(store().UpdateUser(c.change->userId, c.change->state, L""));
        tree.ShowUserState(tree.FindUser(c.change->userId));
    }
    EXPECT_EQ(TreeOutline::Of(host.tree), c.outline);
}

// Group G (1) holds the colleagues, the own record sits in group Mine (2).
const std::string kTwoGroups = "1\x04G\x04" "0\x03" "2\x04Mine\x04" "0\x02" "1001\x04" "2\x03" "1002\x04" "1\x03"
                               "1003\x04" "1\x03" "1004\x04" "1\x03" "1005\x04" "1";
const std::vector<Operator> PQRS(int p, int q, int r, int s) {
    return {{1001, L"Me", 1}, {1002, L"P", p}, {1003, L"Q", q}, {1004, L"R", r}, {1005, L"S", s}};
}
const std::wstring kMine = L"Mine#9041\n  Me#9043\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, OperatorTreeTest,
    testing::Values(
        TreeCase{"Nesting",
                 "1\x04Sales\x04" "0\x03" "2\x04Pre\x04" "1\x03" "3\x04Post\x04" "1\x03" "4\x04Night\x04" "2\x03"
                 "9\x04Other\x04" "0\x02" "1001\x04" "1\x03" "1002\x04" "2\x03" "1003\x04" "4\x03" "1004\x04" "9\x03"
                 "1005\x04" "3\x03" "1005\x04" "1\x03" "1006\x04" "9",
                 {{1001, L"Me", 1}, {1002, L"Q", 1}, {1003, L"R", 0}, {1004, L"S", 2}, {1005, L"T", 3},
                  {1006, L"U", 7}},
                 std::nullopt,
                 L"Sales#9041\n  Me#9043\n  T#9049\n  Pre#9038\n    Q#9043\n    Night#9038\n      R#9042\n"
                 L"  Post#9038\nOther#9041\n  S#9039\n  U#9042\n"},
        TreeCase{"DefaultGroupWithoutAssignments", "5\x04Lost\x04" "0",
                 {{1001, L"Me", 1}, {1002, L"P", 1}, {1003, L"Q", 0}}, std::nullopt,
                 L"Lost#9041\nTitle#9041\n  Me#9043\n  P#9043\n  Q#9042\n"},
        TreeCase{"OfflineMovesToTheLastOnlinePlace", kTwoGroups, PQRS(1, 1, 1, 0), StateChange{1002, 0},
                 L"G#9041\n  R#9043\n  Q#9043\n  P#9042\n  S#9042\n" + kMine},
        TreeCase{"OfflineBeforeAnOfflineStays", kTwoGroups, PQRS(1, 1, 0, 0), StateChange{1003, 0},
                 L"G#9041\n  P#9043\n  Q#9042\n  R#9042\n  S#9042\n" + kMine},
        TreeCase{"OnlineMovesToTheFirstOfflinePlace", kTwoGroups, PQRS(1, 0, 0, 0), StateChange{1005, 1},
                 L"G#9041\n  P#9043\n  S#9043\n  R#9042\n  Q#9042\n" + kMine},
        TreeCase{"OwnItemFirstNeverMoves",
                 "1\x04G\x04" "0\x02" "1001\x04" "1\x03" "1002\x04" "1\x03" "1003\x04" "1",
                 {{1001, L"Me", 0}, {1002, L"P", 0}, {1003, L"Q", 0}}, StateChange{1003, 1},
                 L"G#9041\n  Me#9042\n  Q#9043\n  P#9042\n"},
        TreeCase{"BusyOnlyRepaints", kTwoGroups, PQRS(1, 0, 0, 0), StateChange{1004, 2},
                 L"G#9041\n  P#9043\n  Q#9042\n  R#9039\n  S#9042\n" + kMine},
        TreeCase{"CyclesSelfParentsAndUnknownParentsAreLeftOut",
                 "1\x04Top\x04" "0\x03" "2\x04" "A\x04" "3\x03" "3\x04" "B\x04" "2\x03" "5\x04Self\x04" "5\x03"
                 "6\x04Orphan\x04" "99\x03" "7\x04" "Four\x04" "1\x04x\x03" "8\x04Kid\x04" "1\x03" "1\x04" "Again\x04" "8\x02"
                 "1001\x04" "1\x03" "1002\x04" "2\x03" "1003\x04" "5\x03" "1004\x04" "6\x03" "1005\x04" "8\x03" "1005",
                 PQRS(1, 1, 1, 1), std::nullopt, L"Top#9041\n  Me#9043\n  Kid#9038\n    S#9043\n"}),
    [](const testing::TestParamInfo<TreeCase>& info) { return std::string(info.param.name); });

// Changes in turn within one group: each reorders from where the earlier
// ones left the operators, and each operator's item follows its record.
TEST_F(OperatorTreeTest, ChangesInTurnReorderFromWhereTheLastOneLeft) {
    struct Step {
        StateChange change;
        std::wstring group;
    };
    const Step steps[] = {
        {{1002, 0}, L"  Q#9043\n  P#9042\n  R#9042\n  S#9042\n"},
        {{1005, 1}, L"  Q#9043\n  S#9043\n  R#9042\n  P#9042\n"},
        {{1002, 1}, L"  Q#9043\n  S#9043\n  P#9043\n  R#9042\n"},
        {{1003, 2}, L"  Q#9039\n  S#9043\n  P#9043\n  R#9042\n"},
        {{1003, 0}, L"  P#9043\n  S#9043\n  Q#9042\n  R#9042\n"},
        {{1004, 3}, L"  P#9043\n  S#9043\n  Q#9042\n  R#9049\n"},
        // Away below an offline one: the next item is offline, so nothing moves.
        {{1005, 0}, L"  P#9043\n  S#9042\n  Q#9042\n  R#9049\n"},
        {{1003, 1}, L"  P#9043\n  Q#9043\n  S#9042\n  R#9049\n"},
    };
    AddOperators(PQRS(1, 1, 0, 0));
    UserGroupLoader::Apply(kTwoGroups, store());
    tree.Load(store());
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << step.change.userId << " to " << step.change.state);
        ASSERT_TRUE(store().UpdateUser(step.change.userId, step.change.state, L""));
        tree.ShowUserState(tree.FindUser(step.change.userId));
        EXPECT_EQ(TreeOutline::Of(host.tree), L"G#9041\n" + step.group + kMine);
        for (const int userId : {1002, 1003, 1004, 1005}) EXPECT_EQ(tree.RecordOf(tree.FindUser(userId))->userId, userId);
    }
}

// However deep the server nests its groups, building the tree keeps going.
TEST_F(OperatorTreeTest, DeepChainOfGroups) {
    constexpr int kDepth = 20000;
    std::string payload = "1\x04G1\x04" "0";
    for (int id = 2; id <= kDepth; ++id) {
        payload += '\x03';
        payload += std::to_string(id) + "\x04G" + std::to_string(id) + "\x04" + std::to_string(id - 1);
    }
    payload += "\x02" "1001\x04" + std::to_string(kDepth);
    AddOperators({{1001, L"Me", 1}});
    UserGroupLoader::Apply(payload, store());
    tree.Load(store());
    EXPECT_EQ(host.tree.GetCount(), static_cast<UINT>(kDepth + 1));
    EXPECT_NE(tree.FindRecord(store().GetMyInfo()), nullptr);
}

}  // namespace
