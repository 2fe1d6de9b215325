#pragma once
// Files in the test's program folder: made for transfer tests, read back,
// searched (the program's log).
#include <cstddef>
#include <filesystem>
#include <string>

class TestFiles {
public:
    // A file of that many pseudo-random bytes in the folder "out".
    static std::filesystem::path Make(const std::string& name, std::size_t size);
    // The file's bytes; empty when it cannot be read.
    static std::string Contents(const std::filesystem::path& file);
    // How often `part` occurs in the file's bytes (overlapping included).
    static std::size_t Occurrences(const std::filesystem::path& file, const std::string& part);
    // A folder of that name in the program folder, made when missing.
    static std::filesystem::path Folder(const char* name);
};
