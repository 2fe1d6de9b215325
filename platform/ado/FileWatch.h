#pragma once
// Tells, without looking the path up, whether a file may have been moved or
// removed since the watch began: the kernel notes each rename, removal or
// change of the file's links (and a move of its folder), and a look costs
// one read that returns at once. Where the kernel cannot watch, every look
// says it may have.
#include <string>

class FileWatch {
public:
    FileWatch() = default;
    explicit FileWatch(const std::string& path);
    ~FileWatch();
    FileWatch(const FileWatch&) = delete;
    FileWatch& operator=(const FileWatch&) = delete;
    FileWatch(FileWatch&& other) noexcept;
    FileWatch& operator=(FileWatch&& other) noexcept;

    // Whether something happened to the file since the last look that
    // answered true, or since the watch began.
    bool MayHaveMoved();

private:
    void Stop();

    int fd_ = -1;
};
