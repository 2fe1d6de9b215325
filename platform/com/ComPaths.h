#pragma once
// Path helpers of the COM layer. Private.
#include "Bstr.h"

#include <filesystem>

namespace com_paths {

// A wide path as the file system's UTF-8 bytes.
std::filesystem::path FromWide(LPCOLESTR path);

}  // namespace com_paths
