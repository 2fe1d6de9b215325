/*
 * Moves downloaded pending copies onto their targets and removes leftover ones. Before a copy goes
 * in, its target is moved into a backup tree under Temp that mirrors the target's place in the
 * program folder. ApplyPendingFiles drives ApplyPendingFile, which relies on BackupPathOf and
 * BackupReplacedFile. Failures go to the updater's log as 8-bit text.
 */
#include "PendingFiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <functional>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "Gbk.h"
#include "InstallPath.h"
#include "UpdateLog.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kPendingSuffix = ".upg";

std::string Ansi(const wchar_t* text) { return sys::Gbk::FromWide(text); }

fs::path BackupFolder() { return GetAppDirectory() / "Temp"; }

// The file's own place relative to the program folder, under the backup
// folder; nullopt for a file outside the program folder.
std::optional<fs::path> BackupPathOf(const fs::path& file) {
    std::error_code error;
    const fs::path folder = fs::weakly_canonical(file.parent_path(), error);
    const fs::path root = fs::weakly_canonical(GetAppDirectory(), error);
    // Only the parent folder is resolved and the file name is kept as is, so a target that is a
    // link is backed up as the link. Under /app, the file /app/Skin/b.bmp gives Temp/Skin/b.bmp; a
    // leading ".." means the file lies outside.
    const fs::path relative = fs::relative(folder / file.filename(), root, error);
    if (error || relative.empty() || *relative.begin() == "..") return std::nullopt;
    return InstallPath::Under(GetAppDirectory(), fs::path("Temp") / relative);
}

bool IsPendingCopy(const fs::directory_entry& entry) {
    std::error_code error;
    const std::string name = entry.path().filename().string();
    // The name must be longer than the suffix, so a file called just ".upg" has no target and is
    // not taken.
    return entry.is_regular_file(error) && !entry.is_symlink(error) && name.size() > kPendingSuffix.size() &&
           name.ends_with(kPendingSuffix);
}

// The pending copies below the folder; links to folders are not followed.
std::vector<fs::path> PendingCopiesBelow(const fs::path& folder) {
    std::vector<fs::path> found;
    std::error_code error;
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        if (IsPendingCopy(*it)) found.push_back(it->path());
    return found;
}

bool CanOpenForWriting(const fs::path& file) {
    // O_NOFOLLOW makes the open fail when the pending copy is a link, so a link is never moved
    // into place.
    const int handle = ::open(file.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
    if (handle < 0) return false;
    ::close(handle);
    return true;
}

}  // namespace

void CreateBackupFolder() {
    std::error_code error;
    fs::create_directories(BackupFolder(), error);
    if (error) WriteLog(Ansi(L"创建文件夹%s失败").c_str(), AnsiPath(BackupFolder()).c_str());
}

bool BackupReplacedFile(const fs::path& file) {
    const std::optional<fs::path> backup = BackupPathOf(file);
    std::error_code error;
    if (backup) {
        fs::create_directories(backup->parent_path(), error);
        fs::remove(*backup, error);
        // A missing earlier backup is not an error; only the result of the move decides.
        error.clear();
        fs::rename(file, *backup, error);
    }
    if (!backup || error) {
        WriteLog(Ansi(L"移动文件%s失败").c_str(), AnsiPath(backup.value_or(BackupFolder() / file.filename())).c_str());
        return false;
    }
    return true;
}

bool ApplyPendingFile(const fs::path& pending) {
    if (!CanOpenForWriting(pending)) {
        WriteLog(Ansi(L"打开文件%s失败").c_str(), AnsiPath(pending).c_str());
        return false;
    }
    const std::string pendingName = pending.string();
    // Dropping the suffix gives the target: "a.exe.upg" becomes "a.exe".
    const fs::path target = pendingName.substr(0, pendingName.size() - kPendingSuffix.size());
    std::error_code error;
    // symlink_status counts a link whose target is missing as existing, so such a link is moved
    // aside too.
    const bool replacing = fs::exists(fs::symlink_status(target, error));
    const std::optional<fs::path> backup = BackupPathOf(target);
    // A file that could not be moved aside is not overwritten.
    if (replacing && !BackupReplacedFile(target)) return false;
    fs::rename(pending, target, error);
    if (!error) return true;
    // This is the path BackupReplacedFile moved the target to, so renaming it back undoes that
    // move.
    if (replacing && backup) {
        std::error_code restoreError;
        fs::rename(*backup, target, restoreError);
    }
    return false;
}

bool ApplyPendingFiles(const std::vector<fs::path>& fetched) {
    bool allApplied = true;
    // The call comes first, so each copy is tried even after an earlier one failed.
    for (const fs::path& pending : fetched) allApplied = ApplyPendingFile(pending) && allApplied;
    return allApplied;
}

void DeletePendingFiles(const fs::path& folder) {
    for (const fs::path& pending : PendingCopiesBelow(folder)) {
        std::error_code error;
        if (!fs::remove(pending, error) || error)
            WriteLog(Ansi(L"删除文件%s失败").c_str(), AnsiPath(pending).c_str());
    }
}
