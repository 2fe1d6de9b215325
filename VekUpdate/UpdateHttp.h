#pragma once
// The updater's HTTP: the update description as text, and files downloaded
// next to their targets as pending copies (the target's name + ".upg").
#include <filesystem>
#include <string>

#include "WinDefs.h"

// The dialog's controls that a download drives; any may be null.
struct ProgressControls {
    HWND bar = nullptr;      // range: whole 16 KB chunks of the announced length
    HWND percent = nullptr;  // "NN%"
    HWND sizes = nullptr;    // kilobytes received of the total
};

// The body, or "Error" when the fetch failed (no answer, an HTTP error, a
// body cut short).
std::string HttpGetText(const std::string& url);

// Downloads to target + ".upg", replacing an earlier pending copy, in 16 KB
// chunks, stepping the progress controls after each. 0 when the whole file
// came; -1 otherwise (a partial pending copy may stay behind).
int HttpDownloadFile(const std::string& url, const std::filesystem::path& target, const ProgressControls& progress);

// The pending copy of a target.
std::filesystem::path PendingPath(const std::filesystem::path& target);
