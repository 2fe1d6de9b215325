#include "PrivateFolder.h"

namespace sys {

namespace {

constexpr auto kOthers = std::filesystem::perms::group_all | std::filesystem::perms::others_all;

}  // namespace

bool PrivateFolder::Secure(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    std::error_code error;
    fs::create_directories(folder, error);
    if (!fs::is_directory(folder, error)) return false;
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, error);
    if (error) return false;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        if (entry.is_regular_file(error) && !entry.is_symlink(error))
            fs::permissions(entry.path(), kOthers | fs::perms::owner_exec, fs::perm_options::remove, error);
    }
    return !error;
}

}  // namespace sys
