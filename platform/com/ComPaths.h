#pragma once
// Where the COM layer finds its registration file and its modules. Private.
#include "Bstr.h"

#include <filesystem>

namespace com_paths {

// The program folder: $VEK_HOME when set, else the running executable's folder.
std::filesystem::path ProgramFolder();
// The running executable's folder, where the build puts every shared library.
std::filesystem::path ExecutableFolder();
// A wide path as the file system's UTF-8 bytes.
std::filesystem::path FromWide(LPCOLESTR path);

}  // namespace com_paths
