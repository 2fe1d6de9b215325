/*
 * Each DroppedFiles object holds a numbered handle for its lifetime, and DragQueryFile reaches the
 * paths only through that handle, so a handle whose object is gone finds nothing.
 */
#include "DroppedFiles.h"

#include <algorithm>

#include "NumberedHandles.h"

namespace {

NumberedHandles<HDROP, const DroppedFiles>& LiveDrops() {
    static NumberedHandles<HDROP, const DroppedFiles> live;
    return live;
}

}  // namespace

DroppedFiles::DroppedFiles(std::vector<std::wstring> paths)
    : paths_(std::move(paths)), handle_(LiveDrops().Add(this)) {}

DroppedFiles::~DroppedFiles() { LiveDrops().Remove(handle_); }

const DroppedFiles* DroppedFiles::Find(HDROP drop) { return LiveDrops().Find(drop); }

UINT DragQueryFile(HDROP drop, UINT index, LPWSTR buffer, UINT size) {
    const DroppedFiles* files = DroppedFiles::Find(drop);
    if (!files) return 0;
    const auto& paths = files->Paths();
    if (index == 0xFFFFFFFF) return static_cast<UINT>(paths.size());
    if (index >= paths.size()) return 0;
    const std::wstring& path = paths[index];
    if (!buffer) return static_cast<UINT>(path.size());
    // A size of 0 leaves no room even for the NUL, so nothing is written.
    if (size == 0) return 0;
    // Room is kept for the NUL: a 10-character path with size 6 copies 5 characters, puts the NUL
    // at index 5 and returns 5.
    const std::size_t copied = std::min<std::size_t>(path.size(), size - 1);
    std::copy_n(path.begin(), copied, buffer);
    buffer[copied] = L'\0';
    return static_cast<UINT>(copied);
}
