#pragma once
// Files or folders made immutable for a while (chattr +i), as a disk that
// refuses to be written: nothing may write, create, rename or remove them.
// Setting the attribute needs the right to (root) and a file system that
// keeps it; where either is missing nothing changes and Held() says so.
#include <filesystem>
#include <vector>

class ImmutableFiles {
public:
    explicit ImmutableFiles(std::vector<std::filesystem::path> paths);
    ~ImmutableFiles();
    ImmutableFiles(const ImmutableFiles&) = delete;
    ImmutableFiles& operator=(const ImmutableFiles&) = delete;

    bool Held() const { return !held_.empty(); }
    // Makes them writable again.
    void Lift();

private:
    std::vector<std::filesystem::path> held_;
};
