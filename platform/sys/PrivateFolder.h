#pragma once
#include <filesystem>

namespace sys {

// A folder only its owner may enter, holding files only its owner may read:
// an operator's conversations and settings on a shared machine.
class PrivateFolder {
public:
    // Makes the folder (and its parents) when missing, then takes every
    // permission of group and others from it (0700) and from the files
    // directly in it (0600 at most), as far as each file lets it. False when
    // the folder cannot be made or tightened.
    static bool Secure(const std::filesystem::path& folder);
};

}  // namespace sys
