#include "ForeignReader.h"

#include <sqlite3.h>

#include <future>

ForeignReader::ForeignReader(const std::filesystem::path& file) {
    if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_exec(db_, "BEGIN; SELECT count(*) FROM sqlite_schema;", nullptr, nullptr, nullptr) == SQLITE_OK)
        return;
    sqlite3_close(db_);
    db_ = nullptr;
}

ForeignReader::~ForeignReader() { End(); }

void ForeignReader::End() {
    if (!db_) return;
    sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db_);
    db_ = nullptr;
}

ReaderForAWhile::ReaderForAWhile(const std::filesystem::path& file, std::chrono::milliseconds hold) {
    std::promise<bool> holding;
    std::future<bool> held = holding.get_future();
    thread_ = std::thread([file, hold, &holding] {
        ForeignReader reader(file);
        holding.set_value(reader.Holds());
        if (reader.Holds()) std::this_thread::sleep_for(hold);
    });
    held_ = held.get();
}

ReaderForAWhile::~ReaderForAWhile() { thread_.join(); }
