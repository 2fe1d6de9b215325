#pragma once
#include <filesystem>

namespace sys {

// Pictures told apart by what a file holds, not by its name.
class PictureFile {
public:
    // True when the file's content is a picture that can be shown.
    static bool IsPicture(const std::filesystem::path& file);
};

}  // namespace sys
