#pragma once
#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace sys {

// Other programs: start one, find running ones by executable name or path,
// end one.
class Process {
public:
    // Starts a program detached from this one (it outlives us and is never our
    // zombie), with the given arguments (not counting argv[0]) in the given
    // working folder (empty: ours). When the program does not exist and its
    // name ends in ".exe" (any case), the name without it is tried.
    // The child's pid, or -1 when it could not be started.
    static pid_t Start(const std::filesystem::path& program, const std::vector<std::string>& args,
                       const std::filesystem::path& workingFolder = {});

    // The live processes whose executable file name (from /proc/<pid>/exe,
    // else /proc/<pid>/comm) is the given name: compared case-insensitively,
    // with or without ".exe" on either side. Ascending pids.
    static std::vector<pid_t> FindByName(std::string_view exeName);
    static bool IsRunning(std::string_view exeName) { return !FindByName(exeName).empty(); }

    // This user's live processes that run the given executable file: its path
    // as given, or without ".exe" (any case) when that is the file there.
    // Paths compare after resolving links, and a process whose file has been
    // replaced since it started still counts. Ascending pids.
    static std::vector<pid_t> FindByPath(const std::filesystem::path& executable);

    // Whether a process with the pid lives (a zombie does not).
    static bool IsAlive(pid_t pid);

    // Ends a process: SIGTERM, then SIGKILL when it still lives after `grace`.
    // True when it is gone.
    static bool End(pid_t pid, std::chrono::milliseconds grace = std::chrono::milliseconds(2000));

    // Whether a file name is the given executable name in the sense of FindByName.
    static bool NameMatches(std::string_view fileName, std::string_view exeName);
};

}  // namespace sys
