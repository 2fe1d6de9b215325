#pragma once
// The updater's program folder and its own log, VekUpdate.log there.
#include <filesystem>
#include <string>

// The program folder (the client's, which the updater shares).
std::filesystem::path GetAppDirectory();

// Appends "YYYY-MM-DD HH:MM:SS " and the formatted 8-bit text (code page 936)
// as one line, cut to 4095 bytes at a whole character. The format is always
// one of the updater's own. False when the log cannot be written.
bool WriteLog(const char* format, ...) __attribute__((format(printf, 1, 2)));

// A path as 8-bit text, for the log and the status line.
std::string AnsiPath(const std::filesystem::path& path);
