#include "ProgramFolder.h"

#include <QString>
#include <cstdlib>
#include <sys/stat.h>
#include <system_error>

namespace sys {

namespace fs = std::filesystem;

namespace {

bool Exists(const fs::path& p) {
    std::error_code ec;
    return fs::symlink_status(p, ec).type() != fs::file_type::not_found && !ec;
}

bool SameNameIgnoringCase(const std::string& a, const std::string& b) {
    return QString::fromUtf8(a.data(), static_cast<qsizetype>(a.size()))
               .compare(QString::fromUtf8(b.data(), static_cast<qsizetype>(b.size())), Qt::CaseInsensitive) == 0;
}

std::string RootText() {
    if (const char* home = std::getenv("VEK_HOME"); home && *home) return home;
    return ProgramFolder::ExecutableFolder().native();
}

}  // namespace

fs::path ProgramFolder::Root() { return fs::path(RootText()); }

// Found once: every path under the program folder asks for it, and the
// running executable does not move.
fs::path ProgramFolder::ExecutableFolder() {
    static const fs::path folder = [] {
        std::error_code ec;
        const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
        return ec || exe.empty() ? fs::current_path(ec) : exe.parent_path();
    }();
    return folder;
}

fs::path ProgramFolder::FindCaseInsensitive(const fs::path& path) {
    if (path.empty() || Exists(path)) return path;
    fs::path result = path.root_path();
    bool matching = true;  // stop looking once a component has no match
    for (const fs::path& part : path.relative_path()) {
        const std::string name = part.string();
        if (name.empty()) continue;
        fs::path exact = result / part;
        if (!matching || name == "." || name == ".." || Exists(exact)) {
            result = exact;
            continue;
        }
        fs::path found;
        std::error_code ec;
        fs::path dir = result.empty() ? fs::path(".") : result;
        for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
            std::string entry = it->path().filename().string();
            if (SameNameIgnoringCase(entry, name)) {
                found = result / entry;
                break;
            }
        }
        if (found.empty()) {
            matching = false;
            result = exact;
        } else {
            result = found;
        }
    }
    if (!path.has_filename() && result.has_filename()) result /= "";  // keep a trailing separator
    return result;
}

// Joined and looked up as text: path objects split themselves into their
// components, and every ini read and sound resolves a path.
fs::path ProgramFolder::Resolve(std::string_view utf8Path) {
    std::string text(utf8Path);
    for (char& c : text)
        if (c == '\\') c = '/';
    if (text.empty() || text.front() != '/') {
        std::string root = RootText();
        if (!root.empty() && root.back() != '/') root += '/';
        text.insert(0, root);
    }
    struct stat status {};
    if (::lstat(text.c_str(), &status) == 0) return fs::path(std::move(text));
    return FindCaseInsensitive(fs::path(std::move(text)));
}

fs::path ProgramFolder::Resolve(std::wstring_view path) {
    QString q = QString::fromWCharArray(path.data(), static_cast<qsizetype>(path.size()));
    QByteArray utf8 = q.toUtf8();
    return Resolve(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

}  // namespace sys
