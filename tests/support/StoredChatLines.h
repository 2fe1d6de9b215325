#pragma once
// The chat lines a database file holds, read as another program reads them:
// the words (UTF-8) of table Chat in the order they were written.
#include <filesystem>
#include <string>
#include <vector>

class StoredChatLines {
public:
    // None when the file or the table cannot be read.
    static std::vector<std::string> In(const std::filesystem::path& file);
};
