/*
 * Fetches the update description as text and downloads files as pending copies while driving the
 * dialog's progress controls. HttpDownloadFile opens the copy through CreatePending and gathers
 * received pieces into 16 KB chunks. Each chunk is written with WriteAll and reported to
 * ChunkProgress, whose range Start sets from the announced length.
 */
#include "UpdateHttp.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <string_view>

#include "HttpGet.h"
#include "WinApi.h"

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kChunkBytes = 16384;
// Passed as the size limit when the description is fetched: 1 << 20 bytes.
constexpr std::size_t kDescriptionLimit = 1 << 20;
constexpr mode_t kNewFileMode = 0644;

inet::HttpOptions Settings() {
    inet::HttpOptions options;
    options.userAgent = "Agent1234";
    return options;
}

// A new pending copy with the permissions of the file it will replace (so a
// program stays runnable). An earlier pending copy, or a link in its place,
// goes first; the new file is never reached through a link.
int CreatePending(const fs::path& target) {
    const fs::path pending = PendingPath(target);
    std::error_code error;
    fs::remove(pending, error);
    struct stat replaced {};
    // stat follows links, so the mode is that of the file a link points to. Only the permission
    // bits are kept.
    const mode_t mode = ::stat(target.c_str(), &replaced) == 0 ? (replaced.st_mode & 07777) : kNewFileMode;
    // O_EXCL with O_NOFOLLOW makes the open fail when anything, a link included, is back at the
    // pending path after the remove.
    return ::open(pending.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
}

bool WriteAll(int file, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(file, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        // A write of zero bytes counts as a failure, so the loop cannot spin.
        if (written <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Progress in whole chunks: the bar steps once per chunk; the labels are
// renewed only when the file has at least one whole chunk.
class ChunkProgress {
public:
    explicit ChunkProgress(const ProgressControls& controls) : controls_(controls) {}

    void Start(std::uint64_t length) {
        length_ = length;
        ::SendMessage(controls_.bar, PBM_SETSTEP, 1);
        ::SendMessage(controls_.bar, PBM_SETRANGE32, 0, static_cast<LPARAM>(WholeChunks()));
    }
    void ChunkDone() {
        ++chunks_;
        ::SendMessage(controls_.bar, PBM_STEPIT);
        if (WholeChunks() < 1) return;
        // The last, partial chunk can go past the range. A third chunk of a 40000-byte file gives
        // 150, which is shown as 100%.
        const std::uint64_t percent = std::min<std::uint64_t>(100 * chunks_ / WholeChunks(), 100);
        ::SetWindowText(controls_.percent, (std::to_wstring(percent) + L"%").c_str());
        const std::wstring sizes = L"当前下载文件大小" + std::to_wstring(chunks_ * (kChunkBytes / 1024)) + L"kb/" +
                                   L"总文件大小" + std::to_wstring(length_ / 1024) + L"kb";
        ::SetWindowText(controls_.sizes, sizes.c_str());
    }

private:
    std::uint64_t WholeChunks() const { return length_ / kChunkBytes; }

    ProgressControls controls_;
    std::uint64_t length_ = 0;
    std::uint64_t chunks_ = 0;
};

}  // namespace

fs::path PendingPath(const fs::path& target) { return fs::path(target.string() + ".upg"); }

std::string HttpGetText(const std::string& url) {
    std::string body;
    return inet::HttpGet::FetchText(url, Settings(), body, kDescriptionLimit).ok ? body : "Error";
}

int HttpDownloadFile(const std::string& url, const fs::path& target, const ProgressControls& progress) {
    const int file = CreatePending(target);
    if (file < 0) return -1;
    ChunkProgress chunks(progress);
    std::string chunk;
    chunk.reserve(kChunkBytes);
    bool written = true;
    auto writeChunk = [&] {
        written = WriteAll(file, chunk);
        chunk.clear();
        chunks.ChunkDone();
        return written;
    };
    const inet::HttpResult result = inet::HttpGet::Fetch(
        url, Settings(), [&](std::optional<std::uint64_t> length) { chunks.Start(length.value_or(0)); },
        [&](std::string_view piece) {
            while (!piece.empty()) {
                // A piece may straddle chunks. With 16000 bytes held, a 1000-byte piece adds 384
                // to fill the chunk, the chunk is written, and the next chunk starts with the
                // remaining 616.
                const std::size_t take = std::min(piece.size(), kChunkBytes - chunk.size());
                chunk.append(piece.substr(0, take));
                piece.remove_prefix(take);
                // When a write fails, the callback returns false to the fetch.
                if (chunk.size() == kChunkBytes && !writeChunk()) return false;
            }
            return true;
        });
    // The last, short chunk is written only after a fetch that succeeded.
    if (result.ok && !chunk.empty()) writeChunk();
    const bool closed = ::close(file) == 0;
    // 0 needs the fetch, every write and the close to have succeeded.
    return result.ok && written && closed ? 0 : -1;
}
