#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace sys {

// The program folder and the Windows-style paths the system names under it.
class ProgramFolder {
public:
    // The folder named by the environment variable VEK_HOME when it is set and
    // not empty, else the folder of the running executable (/proc/self/exe).
    // Read afresh on every call (tests change VEK_HOME between cases).
    static std::filesystem::path Root();
    // The folder of the running executable, whatever VEK_HOME says.
    static std::filesystem::path ExecutableFolder();

    // Maps a Windows-style path to a real one: '\' becomes '/', a relative path
    // ("Skin\Default\a.bmp", "12\info.ini") goes under Root(), an absolute one
    // is kept. When the exact path does not exist, each component is looked up
    // case-insensitively and an existing match is used; components with no
    // match are kept as written (so a file can still be created there).
    static std::filesystem::path Resolve(std::wstring_view path);
    // The same for UTF-8 text.
    static std::filesystem::path Resolve(std::string_view utf8Path);

    // Case-insensitive lookup of an already '/'-separated path (absolute or
    // relative to the current folder), without mapping under Root().
    static std::filesystem::path FindCaseInsensitive(const std::filesystem::path& path);
};

}  // namespace sys
