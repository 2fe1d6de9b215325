#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace sys {

// A log: one line per call, "YYYY-MM-DD HH:MM:SS " (local time) + text + "\n",
// appended as UTF-8. Safe from any thread; never throws.
class LogFile {
public:
    // A log at the given path (the updater keeps its own, VekUpdate.log).
    explicit LogFile(std::filesystem::path path);
    const std::filesystem::path& Path() const { return path_; }

    // False when the file cannot be opened or written; nothing is written then.
    bool Append(std::string_view utf8) const noexcept;
    bool Append(std::wstring_view text) const noexcept;

    // The system's log: "log.txt" in the program folder (ProgramFolder::Root(),
    // looked up on every call).
    static std::filesystem::path SystemPath();
    static bool Write(std::string_view utf8) noexcept;
    static bool Write(std::wstring_view text) noexcept;

    // The line Append writes for a text, without the line end, at the current time.
    static std::string FormatLine(std::string_view utf8);

private:
    std::filesystem::path path_;
};

}  // namespace sys
