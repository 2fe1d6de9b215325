#pragma once
// Where a name from an update description lands: always under the program
// folder. Names are 8-bit (code page 936) with backslashes; absolute paths,
// drives, "." and ".." are refused, and so is a path that a link would lead
// out of the folder.
#include <filesystem>
#include <optional>
#include <string_view>

class InstallPath {
public:
    // A relative path such as "Skin\Default\b.bmp" as a path; nullopt when
    // it is not a plain relative path to a file.
    static std::optional<std::filesystem::path> FromDescription(std::string_view gbk);
    // The full path of a relative path under the folder, its existing parts
    // matched regardless of case; nullopt when it would lie outside.
    static std::optional<std::filesystem::path> Under(const std::filesystem::path& folder,
                                                      const std::filesystem::path& relative);
    // Whether a path lies inside the folder once every link is followed.
    static bool IsInside(const std::filesystem::path& folder, const std::filesystem::path& path);
};
