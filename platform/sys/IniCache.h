#pragma once
#include "IniDocument.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

struct stat;

namespace sys {

// The ini files the process has read, kept parsed in memory, one entry per
// path (an entry goes when its file does). Every call looks at the file's
// status once: its size, modification and change times, device and inode
// tell whether the file on disk is still the one in memory. The caller's
// thread does the work; calls from several threads take turns.
//
// Another writer can rewrite a file in place with the same size within one
// tick of the file system's clock, leaving every stamp as it was. An entry
// read while its file's newest stamp was that close to the time of reading is
// therefore not trusted: the file is read again on each call until a read
// comes long enough after the last change (the tick is at most a few
// milliseconds where stamps have fractions of a second, and up to two seconds
// on file systems that keep whole seconds).
class IniCache {
public:
    static IniCache& Instance();

    // The file as it is now; null when it is missing or cannot be read.
    std::shared_ptr<const IniDocument> Read(const std::filesystem::path& path);

    // Gives the file's document (an empty one for a missing file) to change
    // and writes the bytes it returns, whole and atomically, keeping them as
    // the file's document; nothing is written when it returns nullopt. The
    // file cannot change in between through this process. False when the file
    // cannot be read or written.
    using Change = std::function<std::optional<std::string>(const IniDocument&)>;
    bool Edit(const std::filesystem::path& path, const Change& change);

    // What tells one version of a file from another.
    struct Stamp {
        std::uint64_t device = 0;
        std::uint64_t inode = 0;
        std::int64_t size = 0;
        std::int64_t modified = 0;  // nanoseconds since the epoch
        std::int64_t changed = 0;
        bool operator==(const Stamp&) const = default;
    };
    // Whether a file read at readAt (nanoseconds since the epoch, taken before
    // its stamp) was read long enough after its last change that a later
    // change must show in its stamp.
    static bool Settled(const Stamp& stamp, std::int64_t readAt);

private:
    struct Entry {
        Stamp stamp;
        std::int64_t readAt = 0;  // nanoseconds since the epoch, taken before the stamp
        std::shared_ptr<const IniDocument> document;
    };
    enum class Status { Present, Missing, Unreadable };
    struct Current {
        Status status = Status::Missing;
        std::shared_ptr<const IniDocument> document;
    };

    static Stamp StampOf(const struct stat& status);
    Current Look(const std::string& path);
    Current Load(const std::string& path);
    static bool Save(const std::string& path, const std::string& bytes);

    std::mutex mutex_;
    std::unordered_map<std::string, Entry> files_;
};

}  // namespace sys
