#pragma once
// The server's own texts are written in UTF-8; they go over the wire in GBK.
#include <string>
#include <string_view>
#include <vector>

class ServerText {
public:
    static std::string Gbk(const std::string& utf8);
    static std::string Utf8(std::string_view gbk);
    // For the control interface's one-text-a-line pages: line breaks inside
    // the text written as \n.
    static std::string OneLine(const std::string& text);
    // The 0x02-separated fields of a payload's text, and one of them (empty
    // past the last).
    static std::vector<std::string_view> Fields(std::string_view text);
    static std::string FieldAt(const std::vector<std::string_view>& fields, std::size_t index);
};
