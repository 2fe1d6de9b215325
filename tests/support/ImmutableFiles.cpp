#include "ImmutableFiles.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

bool SetImmutable(const std::filesystem::path& path, bool immutable) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = immutable ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
    done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    ::close(fd);
    return done;
}

}  // namespace

ImmutableFiles::ImmutableFiles(std::vector<std::filesystem::path> paths) {
    for (std::filesystem::path& path : paths) {
        if (!SetImmutable(path, true)) {
            Lift();
            return;
        }
        held_.push_back(std::move(path));
    }
}

ImmutableFiles::~ImmutableFiles() { Lift(); }

void ImmutableFiles::Lift() {
    for (const std::filesystem::path& path : held_) SetImmutable(path, false);
    held_.clear();
}
