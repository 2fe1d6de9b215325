/*
 * Appends timestamped lines to a log file, opening and closing the file on each call. One
 * process-wide mutex orders the writes of all LogFile objects, whatever their path. Each entry
 * point catches exceptions, so a failure becomes false and never escapes a noexcept function.
 */
#include "LogFile.h"

#include "ProgramFolder.h"
#include "Utf8.h"

#include <cstdio>
#include <ctime>
#include <mutex>

namespace sys {

namespace {

std::mutex g_logMutex;

}  // namespace

LogFile::LogFile(std::filesystem::path path) : path_(std::move(path)) {}

std::string LogFile::FormatLine(std::string_view utf8) {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    // localtime_r fills the local tm instead of shared static storage, so concurrent callers do
    // not overwrite each other's time.
    localtime_r(&now, &tm);
    char stamp[96];
    std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d %02d:%02d:%02d ", tm.tm_year + 1900, tm.tm_mon + 1,
                  tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
    std::string line(stamp);
    line.append(utf8);
    return line;
}

bool LogFile::Append(std::string_view utf8) const noexcept {
    try {
        std::string line = FormatLine(utf8);
        line += '\n';
        // The line is formatted before the lock is taken; only opening, writing and closing are
        // serialised.
        std::lock_guard lock(g_logMutex);
        std::FILE* f = std::fopen(path_.c_str(), "ab");
        if (!f) return false;
        bool ok = std::fwrite(line.data(), 1, line.size(), f) == line.size();
        // fclose flushes the buffered line, so its result decides success too.
        ok = std::fclose(f) == 0 && ok;
        return ok;
    } catch (...) {
        return false;
    }
}

bool LogFile::Append(std::wstring_view text) const noexcept {
    try {
        return Append(std::string_view(Utf8::FromWide(text)));
    } catch (...) {
        return false;
    }
}

std::filesystem::path LogFile::SystemPath() { return ProgramFolder::Root() / "log.txt"; }

bool LogFile::Write(std::string_view utf8) noexcept {
    try {
        return LogFile(SystemPath()).Append(utf8);
    } catch (...) {
        return false;
    }
}

bool LogFile::Write(std::wstring_view text) noexcept {
    try {
        return LogFile(SystemPath()).Append(text);
    } catch (...) {
        return false;
    }
}

}  // namespace sys
