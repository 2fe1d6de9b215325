#pragma once
// Wide text (UTF-32 wchar_t) to and from the UTF-8 that SQLite speaks.
#include <string>
#include <string_view>

class WideText {
public:
    static std::string ToUtf8(std::wstring_view text);
    // The same into a string that keeps its room from one text to the next.
    static void ToUtf8(std::wstring_view text, std::string& into);
    // Malformed bytes become U+FFFD rather than being dropped.
    static std::wstring FromUtf8(std::string_view text);
};
