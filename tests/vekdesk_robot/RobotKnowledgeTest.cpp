// The robot's knowledge base: which stored question a visitor's line
// matches and in which order its answers come, and what learning keeps.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "chat/RobotKnowledge.h"
#include "CInfoMgr.h"
#include "common/CMsgDlg.h"
#include "common/CUserDatabase.h"
#include "EventWait.h"
#include "FileRefusal.h"
#include "main/LocalMessageStore.h"

namespace {

// The operator whose local store each test opens.
constexpr int kOwnId = 1001;

// A stored question: its problem text and the key put in ProblemSpell.
struct Question {
    std::wstring problem;
    std::wstring spell;  // stored as it stands
};

class RobotKnowledgeTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(LocalMessageStore::OpenForOperator(kOwnId)); }
    // Releases both singletons after each test, so the next SetUp opens the store anew.
    void TearDown() override {
        CUserDatabase::Release();
        CInfoMgr::Release();
    }

    static CUserDatabase& Database() { return *CUserDatabase::Instance(); }

    // Stores a hand-made question (group 0) with one answer per group given.
    static long AddQuestion(const Question& question, const std::vector<std::pair<std::wstring, int>>& answers = {}) {
        // Hand-made questions get GId 0, unlike the -1 that learning gives.
        Database().PrepareCommand("INSERT INTO Problem(Problem, ProblemSpell, GId) VALUES(?,?,0)");
        Database().AddParameter("Problem", question.problem, static_cast<long>(question.problem.size()), adVarChar,
                                adParamInput);
        Database().AddParameter("ProblemSpell", question.spell, static_cast<long>(question.spell.size()), adVarChar,
                                adParamInput);
        EXPECT_EQ(Database().ExecuteCommand(), 1);
        _RecordsetPtr id;
        // The new row's PId is read as max(PId), so each answer below points at the question just
        // inserted.
        EXPECT_TRUE(Database().Query(id, "SELECT max(PId) AS id FROM Problem"));
        const long questionId = static_cast<long>(id->GetCollect(L"id"));
        for (const auto& [answer, group] : answers) {
            // PId and group go into the statement text; only the answer is bound as a parameter.
            Database().PrepareCommand("INSERT INTO Answer(Answer, PId, GId) VALUES(?,%ld,%d)", questionId, group);
            Database().AddParameter("Answer", answer, static_cast<long>(answer.size()), adVarChar, adParamInput);
            EXPECT_EQ(Database().ExecuteCommand(), 1);
        }
        return questionId;
    }

    // Rows of a table as texts, in key order.
    static std::vector<std::vector<std::wstring>> Rows(const char* statement) {
        std::vector<std::vector<std::wstring>> rows;
        _RecordsetPtr records;
        // A failed query returns no rows, the same as an empty table.
        if (!Database().Query(records, "%s", statement)) return rows;
        for (; !records->EndOfFile(); records->MoveNext()) {
            std::vector<std::wstring> row;
            for (long column = 0; column < records->GetFields()->GetCount(); ++column) {
                const _variant_t value = records->GetCollect(column);
                // NULL becomes "<null>" so it never compares equal to an empty text.
                row.push_back(value.IsNull() ? L"<null>" : static_cast<std::wstring>(value));
            }
            rows.push_back(row);
        }
        return rows;
    }
};

// ---------------------------------------------------------------- the matcher

struct MatchCase {
    const char* name;
    std::vector<Question> stored;   // each answered by its own problem text
    std::wstring line;              // the visitor's line
    std::wstring expected;          // the matched problem, empty for none
};

class QuestionMatchTest : public RobotKnowledgeTest, public testing::WithParamInterface<MatchCase> {};

TEST_P(QuestionMatchTest, LongestContainedQuestionAnswers) {
    for (const Question& question : GetParam().stored) AddQuestion(question, {{question.problem, 0}});
    // The line goes through KeyOf, as kDelivery and kWhenDelivery did, so both sides are compared
    // as keys.
    const std::vector<std::wstring> answers = RobotKnowledge::AnswersFor(RobotKnowledge::KeyOf(GetParam().line));
    const std::vector<std::wstring> expected =
        GetParam().expected.empty() ? std::vector<std::wstring>{} : std::vector<std::wstring>{GetParam().expected};
    EXPECT_EQ(answers, expected);
}

// Computed by the code under test at static initialisation, so these keys are whatever KeyOf
// gives, not typed by hand.
const std::wstring kDelivery = RobotKnowledge::KeyOf(L"发货");
const std::wstring kWhenDelivery = RobotKnowledge::KeyOf(L"什么时候发货");

// In LongestProblemWinsOverLongestKey the line holds both keys, jiagejiage (10) and jiage (5), yet
// 价格是多少 wins with 5 characters against 2, so the problem's length decides, not the key's. In
// TieGoesToTheLowestPId both problems have 4 characters and bbbb, inserted first, has the lower
// PId. The wildcard cases show that % and _ in a key match only themselves.
INSTANTIATE_TEST_SUITE_P(
    Cases, QuestionMatchTest,
    testing::Values(
        MatchCase{"ChineseLineByItsPinyin", {{L"发货", kDelivery}}, L"请问什么时候发货呀？", L"发货"},
        MatchCase{"LatinContainment", {{L"price list", L"price list"}}, L"Where is your price list please", L"price list"},
        MatchCase{"LatinIgnoresAsciiCase", {{L"price list", L"price list"}}, L"Where is your PRICE LIST", L"price list"},
        MatchCase{"NothingContained", {{L"refund", L"refund"}}, L"Where is your price list", L""},
        MatchCase{"LongestProblemWinsOverLongestKey",
                  {{L"价格", L"jiagejiage"}, {L"价格是多少", L"jiage"}}, L"jiagejiage?", L"价格是多少"},
        MatchCase{"LongerQuestionWins", {{L"发货", kDelivery}, {L"什么时候发货", kWhenDelivery}},
                  L"请问什么时候发货呀？", L"什么时候发货"},
        MatchCase{"TieGoesToTheLowestPId", {{L"bbbb", L"bbbb"}, {L"aaaa", L"aaaa"}}, L"aaaa bbbb", L"bbbb"},
        MatchCase{"StoredKeyLongerThanTheLineNeverMatches", {{L"price list", L"price list"}}, L"price", L""},
        MatchCase{"PercentIsNoWildcard", {{L"a%b", L"a%b"}}, L"xaxyzbx", L""},
        MatchCase{"UnderscoreIsNoWildcard", {{L"a_cd", L"a_cd"}}, L"xabcdx", L""},
        MatchCase{"PercentMatchesItself", {{L"50%off", L"50%off"}}, L"is it 50%off today", L"50%off"},
        MatchCase{"EmptyStoredKeyMatchesNothing", {{L"空", L""}}, L"anything at all", L""},
        MatchCase{"QuotesAndBackslashesAreLiteral", {{L"q", L"say \"hi\"\\now"}}, L"I say \"hi\"\\now!", L"q"},
        MatchCase{"QuotesAreNoEscapes", {{L"q", L"say \"hi\"\\now"}}, L"I say \"hi\"now!", L""}),
    [](const testing::TestParamInfo<MatchCase>& info) { return info.param.name; });

TEST_F(RobotKnowledgeTest, AnswersComeLargestGroupFirst) {
    // Groups -1, 0 and 5 on one question come back as 5, 0, -1.
    AddQuestion({L"发货", kDelivery}, {{L"学来的", -1}, {L"通用的", 0}, {L"分组五", 5}});
    EXPECT_EQ(RobotKnowledge::AnswersFor(RobotKnowledge::KeyOf(L"什么时候发货")),
              (std::vector<std::wstring>{L"分组五", L"通用的", L"学来的"}));
}

// A line with more pieces than the indexed look-up takes is matched against
// every stored key, with the same result.
TEST_F(RobotKnowledgeTest, LongLineWithALongStoredKeyStillMatches) {
    std::wstring line;
    for (int i = 0; i < 600; ++i) line += static_cast<wchar_t>(L'a' + (i * 7 + i / 26) % 26);
    // 600 lowercase letters varying with the index; the stored key is the 300 of them from 150 to
    // 449.
    const std::wstring stored = line.substr(150, 300);
    // PiecesOf gives nothing for this line and key length, so the test starts from the case the
    // indexed look-up does not take.
    ASSERT_FALSE(RobotKnowledge::PiecesOf(line, stored.size()).has_value());
    AddQuestion({L"很长的问题", stored}, {{L"长答案", 0}});
    AddQuestion({L"短", line.substr(10, 5)}, {{L"短答案", 0}});
    // Both keys lie in the full line, and the longer problem, 很长的问题, wins over 短.
    EXPECT_EQ(RobotKnowledge::AnswersFor(line), std::vector<std::wstring>{L"长答案"});
    // The first 400 letters end before the long key's last 50 (400 to 449), leaving only the
    // 5-letter key at 10 to 14.
    EXPECT_EQ(RobotKnowledge::AnswersFor(line.substr(0, 400)), std::vector<std::wstring>{L"短答案"});
}

TEST_F(RobotKnowledgeTest, NoDatabaseNoAnswers) {
    AddQuestion({L"发货", kDelivery}, {{L"明天", 0}});
    // With the database released, AnswersFor returns an empty list.
    CUserDatabase::Release();
    EXPECT_TRUE(RobotKnowledge::AnswersFor(kDelivery).empty());
}

// ---------------------------------------------------------------- learning

TEST_F(RobotKnowledgeTest, LearnsANewQuestionUnderItsKey) {
    RobotKnowledge::Learn(L"什么时候发货", L"明天发货");
    // The learned question gets PId 1 in the empty table, its own key in ProblemSpell and GId -1;
    // its answer gets the same PId and GId.
    EXPECT_EQ(Rows("SELECT PId, Problem, ProblemSpell, GId FROM Problem"),
              (std::vector<std::vector<std::wstring>>{{L"1", L"什么时候发货", kWhenDelivery, L"-1"}}));
    EXPECT_EQ(Rows("SELECT Answer, PId, GId FROM Answer"),
              (std::vector<std::vector<std::wstring>>{{L"明天发货", L"1", L"-1"}}));
    EXPECT_EQ(RobotKnowledge::AnswersFor(kWhenDelivery), std::vector<std::wstring>{L"明天发货"});
}

TEST_F(RobotKnowledgeTest, SameAnswerIsKeptOnceAndANewOneAdded) {
    RobotKnowledge::Learn(L"what is the price", L"ten yuan");
    // The repeat adds no row; the third call adds a second answer to the same question.
    RobotKnowledge::Learn(L"what is the price", L"ten yuan");
    RobotKnowledge::Learn(L"what is the price", L"twelve yuan");
    EXPECT_EQ(Rows("SELECT Problem FROM Problem"), (std::vector<std::vector<std::wstring>>{{L"what is the price"}}));
    EXPECT_EQ(Rows("SELECT Answer, PId FROM Answer ORDER BY AId"),
              (std::vector<std::vector<std::wstring>>{{L"ten yuan", L"1"}, {L"twelve yuan", L"1"}}));
}

// A learned row that names no question of its own (PId -1) holds no
// answers: the question is learned as a new one.
TEST_F(RobotKnowledgeTest, ALearnedRowWithoutAQuestionIdIsLearnedAsNew) {
    // Inserted directly, so it has PId -1 and GId -1 and no answer rows.
    ASSERT_EQ(Database().Execute(L"INSERT INTO Problem(PId, Problem, ProblemSpell, GId) "
                                 L"VALUES(-1, 'what is the price', 'what is the price', -1)"),
              1);
    RobotKnowledge::Learn(L"what is the price", L"ten yuan");
    const std::vector<std::vector<std::wstring>> questions = Rows("SELECT PId, GId FROM Problem ORDER BY PId");
    ASSERT_EQ(questions.size(), 2u);
    EXPECT_EQ(questions[0], (std::vector<std::wstring>{L"-1", L"-1"}));
    // The new question sorts after -1 and is learned too (GId -1); the answer points at its PId.
    EXPECT_EQ(questions[1][1], L"-1");
    EXPECT_EQ(Rows("SELECT Answer, PId, GId FROM Answer"),
              (std::vector<std::vector<std::wstring>>{{L"ten yuan", questions[1][0], L"-1"}}));
}

TEST_F(RobotKnowledgeTest, ShortKeysAndHandMadeEntriesAreNotLearned) {
    // Learning "abc" stores nothing, not even the question.
    RobotKnowledge::Learn(L"abc", L"never kept");
    EXPECT_TRUE(Rows("SELECT PId FROM Problem").empty());
    AddQuestion({L"what is the price", L"what is the price"}, {{L"ten yuan", 0}});
    // The hand-made question (GId 0) with this key keeps its one answer; twelve yuan is not added.
    RobotKnowledge::Learn(L"what is the price", L"twelve yuan");
    EXPECT_EQ(Rows("SELECT Answer FROM Answer"), (std::vector<std::vector<std::wstring>>{{L"ten yuan"}}));
}

// What the robot learns while the disk is full is kept as the chat lines
// are, with no box of its own beside theirs, and stored once the disk takes
// it: the new question with its answer, and a further answer to it.
TEST_F(RobotKnowledgeTest, WhatIsLearnedWhileTheDiskIsFullIsKeptAndStoredAfter) {
    // Every message box is answered OK so the disk-full box does not block; undone at the end.
    CMsgDlg::AnswerEvery(IDOK);
    // Each row needs a page of its own, which the full disk refuses.
    const std::wstring pageLong(3000, L'长');
    const std::wstring question = L"what is the price " + std::wstring(3000, L'x');
    // Refuses writes to this operator's database file as a full disk; the callback passes
    // FileRefusal's statements on to the database.
    std::optional<FileRefusal> full(std::in_place, FileRefusal::Kind::DiskFull,
                                    LocalMessageStore::DatabasePath(kOwnId), [](const std::wstring& statement) {
                                        Database().Execute(L"%ls", statement.c_str());
                                    });
    // The chat line is reported as kept, and the full disk raises a box, which is awaited here.
    EXPECT_TRUE(Database().InsertChatLine({L"V1001", pageLong, L"", L""}));
    EXPECT_TRUE(EventWait::Until([] { return !CMsgDlg::TakeAnsweredBoxes().empty(); }));
    RobotKnowledge::Learn(question, L"ten yuan " + pageLong);
    // Nothing reaches the Problem table while the disk refuses.
    EXPECT_TRUE(Rows("SELECT PId FROM Problem").empty());
    full.reset();
    // Once the refusal ends, the learned question is written without another Learn call.
    EXPECT_TRUE(EventWait::Until([&] { return !Rows("SELECT PId FROM Problem").empty(); }));
    // Learned again once stored, the same question takes a second answer instead of a new row.
    RobotKnowledge::Learn(question, L"twelve yuan");
    const std::vector<std::vector<std::wstring>> questions = Rows("SELECT PId, GId FROM Problem");
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0][1], L"-1");
    // The kept answer comes first by AId, ahead of the one learned after.
    EXPECT_EQ(Rows("SELECT Answer, PId, GId FROM Answer ORDER BY AId"),
              (std::vector<std::vector<std::wstring>>{{L"ten yuan " + pageLong, questions[0][0], L"-1"},
                                                      {L"twelve yuan", questions[0][0], L"-1"}}));
    EXPECT_TRUE(CMsgDlg::TakeAnsweredBoxes().empty());
    CMsgDlg::AnswerEvery(std::nullopt);
}

}  // namespace
