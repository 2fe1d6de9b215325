// 100,000 Chat rows written, then read back, through CUserDatabase against
// the same work done with plain sqlite3 calls: each row inserted as the chat
// window logs a line (InsertChatLine: four bound texts, the time as the line
// was stamped when it came), then every value of every row fetched. Both
// files are in the write-ahead journal, as the operator's file is after the
// logon, and writes run in one transaction. The client's texts are wide, so
// the plain side converts them to and from UTF-8 as any caller of sqlite3
// here must.
// The last line gives the two ratios (ours / plain sqlite3, CPU time).
#include "common/CUserDatabase.h"
#include "main/LocalMessageStore.h"
#include "RatioReporter.h"
#include "WideText.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

namespace {

constexpr int kRows = 100000;
constexpr int kUserId = 4321;
const wchar_t* const kContent = L"您好，请问这款产品什么时候发货？ it's urgent";
const wchar_t* const kVisitor = L"visitor-0000000001";
const wchar_t* const kVisitorName = L"访客";
const wchar_t* const kTime = L"2030-01-02 03:04:05";

std::filesystem::path FreshProgramFolder() {
    const auto folder = std::filesystem::temp_directory_path() / "vek-bench-database";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    setenv("VEK_HOME", folder.c_str(), 1);
    return folder;
}

// ------------------------------------------------------------ CUserDatabase

// The operator's database as the logon opens it.
CUserDatabase& OpenFreshUserDatabase() {
    CUserDatabase::Release();
    FreshProgramFolder();
    LocalMessageStore::OpenForOperator(kUserId);
    return *CUserDatabase::Instance();
}

[[gnu::noinline]] void WriteRows(CUserDatabase& db) {
    db.Execute(L"BEGIN");
    for (int i = 0; i < kRows; ++i) db.InsertChatLine({kVisitor, kContent, kTime, kVisitorName});
    db.Execute(L"COMMIT");
}

[[gnu::noinline]] size_t ReadRows(CUserDatabase& db) {
    _RecordsetPtr rows;
    db.Query(rows, "SELECT UName, [Time], Content FROM Chat ORDER BY [Time]");
    size_t characters = 0;
    for (; !rows->EndOfFile(); rows->MoveNext())
        for (const char* column : {"UName", "Time", "Content"})
            characters += static_cast<std::wstring>(rows->GetCollect(column)).size();
    return characters;
}

void WriteThroughUserDatabase(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        CUserDatabase& db = OpenFreshUserDatabase();
        state.ResumeTiming();
        WriteRows(db);
    }
    CUserDatabase::Release();
}

void ReadThroughUserDatabase(benchmark::State& state) {
    CUserDatabase& db = OpenFreshUserDatabase();
    WriteRows(db);
    for (auto _ : state) benchmark::DoNotOptimize(ReadRows(db));
    CUserDatabase::Release();
}

// ------------------------------------------------------------ plain sqlite3

sqlite3* OpenFreshPlainDatabase() {
    const auto file = FreshProgramFolder() / "plain.dat";
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    sqlite3_exec(db,
                 "CREATE TABLE Chat(UId TEXT COLLATE NOCASE, Content TEXT COLLATE NOCASE, Time DATETIME, "
                 "UName TEXT COLLATE NOCASE)",
                 nullptr, nullptr, nullptr);
    return db;
}

[[gnu::noinline]] void WritePlainRows(sqlite3* db) {
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO Chat(UId,Content,Time,UName) VALUES(?,?,?,?)", -1, &insert, nullptr);
    for (int i = 0; i < kRows; ++i) {
        const std::string visitor = WideText::ToUtf8(kVisitor);
        const std::string content = WideText::ToUtf8(kContent);
        const std::string time = WideText::ToUtf8(kTime);
        const std::string name = WideText::ToUtf8(kVisitorName);
        sqlite3_bind_text(insert, 1, visitor.c_str(), -1, SQLITE_STATIC);
        sqlite3_bind_text(insert, 2, content.c_str(), -1, SQLITE_STATIC);
        sqlite3_bind_text(insert, 3, time.c_str(), -1, SQLITE_STATIC);
        sqlite3_bind_text(insert, 4, name.c_str(), -1, SQLITE_STATIC);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
}

[[gnu::noinline]] size_t ReadPlainRows(sqlite3* db) {
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(db, "SELECT UName, Time, Content FROM Chat ORDER BY Time", -1, &select, nullptr);
    size_t characters = 0;
    while (sqlite3_step(select) == SQLITE_ROW)
        for (int column = 0; column < 3; ++column) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select, column));
            characters += WideText::FromUtf8(std::string_view(text, sqlite3_column_bytes(select, column))).size();
        }
    sqlite3_finalize(select);
    return characters;
}

void WriteThroughPlainSqlite(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        sqlite3* db = OpenFreshPlainDatabase();
        state.ResumeTiming();
        WritePlainRows(db);
        state.PauseTiming();
        sqlite3_close(db);
        state.ResumeTiming();
    }
}

void ReadThroughPlainSqlite(benchmark::State& state) {
    sqlite3* db = OpenFreshPlainDatabase();
    WritePlainRows(db);
    for (auto _ : state) benchmark::DoNotOptimize(ReadPlainRows(db));
    sqlite3_close(db);
}

BENCHMARK(WriteThroughUserDatabase)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(WriteThroughPlainSqlite)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(ReadThroughUserDatabase)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(ReadThroughPlainSqlite)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("database ratio (CUserDatabase / sqlite3, CPU): write %.2f read %.2f\n",
                reporter.Ratio("WriteThroughUserDatabase", "WriteThroughPlainSqlite"),
                reporter.Ratio("ReadThroughUserDatabase", "ReadThroughPlainSqlite"));
    return 0;
}
