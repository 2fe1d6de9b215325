#pragma once
// Files of a test's program folder for the updater's tests.
#include <filesystem>
#include <string>

namespace UpdateFiles {

void Write(const std::filesystem::path& file, const std::string& bytes);
// The file's bytes; "<missing>" when there is no such file.
std::string Read(const std::filesystem::path& file);
// Every regular file below the folder, relative, with its bytes, one per
// line, sorted: a picture of the folder to compare before and after. The
// updater's own log is left out: a run adds to it whatever it does.
std::string Listing(const std::filesystem::path& folder);
// Bytes that differ from file to file.
std::string Bytes(std::size_t count, int seed);

}  // namespace UpdateFiles
