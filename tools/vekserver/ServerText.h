#pragma once
// The server's own texts are written in UTF-8; they go over the wire in GBK.
#include <string>
#include <string_view>

class ServerText {
public:
    static std::string Gbk(const std::string& utf8);
    static std::string Utf8(std::string_view gbk);
    // For the control interface's one-text-a-line pages: line breaks inside
    // the text written as \n.
    static std::string OneLine(const std::string& text);
};
