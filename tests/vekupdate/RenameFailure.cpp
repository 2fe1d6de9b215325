#include "RenameFailure.h"

#include <dlfcn.h>

#include <cerrno>
#include <mutex>
#include <string>

namespace {

std::mutex g_mutex;
std::string g_failingSource;

}  // namespace

RenameFailure::RenameFailure(const std::filesystem::path& from) {
    std::lock_guard lock(g_mutex);
    g_failingSource = from.string();
}

RenameFailure::~RenameFailure() {
    std::lock_guard lock(g_mutex);
    g_failingSource.clear();
}

// Takes the place of the C library's rename for this test program, the
// file-system library's calls included.
extern "C" int rename(const char* from, const char* to) {
    {
        std::lock_guard lock(g_mutex);
        if (!g_failingSource.empty() && g_failingSource == from) {
            errno = EIO;
            return -1;
        }
    }
    using Rename = int (*)(const char*, const char*);
    static const auto real = reinterpret_cast<Rename>(dlsym(RTLD_NEXT, "rename"));
    return real(from, to);
}
