#include "FileRefusal.h"

#include "ForeignWriter.h"
#include "ImmutableFiles.h"

#include <string>

namespace {

std::filesystem::path MovedAway(const std::filesystem::path& file) { return file.string() + ".moved"; }

// With the file in the write-ahead journal, its journal is written first.
std::vector<std::filesystem::path> FileAndJournal(const std::filesystem::path& file) {
    std::vector<std::filesystem::path> paths = {file};
    const std::filesystem::path wal = file.string() + "-wal";
    if (std::filesystem::exists(wal)) paths.push_back(wal);
    return paths;
}

// Above the page count of any test file; SQLite keeps it under its own bound.
constexpr const wchar_t* kAnyPageCount = L"PRAGMA max_page_count = 1000000000";
// A limit below the pages in use leaves the limit at them: no new page.
constexpr const wchar_t* kNoNewPage = L"PRAGMA max_page_count = 1";

}  // namespace

FileRefusal::FileRefusal(Kind kind, std::filesystem::path file,
                         std::function<void(const std::wstring&)> runOnTheConnection)
    : kind_(kind), file_(std::move(file)), run_(std::move(runOnTheConnection)) {
    switch (kind_) {
        case Kind::Locked:
            writer_ = std::make_unique<ForeignWriter>(file_);
            held_ = writer_->Holds();
            break;
        case Kind::DiskFull:
            run_(kNoNewPage);
            held_ = true;
            break;
        case Kind::Moved: {
            std::error_code failed;
            std::filesystem::rename(file_, MovedAway(file_), failed);
            held_ = !failed;
            break;
        }
        case Kind::JournalRefused:
            immutable_ = std::make_unique<ImmutableFiles>(std::vector{file_.parent_path()});
            held_ = immutable_->Held();
            break;
        case Kind::Unwritable:
            immutable_ = std::make_unique<ImmutableFiles>(FileAndJournal(file_));
            held_ = immutable_->Held();
            break;
    }
}

FileRefusal::~FileRefusal() { Lift(); }

void FileRefusal::Lift() {
    if (!held_) return;
    held_ = false;
    writer_.reset();
    immutable_.reset();
    if (kind_ == Kind::DiskFull) run_(kAnyPageCount);
    if (kind_ == Kind::Moved) std::filesystem::rename(MovedAway(file_), file_);
}

void PrintTo(FileRefusal::Kind kind, std::ostream* out) {
    static const char* const kNames[] = {"Locked", "DiskFull", "Moved", "JournalRefused", "Unwritable"};
    *out << kNames[static_cast<int>(kind)];
}
