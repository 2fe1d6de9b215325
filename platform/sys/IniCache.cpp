/*
 * Caches file contents by path. A cached copy is trusted only while the file's stat stamp is
 * unchanged and the copy was read well after the file's last change. Read and Edit take the mutex
 * and go through Look, which stats the file and either returns the cached document or reloads it
 * with Load. Edit passes the current content to a change callback, saves the result with
 * QSaveFile, and records the new stamp.
 */
#include "IniCache.h"

#include <QSaveFile>
#include <QString>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sys {

namespace {

constexpr std::int64_t kNanosecondsPerSecond = 1'000'000'000;
// How close to a file's last change a read must not be, to be trusted (see IniCache.h).
constexpr std::int64_t kFineTick = 100'000'000;
// With whole-second timestamps, a change within the same second can leave the stamp unchanged, so
// the margin is two seconds.
constexpr std::int64_t kWholeSecondTick = 2 * kNanosecondsPerSecond;

// Seconds and nanoseconds combined into one nanosecond count.
std::int64_t Nanoseconds(const timespec& t) { return t.tv_sec * kNanosecondsPerSecond + t.tv_nsec; }

std::int64_t Now() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

bool NoSuchFile(int error) { return error == ENOENT || error == ENOTDIR; }

bool ReadAll(int fd, std::string& bytes) {
    char chunk[16384];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        // Zero means end of file; an interrupted read is retried, and any other error fails the
        // whole read.
        if (n == 0) return true;
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        bytes.append(chunk, static_cast<std::size_t>(n));
    }
}

}  // namespace

IniCache& IniCache::Instance() {
    static IniCache cache;
    return cache;
}

IniCache::Stamp IniCache::StampOf(const struct stat& status) {
    return {static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino),
            static_cast<std::int64_t>(status.st_size), Nanoseconds(status.st_mtim), Nanoseconds(status.st_ctim)};
}

bool IniCache::Settled(const Stamp& stamp, std::int64_t readAt) {
    // A non-zero fraction in either timestamp means the filesystem stores sub-second times.
    const bool fineStamps =
        stamp.modified % kNanosecondsPerSecond != 0 || stamp.changed % kNanosecondsPerSecond != 0;
    // E.g. with fine stamps, a copy read 50 ms after the latest change is not settled, so Look
    // reloads it even when the stamp matches.
    return readAt - std::max(stamp.modified, stamp.changed) > (fineStamps ? kFineTick : kWholeSecondTick);
}

std::shared_ptr<const IniDocument> IniCache::Read(const std::filesystem::path& path) {
    std::lock_guard lock(mutex_);
    return Look(path.native()).document;
}

bool IniCache::Edit(const std::filesystem::path& path, const Change& change) {
    std::lock_guard lock(mutex_);
    const std::string& name = path.native();
    const Current current = Look(name);
    // A missing file is edited starting from an empty document; an unreadable one is left
    // untouched.
    if (current.status == Status::Unreadable) return false;
    std::optional<std::string> bytes = change(current.document ? *current.document : IniDocument());
    // A nullopt from the change means there is nothing to write, and that still counts as success.
    if (!bytes) return true;
    // Taken before saving, as Load takes readAt before opening, so the recorded time never comes
    // after the bytes it describes.
    const std::int64_t writtenAt = Now();
    struct stat status {};
    if (!Save(name, *bytes) || ::stat(name.c_str(), &status) != 0) {
        // A failed save or stat drops the entry, so the next access reads from disk.
        files_.erase(name);
        return false;
    }
    files_[name] = Entry{StampOf(status), writtenAt, std::make_shared<const IniDocument>(std::move(*bytes))};
    return true;
}

IniCache::Current IniCache::Look(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        files_.erase(path);
        return {NoSuchFile(errno) ? Status::Missing : Status::Unreadable, nullptr};
    }
    const auto known = files_.find(path);
    // The cached copy is used only when the stamp matches and the copy was read long enough after
    // the last change.
    if (known != files_.end() && known->second.stamp == StampOf(status) &&
        Settled(known->second.stamp, known->second.readAt))
        return {Status::Present, known->second.document};
    return Load(path);
}

// The stamp is taken from the open file before reading it: a change while it
// is read leaves a stamp that the next call finds outdated.
IniCache::Current IniCache::Load(const std::string& path) {
    // Taken before opening, so readAt is never later than the moment the bytes were read.
    const std::int64_t readAt = Now();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        files_.erase(path);
        return {NoSuchFile(errno) ? Status::Missing : Status::Unreadable, nullptr};
    }
    struct stat status {};
    std::string bytes;
    const bool read = ::fstat(fd, &status) == 0 && ReadAll(fd, bytes);
    ::close(fd);
    if (!read) {
        files_.erase(path);
        return {Status::Unreadable, nullptr};
    }
    Entry& entry = files_[path];
    // Assigning a whole Entry replaces both the old stamp and the old document; callers that still
    // hold the old shared_ptr keep their copy.
    entry = Entry{StampOf(status), readAt, std::make_shared<const IniDocument>(std::move(bytes))};
    return {Status::Present, entry.document};
}

bool IniCache::Save(const std::string& path, const std::string& bytes) {
    QSaveFile file(QString::fromStdString(path));
    // commit replaces the file only after every byte was written; on a short write cancelWriting
    // leaves the old file in place.
    if (!file.open(QIODevice::WriteOnly)) return false;
    if (file.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size())) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

}  // namespace sys
