#pragma once
// One short line for a received frame: its code and the start of its payload
// as text, for the host's frame list and trace.
#include <string>

class FrameSummary {
public:
    // `frame` whole (link bytes, code, payload), `length` as the link gave it.
    static std::wstring Of(const char* frame, int length);
};
