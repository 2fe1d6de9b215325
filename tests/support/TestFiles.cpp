#include "TestFiles.h"

#include <cstdint>
#include <fstream>
#include <random>
#include <vector>

#include "TestProgramFolder.h"

std::filesystem::path TestFiles::Make(const std::string& name, std::size_t size) {
    std::mt19937_64 random(size);
    std::vector<std::uint64_t> words(size / 8 + 1);
    for (std::uint64_t& word : words) word = random();
    const auto path = Folder("out") / name;
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(words.data()), static_cast<std::streamsize>(size));
    return path;
}

std::string TestFiles::Contents(const std::filesystem::path& file) {
    std::error_code error;
    const auto size = std::filesystem::file_size(file, error);
    if (error) return std::string();
    std::string bytes(size, '\0');
    std::ifstream(file, std::ios::binary).read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

std::size_t TestFiles::Occurrences(const std::filesystem::path& file, const std::string& part) {
    const std::string text = Contents(file);
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

std::filesystem::path TestFiles::Folder(const char* name) {
    const auto folder = TestProgramFolder::Path() / name;
    std::filesystem::create_directories(folder);
    return folder;
}
