/*
 * Builds and takes apart the time header of chat lines; every format uses the local time zone.
 */
#include "chat/ChatLineHeader.h"

std::wstring ChatLineHeader::Make(bool withC, bool peerAbsent, std::time_t now) {
    // Example: withC and a present peer at 09:05:07 give "C09:05:07\n".
    std::wstring header = withC ? L"C" : L"";
    header += peerAbsent ? DateTime(now) : ClockTime(now);
    return header + L"\n";
}

ChatLineHeader::Parts ChatLineHeader::Split(std::wstring_view line) {
    // Only one leading C is removed; a line without "\n" comes back whole as the body.
    if (line.starts_with(L'C')) line.remove_prefix(1);
    const std::size_t end = line.find(L'\n');
    if (end == std::wstring_view::npos) return {L"", std::wstring(line)};
    return {std::wstring(line.substr(0, end)), std::wstring(line.substr(end + 1))};
}

std::wstring ChatLineHeader::LogTime(const std::wstring& head, std::time_t now) {
    // A head without a space gets the date of `now` and a space in front of it.
    if (head.find(L' ') != std::wstring::npos) return head;
    return Formatted("%Y-%m-%d ", now) + head;
}

std::wstring ChatLineHeader::ClockTime(std::time_t when) { return Formatted("%H:%M:%S", when); }

std::wstring ChatLineHeader::DateTime(std::time_t when) { return Formatted("%Y-%m-%d %H:%M:%S", when); }

std::wstring ChatLineHeader::Formatted(const char* format, std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    char text[32] = {};
    // strftime returns 0 when the text does not fit in 32 bytes, which gives an empty string; the
    // ASCII bytes widen one to one.
    const std::size_t length = std::strftime(text, sizeof text, format, &local);
    return std::wstring(text, text + length);
}
