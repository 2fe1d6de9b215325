/*
 * Turns a description's 8-bit name into a relative path, and then into a full path under the
 * program folder. FromDescription only splits the name and refuses bad ones. Under adds the
 * folder, matches existing parts regardless of case and asks IsInside, which resolves links before
 * comparing.
 */
#include "InstallPath.h"

#include <algorithm>
#include <system_error>

#include "Gbk.h"
#include "ProgramFolder.h"
#include "Utf8.h"

namespace fs = std::filesystem;

std::optional<fs::path> InstallPath::FromDescription(std::string_view gbk) {
    const std::string utf8 = sys::Utf8::FromWide(sys::Gbk::ToWide(gbk));
    if (utf8.empty() || utf8.front() == '\\' || utf8.front() == '/') return std::nullopt;
    fs::path relative;
    std::size_t start = 0;
    // The loop runs once past the last separator. For "Skin\Default\b.bmp" it takes Skin, Default
    // and b.bmp, and stops when start passes the size.
    while (start <= utf8.size()) {
        const std::size_t end = std::min(utf8.find_first_of("\\/", start), utf8.size());
        const std::string part = utf8.substr(start, end - start);
        start = end + 1;
        if (part.empty()) continue;  // "a\\b" is "a\b", as the system reads it
        if (part == "." || part == ".." || part.find(':') != std::string::npos) return std::nullopt;
        relative /= part;
    }
    const bool endsInFolder = utf8.back() == '\\' || utf8.back() == '/';
    // A trailing separator, as in "Skin\", names a folder, so the name is refused even when every
    // part was acceptable.
    if (relative.empty() || endsInFolder) return std::nullopt;
    return relative;
}

std::optional<fs::path> InstallPath::Under(const fs::path& folder, const fs::path& relative) {
    if (relative.empty() || relative.is_absolute()) return std::nullopt;
    for (const fs::path& part : relative)
        if (part == "." || part == "..") return std::nullopt;
    const fs::path full = sys::ProgramFolder::FindCaseInsensitive(folder / relative);
    if (!IsInside(folder, full)) return std::nullopt;
    return full;
}

bool InstallPath::IsInside(const fs::path& folder, const fs::path& path) {
    std::error_code error;
    const fs::path root = fs::weakly_canonical(folder, error);
    if (error) return false;
    fs::path resolved = fs::weakly_canonical(path, error);
    // A link whose target does not exist yet is not resolved above.
    std::error_code missing;
    if (!error && fs::is_symlink(fs::symlink_status(path, missing)))
        resolved = fs::weakly_canonical(path.parent_path() / fs::read_symlink(path, error), error);
    if (error) return false;
    // Parts are compared whole, so a root of /opt/app does not contain /opt/application. The root
    // itself does not count as inside.
    const auto [rootEnd, ignored] = std::mismatch(root.begin(), root.end(), resolved.begin(), resolved.end());
    return rootEnd == root.end() && resolved != root;
}
