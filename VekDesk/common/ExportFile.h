#pragma once
// The one way an export reaches its file: the whole content written in place
// of what the file held, so a failure is never taken for a finished export.
#include <string>
#include <string_view>

class ExportFile {
public:
    // False when the file could not be written completely.
    static bool Write(const std::wstring& path, std::string_view bytes);
};
