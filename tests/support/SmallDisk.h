#pragma once
// A folder on a small file system of its own, as a full disk meets a
// program: Fill takes every byte left, Free gives them back. Mounting needs
// the right to (root); where it is missing nothing is mounted and Held()
// says so. The file system goes, with what is on it, when the object does.
#include <filesystem>

class SmallDisk {
public:
    explicit SmallDisk(std::filesystem::path folder);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool Held() const { return held_; }
    void Fill();
    void Free();

private:
    std::filesystem::path folder_;
    std::filesystem::path filler_;
    bool held_ = false;
};
