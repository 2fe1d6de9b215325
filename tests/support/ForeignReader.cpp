#include "ForeignReader.h"

#include <sqlite3.h>

#include <future>

ForeignReader::ForeignReader(const std::filesystem::path& file)
    : ForeignConnection(file, SQLITE_OPEN_READONLY, 0, "BEGIN; SELECT count(*) FROM sqlite_schema;", "COMMIT") {}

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
