// The robot's look-up of a visitor's line (the longest stored question whose
// pinyin key occurs in the line's key, then its answers) on knowledge bases of
// 1,000, 10,000 and 100,000 Chinese questions, through RobotKnowledge against
// the same statements run with plain sqlite3 calls as the floor: the longest
// stored key, the question among the line's pieces, its answers. Each
// question has two answers. The big-O lines give how the time grows.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "chat/RobotKnowledge.h"
#include "common/CUserDatabase.h"
#include "Utf8.h"

namespace {

// Names the folder beneath each size's folder and the operator whose database CreateDatabase
// makes.
constexpr int kUserId = 4321;
// Twenty products; with the ten phrasings below and a model number they make every question text.
const wchar_t* const kProducts[] = {L"手机", L"电脑", L"耳机", L"相机", L"手表", L"平板", L"键盘", L"鼠标",
                                    L"音箱", L"冰箱", L"空调", L"洗衣机", L"电视", L"路由器", L"充电器",
                                    L"显示器", L"打印机", L"投影仪", L"扫地机", L"净化器"};
const wchar_t* const kAsks[] = {L"请问%ls%d型什么时候发货",  L"%ls%d型的价格是多少",     L"%ls%d型有现货吗",
                                L"%ls%d型保修多长时间",      L"%ls%d型可以货到付款吗",   L"%ls%d型支持七天退货吗",
                                L"%ls%d型有哪些颜色",        L"%ls%d型包邮吗",           L"%ls%d型怎么开发票",
                                L"%ls%d型能便宜一点吗"};

// Index i splits as 200*model + 20*phrasing + product, so distinct indexes give distinct
// questions: i = 4321 takes product 1, phrasing 216 % 10 = 6, model 21.
std::wstring QuestionNumber(int i) {
    wchar_t text[64];
    std::swprintf(text, 64, kAsks[(i / 20) % 10], kProducts[i % 20], i / 200);
    return text;
}

const char* const kLongestSql = "SELECT max(length(ProblemSpell)) AS longest FROM Problem";
// The pieces arrive as one JSON array in ?1 that json_each unrolls; the longest question text
// wins, the lowest PId breaking ties.
const char* const kMatchSql =
    "SELECT PId FROM Problem WHERE ProblemSpell IN (SELECT value FROM json_each(?1)) "
    "ORDER BY length(Problem) desc, PId LIMIT 1";
// Group 1's answer comes before group 0's, the highest AId first within a group.
const char* const kAnswersSql = "SELECT Answer FROM Answer WHERE PId=?1 ORDER BY GId desc, AId desc";

// One folder per size in the temp directory, so a base filled once is reused by later runs:
// <temp>/vek-bench-robot-1000/4321/userdata.dat.
std::filesystem::path BaseFile(int questions) {
    return std::filesystem::temp_directory_path() / ("vek-bench-robot-" + std::to_string(questions)) /
           std::to_string(kUserId) / "userdata.dat";
}

void Bind(CUserDatabase& db, const char* name, const std::wstring& value) {
    db.AddParameter(name, value, static_cast<long>(value.size()), adVarChar, adParamInput);
}

// Opens the operator database of that size, filling it the first time.
void OpenBase(int questions) {
    const std::filesystem::path file = BaseFile(questions);
    // VEK_HOME becomes the size's folder, two levels above the file.
    setenv("VEK_HOME", file.parent_path().parent_path().c_str(), 1);
    // Releasing first makes Instance build a new one after VEK_HOME changed.
    CUserDatabase::Release();
    CUserDatabase& db = *CUserDatabase::Instance();
    const bool fresh = !std::filesystem::exists(file);
    if (fresh) {
        std::filesystem::create_directories(file.parent_path());
        CUserDatabase::CreateDatabase(kUserId);
    }
    db.Open((L"Provider=Microsoft.JET.OLEDB.4.0;Data source=\"" + file.wstring() + L"\"").c_str());
    if (fresh) db.CreateTables();
    RobotKnowledge::PrepareLookups();
    if (!fresh) return;
    // One transaction around all the inserts, committed at the end.
    db.Execute(L"BEGIN");
    for (int i = 0; i < questions; ++i) {
        const std::wstring question = QuestionNumber(i);
        db.PrepareCommand("INSERT INTO Problem(Problem, ProblemSpell, GId) VALUES(?,?,0)");
        Bind(db, "Problem", question);
        Bind(db, "ProblemSpell", RobotKnowledge::KeyOf(question));
        db.ExecuteCommand();
        for (int group : {0, 1}) {
            // PId i + 1 is taken as the id the i-th insert gets in the new table; each question
            // gets groups 0 and 1.
            db.PrepareCommand("INSERT INTO Answer(Answer, PId, GId) VALUES(?,%d,%d)", i + 1, group);
            Bind(db, "Answer", L"您好，" + question + L"的问题请咨询客服，编号" + std::to_wstring(group));
            db.ExecuteCommand();
        }
    }
    db.Execute(L"COMMIT");
}

// A visitor's line that holds a question from the middle of the base.
std::wstring VisitorKey(int questions) {
    // The question sits between a greeting and closing words, so the match has to find it inside a
    // longer key; for 1,000 it is question 500.
    return RobotKnowledge::KeyOf(L"你好，" + QuestionNumber(questions / 2) + L"呢？谢谢");
}

void MatchThroughRobotKnowledge(benchmark::State& state) {
    const int questions = static_cast<int>(state.range(0));
    OpenBase(questions);
    const std::wstring key = VisitorKey(questions);
    // A line that does not yield exactly two answers means the base or the key is off, and the run
    // is marked failed.
    if (RobotKnowledge::AnswersFor(key).size() != 2) state.SkipWithError("the line matches no question");
    for (auto _ : state) benchmark::DoNotOptimize(RobotKnowledge::AnswersFor(key));
    state.SetComplexityN(questions);
    CUserDatabase::Release();
}

void MatchThroughPlainSqlite(benchmark::State& state) {
    const int questions = static_cast<int>(state.range(0));
    OpenBase(questions);
    // The client's handle goes once the base is filled, leaving only the sqlite3 connection on the
    // file.
    CUserDatabase::Release();
    const std::wstring key = VisitorKey(questions);
    sqlite3* db = nullptr;
    sqlite3_open(BaseFile(questions).c_str(), &db);
    sqlite3_stmt* longest = nullptr;
    sqlite3_stmt* match = nullptr;
    sqlite3_stmt* answers = nullptr;
    sqlite3_prepare_v2(db, kLongestSql, -1, &longest, nullptr);
    sqlite3_prepare_v2(db, kMatchSql, -1, &match, nullptr);
    sqlite3_prepare_v2(db, kAnswersSql, -1, &answers, nullptr);
    for (auto _ : state) {
        sqlite3_step(longest);
        // The longest key's length comes from a fresh step each pass; the reset below readies the
        // statement for the next.
        const auto pieces = RobotKnowledge::PiecesOf(key, static_cast<std::size_t>(sqlite3_column_int64(longest, 0)));
        sqlite3_reset(longest);
        // With no pieces, an empty JSON array makes the match step find no row.
        const std::string json = sys::Utf8::FromWide(pieces.value_or(L"[]"));
        // SQLITE_STATIC holds because json lives until the reset below; the next pass binds anew.
        sqlite3_bind_text(match, 1, json.c_str(), static_cast<int>(json.size()), SQLITE_STATIC);
        if (sqlite3_step(match) == SQLITE_ROW) {
            sqlite3_bind_int64(answers, 1, sqlite3_column_int64(match, 0));
            while (sqlite3_step(answers) == SQLITE_ROW) benchmark::DoNotOptimize(sqlite3_column_text(answers, 0));
            sqlite3_reset(answers);
        }
        sqlite3_reset(match);
    }
    sqlite3_finalize(answers);
    sqlite3_finalize(match);
    sqlite3_finalize(longest);
    sqlite3_close(db);
    state.SetComplexityN(questions);
}

BENCHMARK(MatchThroughRobotKnowledge)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(MatchThroughPlainSqlite)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace

BENCHMARK_MAIN();
