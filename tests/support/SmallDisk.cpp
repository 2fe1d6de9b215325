#include "SmallDisk.h"

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <vector>

namespace {

// Room for a database file with its journals, and the client's other files
// of the operator's folder.
constexpr const char* kSize = "size=2m";

// Writes until not even a byte fits.
void WriteUntilFull(int fd) {
    for (std::size_t chunk = 64 * 1024; chunk > 0; chunk /= 2) {
        const std::vector<char> bytes(chunk, 'x');
        while (::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size())) {
        }
    }
}

}  // namespace

SmallDisk::SmallDisk(std::filesystem::path folder) : folder_(std::move(folder)), filler_(folder_ / ".filler") {
    std::error_code ignored;
    std::filesystem::create_directories(folder_, ignored);
    held_ = ::mount("tmpfs", folder_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, kSize) == 0;
}

SmallDisk::~SmallDisk() {
    if (held_) ::umount2(folder_.c_str(), MNT_DETACH);
}

void SmallDisk::Fill() {
    const int fd = ::open(filler_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) return;
    WriteUntilFull(fd);
    ::close(fd);
}

void SmallDisk::Free() {
    std::error_code ignored;
    std::filesystem::remove(filler_, ignored);
}
