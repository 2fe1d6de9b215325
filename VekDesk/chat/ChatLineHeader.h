#pragma once
// The header in front of every chat line sent to a peer: an optional "C"
// (the sender holds right C), a time, "\n", then the words. Receivers take
// it off again.
#include <ctime>
#include <string>
#include <string_view>

class ChatLineHeader {
public:
    struct Parts {
        std::wstring head;  // the sender's time; empty when the line had no "\n"
        std::wstring body;  // the words
    };

    // The header of a line sent now: the clock time, or the full date and
    // time when the peer is absent and reads it later.
    static std::wstring Make(bool withC, bool peerAbsent, std::time_t now);
    // A received line without its "C", split at its first "\n".
    static Parts Split(std::wstring_view line);
    // When the line was written, for the log: a head that holds a space is a
    // full date and time already; a clock time gets today's date in front.
    static std::wstring LogTime(const std::wstring& head, std::time_t now);

    static std::wstring ClockTime(std::time_t when);
    static std::wstring DateTime(std::time_t when);

private:
    static std::wstring Formatted(const char* format, std::time_t when);
};
