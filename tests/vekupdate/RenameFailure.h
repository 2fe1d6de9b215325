#pragma once
// Makes the C library's rename fail for one source path, as a full disk or a
// file locked by another program would, while every other rename works.
#include <filesystem>

class RenameFailure {
public:
    explicit RenameFailure(const std::filesystem::path& from);
    ~RenameFailure();
    RenameFailure(const RenameFailure&) = delete;
    RenameFailure& operator=(const RenameFailure&) = delete;
};
