/*
 * Starts, finds and ends Linux processes named in Windows style: a trailing ".exe" is ignored when
 * names are compared, and dropped from a launch path when only the bare file exists. Finding scans
 * /proc, matches each numeric entry by its exe link or command name and keeps only live processes,
 * sorted. Liveness combines kill with signal 0 and the state letter in /proc/<pid>/stat. End asks
 * with SIGTERM before forcing with SIGKILL.
 */
#include "Process.h"

#include <QProcess>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <fstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace sys {

namespace fs = std::filesystem;

namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The size > 4 check leaves a name that is only ".exe" unchanged. The suffix matches in any case,
// so "Tool.EXE" becomes "Tool".
std::string WithoutExe(std::string s) {
    if (s.size() > 4 && Lower(std::string_view(s).substr(s.size() - 4)) == ".exe") s.resize(s.size() - 4);
    return s;
}

// The program's path, or the one without ".exe" when only that file exists.
fs::path ExistingProgram(const fs::path& program) {
    std::error_code ec;
    // An existing path wins. Otherwise "dir/tool.exe" becomes "dir/tool" when that file exists;
    // failing both, the path comes back unchanged.
    if (fs::exists(program, ec)) return program;
    const std::string name = program.filename().string();
    const std::string bare = WithoutExe(name);
    if (bare != name && fs::exists(program.parent_path() / bare, ec)) return program.parent_path() / bare;
    return program;
}

QString Q(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// State letter from /proc/<pid>/stat, or 0 when unreadable.
char StateOf(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat;
    if (!std::getline(in, stat)) return 0;
    // The command name in parentheses can itself hold spaces and ')', so the last ')' is used; the
    // state letter sits two bytes after it, past one space.
    std::size_t close = stat.rfind(')');
    if (close == std::string::npos || close + 2 >= stat.size()) return 0;
    return stat[close + 2];
}

// The path of a running program's file; the kernel marks one that has been
// replaced or removed since the program started.
fs::path WithoutDeletedMark(const fs::path& exe) {
    std::string text = exe.string();
    const std::string_view deleted = " (deleted)";
    if (text.size() > deleted.size() && text.ends_with(deleted)) text.resize(text.size() - deleted.size());
    return text;
}

// The live processes for whose /proc/<pid> `matches` holds, ascending.
template <class Predicate>
std::vector<pid_t> Matching(Predicate matches) {
    std::vector<pid_t> found;
    std::error_code ec;
    for (fs::directory_iterator it("/proc", ec), end; !ec && it != end; it.increment(ec)) {
        const std::string dir = it->path().filename().string();
        // Only the numeric entries of /proc are processes.
        if (dir.empty() || !std::all_of(dir.begin(), dir.end(), [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        const pid_t pid = static_cast<pid_t>(std::stol(dir));
        // IsAlive drops zombies and processes that ended during the scan.
        if (matches(it->path()) && Process::IsAlive(pid)) found.push_back(pid);
    }
    std::sort(found.begin(), found.end());
    return found;
}

}  // namespace

// Both names lose ".exe" and are lowered byte by byte, so "App.EXE" matches "app".
bool Process::NameMatches(std::string_view fileName, std::string_view exeName) {
    if (fileName.empty() || exeName.empty()) return false;
    return Lower(WithoutExe(std::string(fileName))) == Lower(WithoutExe(std::string(exeName)));
}

pid_t Process::Start(const fs::path& program, const std::vector<std::string>& args, const fs::path& workingFolder) {
    const fs::path exe = ExistingProgram(program);
    QStringList arguments;
    for (const auto& a : args) arguments << Q(a);
    qint64 pid = -1;
    if (!QProcess::startDetached(Q(exe.string()), arguments, Q(workingFolder.string()), &pid)) return -1;
    return static_cast<pid_t>(pid);
}

std::vector<pid_t> Process::FindByName(std::string_view exeName) {
    return Matching([&](const fs::path& procDir) {
        std::error_code linkError;
        const fs::path target = fs::read_symlink(procDir / "exe", linkError);
        if (!linkError) return NameMatches(WithoutDeletedMark(target).filename().string(), exeName);
        // No access to the link (another user's process, or a kernel thread):
        // the command name, which the kernel cuts to 15 bytes.
        std::ifstream in(procDir / "comm");
        std::string comm;
        if (!std::getline(in, comm) || comm.empty()) return false;
        if (NameMatches(comm, exeName)) return true;
        const std::string want(exeName);
        // A 15-byte comm may be a cut-off name, so "VeryLongProgramName" is also compared by its
        // first 15 bytes, "VeryLongProgram".
        return comm.size() == 15 && want.size() > 15 && NameMatches(comm, want.substr(0, 15));
    });
}

std::vector<pid_t> Process::FindByPath(const fs::path& executable) {
    std::error_code ec;
    const fs::path wanted = fs::weakly_canonical(ExistingProgram(executable), ec);
    if (ec) return {};
    // Only processes whose /proc entry belongs to this process's effective user count. Their exe
    // targets, with the kernel's deleted mark stripped, are compared with the canonical wanted
    // path.
    const uid_t self = ::geteuid();
    return Matching([&](const fs::path& procDir) {
        struct stat owner {};
        if (::stat(procDir.c_str(), &owner) != 0 || owner.st_uid != self) return false;
        std::error_code linkError;
        const fs::path target = fs::read_symlink(procDir / "exe", linkError);
        return !linkError && WithoutDeletedMark(target) == wanted;
    });
}

bool Process::IsAlive(pid_t pid) {
    if (pid <= 0) return false;
    // ESRCH means no such process. Any other outcome, such as EPERM for another user's process,
    // leaves the state letter to decide. A zombie ('Z'), a dead process ('X') or an unreadable
    // stat counts as gone.
    if (::kill(pid, 0) != 0 && errno == ESRCH) return false;
    char state = StateOf(pid);
    return state != 0 && state != 'Z' && state != 'X';
}

bool Process::End(pid_t pid, std::chrono::milliseconds grace) {
    if (pid <= 0) return false;
    // Reaps the process when it is a child of this one, so it does not stay a zombie; for any
    // other pid, waitpid just fails.
    auto reapIfOurs = [pid] { ::waitpid(pid, nullptr, WNOHANG); };
    // Polls every 10 ms until the process is gone or the limit has passed.
    auto waitGone = [&](std::chrono::milliseconds limit) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        for (;;) {
            reapIfOurs();
            if (!IsAlive(pid)) return true;
            if (std::chrono::steady_clock::now() >= deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    };
    if (!IsAlive(pid)) return true;
    // ESRCH here means the process ended on its own, and waitGone then confirms it.
    if (::kill(pid, SIGTERM) != 0 && errno != ESRCH) return false;
    if (waitGone(grace)) return true;
    if (::kill(pid, SIGKILL) != 0 && errno != ESRCH) return false;
    // After SIGKILL, End waits up to 5 seconds more before it reports failure.
    return waitGone(std::chrono::milliseconds(5000));
}

}  // namespace sys
