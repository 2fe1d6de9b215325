#include "Process.h"

#include <QProcess>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <fstream>
#include <sys/wait.h>
#include <system_error>
#include <thread>

namespace sys {

namespace fs = std::filesystem;

namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string WithoutExe(std::string s) {
    if (s.size() > 4 && Lower(std::string_view(s).substr(s.size() - 4)) == ".exe") s.resize(s.size() - 4);
    return s;
}

QString Q(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// State letter from /proc/<pid>/stat, or 0 when unreadable.
char StateOf(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat;
    if (!std::getline(in, stat)) return 0;
    std::size_t close = stat.rfind(')');
    if (close == std::string::npos || close + 2 >= stat.size()) return 0;
    return stat[close + 2];
}

}  // namespace

bool Process::NameMatches(std::string_view fileName, std::string_view exeName) {
    if (fileName.empty() || exeName.empty()) return false;
    return Lower(WithoutExe(std::string(fileName))) == Lower(WithoutExe(std::string(exeName)));
}

pid_t Process::Start(const fs::path& program, const std::vector<std::string>& args, const fs::path& workingFolder) {
    fs::path exe = program;
    std::error_code ec;
    if (!fs::exists(exe, ec)) {
        std::string name = exe.filename().string();
        std::string bare = WithoutExe(name);
        if (bare != name && fs::exists(exe.parent_path() / bare, ec)) exe = exe.parent_path() / bare;
    }
    QStringList arguments;
    for (const auto& a : args) arguments << Q(a);
    qint64 pid = -1;
    if (!QProcess::startDetached(Q(exe.string()), arguments, Q(workingFolder.string()), &pid)) return -1;
    return static_cast<pid_t>(pid);
}

std::vector<pid_t> Process::FindByName(std::string_view exeName) {
    std::vector<pid_t> found;
    std::error_code ec;
    for (fs::directory_iterator it("/proc", ec), end; !ec && it != end; it.increment(ec)) {
        const std::string dir = it->path().filename().string();
        if (dir.empty() || !std::all_of(dir.begin(), dir.end(), [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        const pid_t pid = static_cast<pid_t>(std::stol(dir));
        bool match = false;
        std::error_code linkError;
        fs::path target = fs::read_symlink(it->path() / "exe", linkError);
        if (!linkError) {
            std::string name = target.filename().string();
            const std::string deleted = " (deleted)";  // the file was replaced while running
            if (name.size() > deleted.size() && name.ends_with(deleted)) name.resize(name.size() - deleted.size());
            match = NameMatches(name, exeName);
        } else {
            // No access to the link (another user's process, or a kernel thread):
            // the command name, which the kernel cuts to 15 bytes.
            std::ifstream in(it->path() / "comm");
            std::string comm;
            if (std::getline(in, comm) && !comm.empty()) {
                match = NameMatches(comm, exeName);
                if (!match && comm.size() == 15) {
                    std::string want(exeName);
                    match = want.size() > 15 && NameMatches(comm, want.substr(0, 15));
                }
            }
        }
        if (match && IsAlive(pid)) found.push_back(pid);
    }
    std::sort(found.begin(), found.end());
    return found;
}

bool Process::IsAlive(pid_t pid) {
    if (pid <= 0) return false;
    if (::kill(pid, 0) != 0 && errno == ESRCH) return false;
    char state = StateOf(pid);
    return state != 0 && state != 'Z' && state != 'X';
}

bool Process::End(pid_t pid, std::chrono::milliseconds grace) {
    if (pid <= 0) return false;
    auto reapIfOurs = [pid] { ::waitpid(pid, nullptr, WNOHANG); };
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
    if (::kill(pid, SIGTERM) != 0 && errno != ESRCH) return false;
    if (waitGone(grace)) return true;
    if (::kill(pid, SIGKILL) != 0 && errno != ESRCH) return false;
    return waitGone(std::chrono::milliseconds(5000));
}

}  // namespace sys
