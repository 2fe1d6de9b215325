#pragma once
// A query on a database file, run as another program runs it: the first
// column of each row, as text (UTF-8), in the query's order.
#include <filesystem>
#include <string>
#include <vector>

class ForeignQuery {
public:
    // None when the file cannot be read or the query fails.
    static std::vector<std::string> FirstColumn(const std::filesystem::path& file, const char* sql);
};
