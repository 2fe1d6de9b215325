#include "PrivateFolder.h"

namespace sys {

namespace {

constexpr auto kOthers = std::filesystem::perms::group_all | std::filesystem::perms::others_all;

}  // namespace

// A file in it that keeps its permissions (another owner's, an immutable
// one) is out of others' reach all the same: the folder keeps them out.
bool PrivateFolder::Secure(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    std::error_code error;
    fs::create_directories(folder, error);
    if (!fs::is_directory(folder, error)) return false;
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, error);
    if (error) return false;
    std::error_code refused;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, refused)) {
        if (entry.is_regular_file(refused) && !entry.is_symlink(refused))
            fs::permissions(entry.path(), kOthers | fs::perms::owner_exec, fs::perm_options::remove, refused);
    }
    return true;
}

}  // namespace sys
