#pragma once
// A database file that refuses a connection's writes for one of the reasons
// a file or its disk gives, until Lift or destruction: another program's
// write lock, a full disk, the file moved away since it was opened, a folder
// that refuses the journal, a file that cannot be written.
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

class ForeignWriter;
class ImmutableFiles;

class FileRefusal {
public:
    enum class Kind { Locked, DiskFull, Moved, JournalRefused, Unwritable };

    // `runOnTheConnection` runs a statement on the connection that is to be
    // refused: a full disk is that connection's own page limit.
    FileRefusal(Kind kind, std::filesystem::path file, std::function<void(const std::wstring&)> runOnTheConnection);
    ~FileRefusal();
    FileRefusal(const FileRefusal&) = delete;
    FileRefusal& operator=(const FileRefusal&) = delete;

    // False where this machine cannot refuse that way (a file made
    // immutable needs root and a file system that keeps the attribute).
    bool Held() const { return held_; }
    void Lift();

private:
    Kind kind_;
    std::filesystem::path file_;
    std::function<void(const std::wstring&)> run_;
    std::unique_ptr<ForeignWriter> writer_;
    std::unique_ptr<ImmutableFiles> immutable_;
    bool held_ = false;
};

void PrintTo(FileRefusal::Kind kind, std::ostream* out);
