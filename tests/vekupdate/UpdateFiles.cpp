/*
 * Writes, reads and fingerprints files in a test's program folder, and makes distinct byte
 * patterns for the server's files. Write creates missing parent folders. Listing reads every file
 * through Read, so two listings are equal when the same relative paths hold the same hashed
 * content.
 */
#include "UpdateFiles.h"

#include <fstream>
#include <iterator>
#include <set>

namespace fs = std::filesystem;

namespace UpdateFiles {

void Write(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return "<missing>";
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string Listing(const fs::path& folder) {
    std::set<std::string> lines;
    // The iterator does not descend into directory symlinks and symlinked files are skipped, so
    // only files really inside the folder count. Each file is reduced to a hash of its bytes, not
    // the bytes themselves.
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file() && !entry.is_symlink() && entry.path().filename() != "VekUpdate.log")
            lines.insert(fs::relative(entry.path(), folder).string() + " " + std::to_string(std::hash<std::string>()(Read(entry.path()))));
    std::string listing;
    for (const std::string& line : lines) listing += line + "\n";
    return listing;
}

std::string Bytes(std::size_t count, int seed) {
    std::string bytes(count, '\0');
    // The i / 97 term shifts the pattern every 97 bytes, so it does not simply repeat every 256
    // bytes. For example, byte 0 with seed 7 is 119.
    for (std::size_t i = 0; i < count; ++i) bytes[i] = static_cast<char>((i * 31 + seed * 17 + i / 97) & 0xFF);
    return bytes;
}

}  // namespace UpdateFiles
