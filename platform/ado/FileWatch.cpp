#include "FileWatch.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <filesystem>
#include <utility>

namespace {

// A change of the link count (removal) shows as a change of attributes; so
// does a change of mode, which is only told apart by looking.
constexpr std::uint32_t kFileEvents = IN_ATTRIB | IN_MOVE_SELF | IN_DELETE_SELF;
constexpr std::uint32_t kFolderEvents = IN_MOVE_SELF | IN_DELETE_SELF;

}  // namespace

FileWatch::FileWatch(const std::string& path) : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    if (fd_ < 0) return;
    const std::string folder = std::filesystem::path(path).parent_path().string();
    if (::inotify_add_watch(fd_, path.c_str(), kFileEvents) < 0 ||
        ::inotify_add_watch(fd_, folder.empty() ? "." : folder.c_str(), kFolderEvents) < 0)
        Stop();
}

FileWatch::~FileWatch() { Stop(); }

FileWatch::FileWatch(FileWatch&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

FileWatch& FileWatch::operator=(FileWatch&& other) noexcept {
    if (this != &other) {
        Stop();
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

bool FileWatch::MayHaveMoved() {
    if (fd_ < 0) return true;
    bool happened = false;
    alignas(inotify_event) char events[4096];
    while (::read(fd_, events, sizeof events) > 0) happened = true;
    return happened;
}

void FileWatch::Stop() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}
