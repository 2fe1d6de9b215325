#include "ComPaths.h"

#include <QString>
#include <cstdlib>

namespace com_paths {

std::filesystem::path ProgramFolder() {
    const char* home = std::getenv("VEK_HOME");
    if (home && *home) return home;
    return ExecutableFolder();
}

std::filesystem::path ExecutableFolder() {
    std::error_code error;
    const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::current_path() : executable.parent_path();
}

std::filesystem::path FromWide(LPCOLESTR path) {
    return QString::fromWCharArray(path).toStdString();
}

}  // namespace com_paths
