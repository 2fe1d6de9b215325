#pragma once
// The paths of one drop of files, handed to windows as an HDROP that
// DragQueryFile reads. The handle is good while the DroppedFiles lives and
// is never handed out again.
#include <string>
#include <vector>

#include "WinDefs.h"

class DroppedFiles {
public:
    explicit DroppedFiles(std::vector<std::wstring> paths);
    ~DroppedFiles();
    DroppedFiles(const DroppedFiles&) = delete;
    DroppedFiles& operator=(const DroppedFiles&) = delete;

    HDROP Handle() const { return handle_; }
    // The live drop behind a handle, or null for a stale or foreign one.
    static const DroppedFiles* Find(HDROP drop);
    const std::vector<std::wstring>& Paths() const { return paths_; }

private:
    std::vector<std::wstring> paths_;
    HDROP handle_;
};

// index 0xFFFFFFFF: the number of paths. Without a buffer: the length of
// path `index`. Otherwise copies it, cut to fit `size` with its NUL, and
// answers the characters copied. 0 for a bad handle or index.
UINT DragQueryFile(HDROP drop, UINT index, LPWSTR buffer, UINT size);
