/*
 * Gives the program folder and appends formatted lines to VekUpdate.log there.
 */
#include "UpdateLog.h"

#include <cstdarg>
#include <cstdio>

#include "Gbk.h"
#include "LogFile.h"
#include "ProgramFolder.h"
#include "Utf8.h"

namespace {

constexpr std::size_t kLineBytes = 4096;
constexpr std::size_t kStampBytes = sizeof("YYYY-MM-DD HH:MM:SS ") - 1;

}  // namespace

std::filesystem::path GetAppDirectory() { return sys::ProgramFolder::Root(); }

bool WriteLog(const char* format, ...) {
    char message[kLineBytes];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(message, sizeof message, format, arguments);
    va_end(arguments);
    // The stamp is 20 bytes, so the message is cut to 4075 bytes at a whole character to leave
    // room for it.
    const std::string line = sys::Gbk::CutToBytes(message, kLineBytes - 1 - kStampBytes);
    return sys::LogFile(GetAppDirectory() / "VekUpdate.log").Append(line);
}

std::string AnsiPath(const std::filesystem::path& path) {
    // The path's bytes are read as UTF-8 and converted to code page 936.
    return sys::Gbk::FromWide(sys::Utf8::ToWide(path.string()));
}
