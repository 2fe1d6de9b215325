// 100,000 Chat rows written and read back through CUserDatabase, against the
// same work done with plain sqlite3 calls. Both sides run in one transaction.
#include "common/CUserDatabase.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

constexpr int kRows = 100000;
constexpr int kUserId = 4321;
const wchar_t* const kContent = L"您好，请问这款产品什么时候发货？ it's urgent";

std::filesystem::path FreshProgramFolder() {
    const auto folder = std::filesystem::temp_directory_path() / "vek-bench-database";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    setenv("VEK_HOME", folder.c_str(), 1);
    return folder;
}

void ThroughUserDatabase(benchmark::State& state) {
    for (auto _ : state) {
        const auto folder = FreshProgramFolder();
        CUserDatabase db;
        CUserDatabase::CreateDatabase(kUserId);
        const std::wstring file = (folder / std::to_string(kUserId) / "userdata.dat").wstring();
        db.Open((L"Provider=Microsoft.JET.OLEDB.4.0;Data source=\"" + file + L"\"").c_str());
        db.CreateTables();
        db.Execute(L"BEGIN");
        const std::wstring content = kContent;
        for (int i = 0; i < kRows; ++i) {
            db.PrepareCommand("INSERT INTO Chat(UId,[Content],[Time],[UName]) VALUES(?,?,Now,?)");
            db.AddParameter("UId", L"visitor-0000000001", 18, adVarChar, adParamInput);
            db.AddParameter("Content", content, static_cast<long>(content.size()), adVarChar, adParamInput);
            db.AddParameter("UName", L"访客", 2, adVarChar, adParamInput);
            db.ExecuteCommand();
        }
        db.Execute(L"COMMIT");
        _RecordsetPtr rows;
        db.Query(rows, "SELECT UName, [Time], Content FROM Chat ORDER BY [Time]");
        size_t characters = 0;
        for (; !rows->EndOfFile(); rows->MoveNext())
            characters += static_cast<std::wstring>(rows->GetCollect("Content")).size();
        benchmark::DoNotOptimize(characters);
    }
}

void ThroughPlainSqlite(benchmark::State& state) {
    for (auto _ : state) {
        const auto file = FreshProgramFolder() / "plain.dat";
        sqlite3* db = nullptr;
        sqlite3_open(file.c_str(), &db);
        sqlite3_exec(db,
                     "CREATE TABLE Chat(UId TEXT COLLATE NOCASE, Content TEXT COLLATE NOCASE, Time DATETIME, "
                     "UName TEXT COLLATE NOCASE)",
                     nullptr, nullptr, nullptr);
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(db,
                           "INSERT INTO Chat(UId,Content,Time,UName) VALUES(?,?,"
                           "strftime('%Y-%m-%d %H:%M:%S','now','localtime'),?)",
                           -1, &insert, nullptr);
        const std::string content = "您好，请问这款产品什么时候发货？ it's urgent";
        for (int i = 0; i < kRows; ++i) {
            sqlite3_bind_text(insert, 1, "visitor-0000000001", -1, SQLITE_STATIC);
            sqlite3_bind_text(insert, 2, content.c_str(), -1, SQLITE_STATIC);
            sqlite3_bind_text(insert, 3, "访客", -1, SQLITE_STATIC);
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_stmt* select = nullptr;
        sqlite3_prepare_v2(db, "SELECT UName, Time, Content FROM Chat ORDER BY Time", -1, &select, nullptr);
        size_t bytes = 0;
        while (sqlite3_step(select) == SQLITE_ROW) bytes += static_cast<size_t>(sqlite3_column_bytes(select, 2));
        sqlite3_finalize(select);
        sqlite3_close(db);
        benchmark::DoNotOptimize(bytes);
    }
}

BENCHMARK(ThroughUserDatabase)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(ThroughPlainSqlite)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
