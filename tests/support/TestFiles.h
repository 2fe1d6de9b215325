#pragma once
// Files for transfer tests, in the test's program folder.
#include <cstddef>
#include <filesystem>
#include <string>

class TestFiles {
public:
    // A file of that many pseudo-random bytes in the folder "out".
    static std::filesystem::path Make(const std::string& name, std::size_t size);
    // The file's bytes; empty when it cannot be read.
    static std::string Contents(const std::filesystem::path& file);
    // A folder of that name in the program folder, made when missing.
    static std::filesystem::path Folder(const char* name);
};
