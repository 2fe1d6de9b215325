/*
 * Tests the robot page and the knowledge editor it opens. The robot switch and reply delay are
 * written to the operator's ini file and the shared store at the click, and the switch follows
 * WM_ROBOT_STATE_CHANGED from the bus. Taught questions and answers go to the user database.
 * RobotKnowledge reads that same data, so pairs taught here answer the robot, and pairs the chat
 * window learned show in the editor. The editor lists groups, then a group's questions, then a
 * question's answers. A chosen row feeds the edit field, and update and delete act on that row.
 */
#include <string>
#include <vector>

#include "chat/RobotKnowledge.h"
#include "common/CUserDatabase.h"
#include "CMyHeaderCtrl.h"
#include "CUtility.h"
#include "EventWait.h"
#include "main/LocalMessageStore.h"
#include "main/OperatorInfoFile.h"
#include "main/VekDeskMessages.h"
#include "options/CRobotSetDlg.h"
#include "OptionsFixture.h"
#include "robot/CRobotEditDlg.h"
#include "WindowProbe.h"

namespace {

class RobotPageTest : public OptionsTest {
protected:
    void SetUp() override {
        OptionsTest::SetUp();
        ASSERT_TRUE(LocalMessageStore::OpenForOperator(kOwnId));
        // RobotState 0 and RobotTime 30 give the known starting values that the first tests check.
        store().RobotState = 0;
        store().RobotTime = 30;
        ASSERT_NE(Open(4), nullptr);
    }
    void TearDown() override {
        OptionsTest::TearDown();
        CUserDatabase::Release();
    }

    CRobotSetDlg* Page() { return window->m_pRobotSetDlg; }
    int Ini(const char* key) {
        // Reads from the operator's ini file, giving -1 when the key is missing, so an unsaved
        // value shows as -1.
        return CUtility::Instance()->ReadIniInt("Robot", key, OperatorInfoFile(kOwnId).File().c_str(), -1);
    }
    // Clicks with the next skinned box answered; the texts shown.
    std::vector<CString> ClickAnswering(int id) {
        CMsgDlg::AnswerNext(IDOK);
        Command(Page(), id);
        std::vector<CString> texts;
        for (const CMsgDlg::ShownBox& box : CMsgDlg::TakeAnsweredBoxes()) texts.push_back(box.text);
        return texts;
    }
    // Types the pair and clicks learn, returning the texts of the boxes shown.
    std::vector<CString> Teach(const std::wstring& question, const std::wstring& answer) {
        Type(Page(), CRobotSetDlg::IDC_QUESTION, question);
        Type(Page(), CRobotSetDlg::IDC_ANSWER, answer);
        return ClickAnswering(CRobotSetDlg::IDC_LEARN);
    }
};

TEST_F(RobotPageTest, SwitchIsSavedAtTheClickAndFollowsTheBus) {
    EXPECT_FALSE(Checked(Page(), CRobotSetDlg::IDC_ROBOT_ON));
    EXPECT_EQ(Text(Page(), CRobotSetDlg::IDC_DELAY), CString(L"30"));
    Command(Page(), CRobotSetDlg::IDC_ROBOT_ON);
    // Each click toggles the switch, writes State at once and posts one state-changed message; no
    // save is needed.
    EXPECT_EQ(Ini("State"), 1);
    EXPECT_EQ(store().RobotState, 1);
    EXPECT_EQ(bus.Count(WM_ROBOT_STATE_CHANGED), 1);
    Command(Page(), CRobotSetDlg::IDC_ROBOT_ON);
    EXPECT_EQ(Ini("State"), 0);
    EXPECT_EQ(store().RobotState, 0);
    EXPECT_EQ(bus.Count(WM_ROBOT_STATE_CHANGED), 2);
    // A chat window switched it on.
    store().RobotState = 1;
    bus.SendWindowMsg(WM_ROBOT_STATE_CHANGED, 0, 0);
    EXPECT_TRUE(Checked(Page(), CRobotSetDlg::IDC_ROBOT_ON));
}

struct DelayCase {
    const wchar_t* typed;
    const wchar_t* shown;
    int saved;
};

TEST_F(RobotPageTest, DelayIsKeptBetweenOneAndOneHundredTwentySeconds) {
    // Non-numeric, empty or non-positive input becomes 1, and anything above 120 becomes 120. The
    // field is rewritten with the clamped value, which is also the one saved: abc shows 1, and 121
    // shows 120.
    const DelayCase cases[] = {{L"0", L"1", 1},       {L"", L"1", 1},         {L"abc", L"1", 1},
                               {L"-5", L"1", 1},      {L"121", L"120", 120}, {L"120", L"120", 120},
                               {L"45", L"45", 45}};
    for (const DelayCase& c : cases) {
        Type(Page(), CRobotSetDlg::IDC_DELAY, c.typed);
        EXPECT_EQ(ClickAnswering(CRobotSetDlg::IDC_SAVE_DELAY), std::vector<CString>{L"自动应答时间设置成功"})
            << c.typed;
        EXPECT_EQ(Text(Page(), CRobotSetDlg::IDC_DELAY), CString(c.shown)) << c.typed;
        EXPECT_EQ(Ini("Time"), c.saved) << c.typed;
        EXPECT_EQ(store().RobotTime, c.saved) << c.typed;
    }
}

TEST_F(RobotPageTest, RefusedPairsStoreNothing) {
    const struct {
        std::wstring question;
        std::wstring answer;
        const wchar_t* box;
    } cases[] = {{L"  ", L"answer", L"问题答案不能为空！"},
                 {L"price", L" ", L"问题答案不能为空！"},
                 {L"a", L"answer", L"问题输入字符非法！"},
                 {std::wstring(501, L'q'), L"answer", L"问题答案都不能超过500字！"},
                 {L"price", std::wstring(251, L'价'), L"问题答案都不能超过500字！"}};
    for (const auto& c : cases) EXPECT_EQ(Teach(c.question, c.answer), std::vector<CString>{c.box}) << c.box;
    // No refused case left anything in the database.
    EXPECT_TRUE(KnowledgePairs().empty());
}

TEST_F(RobotPageTest, TaughtPairsAreStoredOnceAndAnswerTheRobot) {
    // The question is trimmed when stored, so teaching the bare question again hits the duplicate
    // check.
    EXPECT_EQ(Teach(L" 价格 ", L"100元"), std::vector<CString>{L"添加保存成功！"});
    EXPECT_EQ(Text(Page(), CRobotSetDlg::IDC_QUESTION), CString(L""));
    EXPECT_EQ(Text(Page(), CRobotSetDlg::IDC_ANSWER), CString(L""));
    EXPECT_EQ(Teach(L"价格", L"100元"), std::vector<CString>{L"相同问题答案已经存在，不能重复添加！"});
    // A question the chat window learned takes the taught answer under group 0.
    RobotKnowledge::Learn(L"how much", L"cheap");
    EXPECT_EQ(Teach(L"how much", L"ask sales"), std::vector<CString>{L"添加保存成功！"});
    // "%" and "_" are ordinary characters.
    EXPECT_EQ(Teach(L"50%_off", L"yes"), std::vector<CString>{L"添加保存成功！"});
    EXPECT_EQ(KnowledgePairs(), (std::vector<std::wstring>{L"价格|0|100元|0", L"how much|-1|cheap|-1",
                                                  L"how much|-1|ask sales|0", L"50%_off|0|yes|0"}));
    // A longer sentence containing the question gets that question's answer.
    EXPECT_EQ(RobotKnowledge::AnswersFor(RobotKnowledge::KeyOf(L"请问价格多少")), std::vector<std::wstring>{L"100元"});
    // Under SQL LIKE wildcards, 50xxoff would match 50%_off; the empty result shows that they are
    // matched literally.
    EXPECT_TRUE(RobotKnowledge::AnswersFor(L"50xxoff").empty());
}

TEST_F(RobotPageTest, AFailedLookUpIsReportedAsAFailure) {
    // With the Answer table gone, the look-up fails, and the page reports a failure rather than a
    // success or a duplicate.
    ASSERT_NE(CUserDatabase::Instance()->Execute(L"DROP TABLE Answer"), -1);
    EXPECT_EQ(Teach(L"price", L"100"), std::vector<CString>{L"添加保存失败！"});
}

TEST_F(RobotPageTest, ExitClosesTheOptionsWindow) {
    Command(Page(), CRobotSetDlg::IDC_EXIT);
    // Exit starts the close timer at 20 rather than destroying the window at once.
    EXPECT_EQ(window->GetActiveTimers().at(ToolWindow::TIMER_CLOSE), 20u);
}


// ---------------------------------------------------------------- the editor

class RobotEditorTest : public RobotPageTest {
protected:
    // The custom group gets two questions, price with two answers, and the learned group gets
    // delivery time. The editor opens last, so it lists them all.
    void SetUp() override {
        RobotPageTest::SetUp();
        ASSERT_EQ(Teach(L"价格", L"100元"), std::vector<CString>{L"添加保存成功！"});
        ASSERT_EQ(Teach(L"price", L"cheap"), std::vector<CString>{L"添加保存成功！"});
        ASSERT_EQ(Teach(L"price", L"ask sales"), std::vector<CString>{L"添加保存成功！"});
        RobotKnowledge::Learn(L"delivery time", L"two days");
        Command(Page(), CRobotSetDlg::IDC_EDIT);
        editor = Page()->Editor();
        ASSERT_NE(editor, nullptr);
        // The handle, not the pointer, tells whether the editor window still exists once it may
        // have closed itself.
        editorHandle = editor->GetSafeHwnd();
    }
    void TearDown() override {
        if (IsWindow(editorHandle)) editor->DestroyWindow();
        RobotPageTest::TearDown();
    }

    void ClickRow(CListCtrl& list, int row) {
        CRect place;
        // Clicks the row's centre so that the list's own selection handling runs, as for a user.
        ASSERT_TRUE(list.GetItemRect(row, &place, LVIR_BOUNDS));
        WindowProbe::LeftClick(&list, place.CenterPoint().x, place.CenterPoint().y);
    }
    static std::vector<CString> Column(const CListCtrl& list, int column) {
        std::vector<CString> texts;
        for (int row = 0; row < list.GetItemCount(); ++row) texts.push_back(list.GetItemText(row, column));
        return texts;
    }
    std::vector<CString> EditorClick(int id) {
        CMsgDlg::AnswerNext(IDOK);
        Command(editor, id);
        std::vector<CString> texts;
        for (const CMsgDlg::ShownBox& box : CMsgDlg::TakeAnsweredBoxes()) texts.push_back(box.text);
        return texts;
    }
    void Find(const wchar_t* text) {
        editor->SetDlgItemText(CRobotEditDlg::IDC_SEARCH, text);
        Command(editor, CRobotEditDlg::IDC_FIND);
    }
    void Edit(const wchar_t* text) { editor->SetDlgItemText(CRobotEditDlg::IDC_TEXT, text); }

    CRobotEditDlg* editor = nullptr;
    HWND editorHandle = nullptr;
};

TEST_F(RobotEditorTest, DisablesTheOptionsWindowUntilItCloses) {
    EXPECT_FALSE(window->IsWindowEnabled());
    CString title;
    editor->GetWindowText(title);
    EXPECT_EQ(title, CString(L"机器人学习修改"));
    // The typed 77 is never saved; closing the editor reloads the page, which shows the stored 30
    // again.
    Type(Page(), CRobotSetDlg::IDC_DELAY, L"77");
    Command(editor, CRobotEditDlg::IDC_TITLE_CLOSE);
    EXPECT_TRUE(window->IsWindowEnabled());
    EXPECT_EQ(Page()->Editor(), nullptr);
    EXPECT_EQ(Text(Page(), CRobotSetDlg::IDC_DELAY), CString(L"30")) << "the page is loaded again";
    EXPECT_TRUE(EventWait::Until([&] { return !IsWindow(editorHandle); }));
}

TEST_F(RobotEditorTest, ShowsGroupsQuestionsAndAnswers) {
    // Row 0 is the learned group and row 1 the custom one; the editor starts on row 0's questions.
    EXPECT_EQ(Column(editor->m_listGroups, 0), (std::vector<CString>{L"机器人自动学习", L"自定义"}));
    EXPECT_EQ(Column(editor->m_listProblems, 0), std::vector<CString>{L"delivery time"});
    ClickRow(editor->m_listGroups, 1);
    EXPECT_EQ(Column(editor->m_listProblems, 0), (std::vector<CString>{L"价格", L"price"}));
    ClickRow(editor->m_listProblems, 1);
    // Column 0 of the answers list holds the group name, and column 1 the text.
    EXPECT_EQ(Column(editor->m_listAnswers, 1), (std::vector<CString>{L"cheap", L"ask sales"}));
    EXPECT_EQ(Column(editor->m_listAnswers, 0), (std::vector<CString>{L"自定义", L"自定义"}));
    EXPECT_EQ(Text(editor, CRobotEditDlg::IDC_TEXT), CString(L"price"));
    EXPECT_EQ(Text(editor, CRobotEditDlg::IDC_TEXT_LABEL), CString(L"编辑问题："));
    EXPECT_TRUE(WindowProbe::HoldsItsText(editor->GetDlgItem(CRobotEditDlg::IDC_TEXT_LABEL)));
    ClickRow(editor->m_listAnswers, 0);
    EXPECT_EQ(Text(editor, CRobotEditDlg::IDC_TEXT), CString(L"cheap"));
    EXPECT_EQ(Text(editor, CRobotEditDlg::IDC_TEXT_LABEL), CString(L"编辑答案："));
    EXPECT_TRUE(WindowProbe::HoldsItsText(editor->GetDlgItem(CRobotEditDlg::IDC_TEXT_LABEL)));
    EXPECT_TRUE(WindowProbe::HoldsItsText(editor->GetDlgItem(CRobotEditDlg::IDC_SEARCH_LABEL)));
}

TEST_F(RobotEditorTest, FindsQuestionsWhoseKeyIsWithinTheSearch) {
    // A question is found when its key occurs within the search text, so price is found in the
    // sentence but not in pric.
    Find(L"what is the price?");
    EXPECT_EQ(Column(editor->m_listProblems, 0), std::vector<CString>{L"price"});
    Find(L"价格多少");
    EXPECT_EQ(Column(editor->m_listProblems, 0), std::vector<CString>{L"价格"});
    Find(L"pric");
    EXPECT_TRUE(Column(editor->m_listProblems, 0).empty()) << "a longer key is not within the search";
    Find(L"p%");
    EXPECT_TRUE(Column(editor->m_listProblems, 0).empty()) << "% is an ordinary character";
    editor->SetDlgItemText(CRobotEditDlg::IDC_SEARCH, L"x");
    // A one-character search is refused with the same box as a one-character question.
    EXPECT_EQ(EditorClick(CRobotEditDlg::IDC_FIND), std::vector<CString>{L"问题输入字符非法！"});
}

TEST_F(RobotEditorTest, ChangesQuestionsAndAnswers) {
    EXPECT_EQ(EditorClick(CRobotEditDlg::IDC_UPDATE), std::vector<CString>{L"请选择要修改的项！"});
    ClickRow(editor->m_listGroups, 1);
    ClickRow(editor->m_listProblems, 1);
    Edit(L"cost");
    // Renaming the question keeps both of its answers, and the robot now answers sentences
    // containing cost.
    EXPECT_TRUE(EditorClick(CRobotEditDlg::IDC_UPDATE).empty());
    EXPECT_EQ(Column(editor->m_listProblems, 0), (std::vector<CString>{L"价格", L"cost"}));
    EXPECT_EQ(RobotKnowledge::AnswersFor(L"the cost?"), (std::vector<std::wstring>{L"ask sales", L"cheap"}));
    Edit(L"价格");
    // Renaming to a question that already exists fails.
    EXPECT_EQ(EditorClick(CRobotEditDlg::IDC_UPDATE), std::vector<CString>{L"修改失败"});
    ClickRow(editor->m_listAnswers, 0);
    Edit(L"100元");
    // An answer cannot become one already stored, even under another question.
    EXPECT_EQ(EditorClick(CRobotEditDlg::IDC_UPDATE), std::vector<CString>{L"不能修改成已经存在答案！"});
    Edit(L" very cheap ");
    // The new answer's outer blanks are trimmed.
    EXPECT_TRUE(EditorClick(CRobotEditDlg::IDC_UPDATE).empty());
    EXPECT_EQ(Column(editor->m_listAnswers, 1), (std::vector<CString>{L"very cheap", L"ask sales"}));
    Edit(std::wstring(501, L'a').c_str());
    EXPECT_EQ(EditorClick(CRobotEditDlg::IDC_UPDATE), std::vector<CString>{L"答案不能超过500个字符！"});
    // No [Group] row names the custom group: there is nothing to rename.
    ClickRow(editor->m_listGroups, 1);
    Edit(L"售前");
    EXPECT_EQ(EditorClick(CRobotEditDlg::IDC_UPDATE), std::vector<CString>{L"修改失败"});
}

TEST_F(RobotEditorTest, DeletesQuestionsAndAnswers) {
    EXPECT_EQ(EditorClick(CRobotEditDlg::IDC_DELETE), std::vector<CString>{L"请选择要删除的项"});
    ClickRow(editor->m_listGroups, 1);
    ClickRow(editor->m_listProblems, 1);
    ClickRow(editor->m_listAnswers, 0);
    // Deleting the first answer removes only that answer.
    EXPECT_TRUE(EditorClick(CRobotEditDlg::IDC_DELETE).empty());
    EXPECT_EQ(Column(editor->m_listAnswers, 1), std::vector<CString>{L"ask sales"});
    ClickRow(editor->m_listAnswers, 0);
    Command(editor, CRobotEditDlg::IDC_DELETE);
    EXPECT_EQ(Column(editor->m_listProblems, 0), std::vector<CString>{L"价格"}) << "the last answer takes its question";
    ClickRow(editor->m_listProblems, 0);
    // Deleting the last question in the group leaves just the learned pair, and the Problem table
    // then holds one row.
    Command(editor, CRobotEditDlg::IDC_DELETE);
    EXPECT_TRUE(Column(editor->m_listProblems, 0).empty());
    EXPECT_EQ(KnowledgePairs(), std::vector<std::wstring>{L"delivery time|-1|two days|-1"});
    _RecordsetPtr questions;
    ASSERT_TRUE(CUserDatabase::Instance()->Query(questions, "SELECT count(*) AS n FROM Problem"));
    EXPECT_EQ(static_cast<long>(questions->GetCollect(L"n")), 1);
    EXPECT_TRUE(RobotKnowledge::AnswersFor(L"price").empty());
}

// What stood at the chosen row before a search, a refill or a delete is no
// longer what the row shows: 删除 and 更新 act on nothing until a row is
// chosen again, and the edit field no longer shows the old text.
enum class Before { Search, GroupRefill, DeletedQuestion, DeletedAnswer };

struct StaleRowCase {
    const char* name;
    Before before;
    // What 更新 says then: the group row a refill selects is the learned
    // group's, whose name stays and which shows nothing.
    std::vector<CString> updateBoxes;
};

class RobotEditorStaleRowTest : public RobotEditorTest, public testing::WithParamInterface<StaleRowCase> {
protected:
    // 自定义 lists 价格 then price; 价格 (row 0) is chosen first.
    void ChooseThenChange(Before before) {
        ClickRow(editor->m_listGroups, 1);
        ClickRow(editor->m_listProblems, 0);
        switch (before) {
            case Before::Search: Find(L"what is the price?"); break;  // row 0 is now price
            case Before::GroupRefill: ClickRow(editor->m_listGroups, 0); break;  // row 0 is now delivery time
            // Deletes 价格, the chosen question, together with its only answer.
            case Before::DeletedQuestion: Command(editor, CRobotEditDlg::IDC_DELETE); break;
            case Before::DeletedAnswer:
                // Chooses price and its first answer, then deletes that answer, cheap.
                ClickRow(editor->m_listProblems, 1);
                ClickRow(editor->m_listAnswers, 0);
                Command(editor, CRobotEditDlg::IDC_DELETE);
                break;
        }
    }
    // GetNextItem from -1 gives the first selected row, or -1 when none is selected.
    static bool AnyRowSelected(const CListCtrl& list) { return list.GetNextItem(-1, LVNI_SELECTED) != -1; }
};

TEST_P(RobotEditorStaleRowTest, DeleteAndUpdateActOnNothingUntilARowIsChosen) {
    ChooseThenChange(GetParam().before);
    EXPECT_EQ(Text(editor, CRobotEditDlg::IDC_TEXT), CString(L""));
    EXPECT_FALSE(AnyRowSelected(editor->m_listProblems));
    EXPECT_FALSE(AnyRowSelected(editor->m_listAnswers));
    // A snapshot of the stored pairs, which neither click may change.
    const std::vector<std::wstring> stored = KnowledgePairs();
    EXPECT_EQ(EditorClick(CRobotEditDlg::IDC_DELETE), std::vector<CString>{L"请选择要删除的项"});
    Edit(L"rewritten");
    EXPECT_EQ(EditorClick(CRobotEditDlg::IDC_UPDATE), GetParam().updateBoxes);
    EXPECT_EQ(KnowledgePairs(), stored);
    ASSERT_GT(editor->m_listProblems.GetItemCount(), 0);
    ClickRow(editor->m_listProblems, 0);
    EXPECT_NE(Text(editor, CRobotEditDlg::IDC_TEXT), CString(L"")) << "a row chosen again is edited";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RobotEditorStaleRowTest,
    testing::Values(StaleRowCase{"Search", Before::Search, {L"请选择要修改的项！"}},
                    StaleRowCase{"GroupRefill", Before::GroupRefill, {}},
                    StaleRowCase{"DeletedQuestion", Before::DeletedQuestion, {L"请选择要修改的项！"}},
                    StaleRowCase{"DeletedAnswer", Before::DeletedAnswer, {L"请选择要修改的项！"}}),
    [](const testing::TestParamInfo<StaleRowCase>& info) { return std::string(info.param.name); });

TEST_F(RobotEditorTest, SkinnedHeadersAndColumnsThatNarrowWhileAListNeedsAScrollBar) {
    const auto widths = [&] {
        return std::vector<int>{editor->m_listGroups.GetColumnWidth(0), editor->m_listProblems.GetColumnWidth(0),
                                editor->m_listAnswers.GetColumnWidth(1)};
    };
    // With no list needing a scroll bar, the widths are 213, 563 and 363.
    EXPECT_EQ(widths(), (std::vector<int>{213, 563, 363}));
    for (CListCtrl* list : {&editor->m_listGroups, &editor->m_listProblems, &editor->m_listAnswers})
        EXPECT_NE(dynamic_cast<CMyHeaderCtrl*>(list->GetHeaderCtrl()), nullptr) << "a skinned header";
    // Sixteen more learned questions give 17 with delivery time, and sixteen more answers give
    // delivery time 17 answers.
    for (int n = 1; n < 17; ++n) {
        RobotKnowledge::Learn(L"question " + std::to_wstring(n), L"answer");
        RobotKnowledge::Learn(L"delivery time", L"answer " + std::to_wstring(n));
    }
    ClickRow(editor->m_listGroups, 0);
    ASSERT_EQ(editor->m_listProblems.GetItemCount(), 17);
    // Only the questions column narrows, by 17, from 563 to 546.
    EXPECT_EQ(widths(), (std::vector<int>{213, 546, 363}));
    ClickRow(editor->m_listProblems, 0);
    ASSERT_EQ(editor->m_listAnswers.GetItemCount(), 17);
    // Listing 17 answers narrows that column too, from 363 to 346.
    EXPECT_EQ(widths(), (std::vector<int>{213, 546, 346}));
    ClickRow(editor->m_listAnswers, 0);
    Command(editor, CRobotEditDlg::IDC_DELETE);
    // Deleting one answer leaves 16, and the answers column is back at 363.
    EXPECT_EQ(widths(), (std::vector<int>{213, 546, 363}));
    Find(L"delivery time?");
    // A search that lists only delivery time brings the questions column back to 563.
    EXPECT_EQ(widths(), (std::vector<int>{213, 563, 363}));
}

}  // namespace
