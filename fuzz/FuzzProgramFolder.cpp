#include "FuzzProgramFolder.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace {

std::filesystem::path& Folder() {
    static std::filesystem::path folder;
    return folder;
}

void Remove() {
    std::error_code ignored;
    std::filesystem::remove_all(Folder(), ignored);
}

}  // namespace

const std::filesystem::path& FuzzProgramFolder::Make() {
    if (!Folder().empty()) return Folder();
    std::string pattern = (std::filesystem::temp_directory_path() / "vek-fuzz-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("no temporary program folder");
    Folder() = pattern;
    ::setenv("VEK_HOME", pattern.c_str(), 1);
    std::atexit(Remove);
    return Folder();
}
