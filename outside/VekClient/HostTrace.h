#pragma once
// The test hook that reports what the host sees, one line on stdout each.
#include <string_view>

class HostTrace {
public:
    static void Enable(bool enabled);
    // Writes the line (UTF-8) when tracing is on.
    static void Line(std::string_view text);

private:
    static bool enabled_;
};
