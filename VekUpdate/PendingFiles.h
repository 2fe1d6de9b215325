#pragma once
// Putting pending copies (name + ".upg") in place. A replaced file is kept in
// the backup folder, "Temp" in the program folder, under its own relative
// path, so files of one name from different folders keep their own backups.
#include <filesystem>
#include <vector>

// Creates the backup folder; a failure is logged.
void CreateBackupFolder();

// Moves a file of the program folder to its backup, replacing an earlier
// backup of it. False, logged, when it could not.
bool BackupReplacedFile(const std::filesystem::path& file);

// Puts one pending copy in place of its target, backing the target up first.
// When the copy cannot be put in place, a target already moved away comes
// back. False when the copy is still pending.
bool ApplyPendingFile(const std::filesystem::path& pending);

// The copies this run fetched whole, put in place; true when each one was.
// A copy found on disk is never put in place unasked: one left by an earlier
// run may have been cut short when that run ended.
bool ApplyPendingFiles(const std::vector<std::filesystem::path>& fetched);
// Every pending copy below the folder, deleted.
void DeletePendingFiles(const std::filesystem::path& folder);
