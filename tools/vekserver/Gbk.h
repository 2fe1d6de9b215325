#pragma once
// Texts go over the wire in GBK; the server's own texts are written in UTF-8.
#include <string>

class Gbk {
public:
    static std::string FromUtf8(const std::string& utf8);
};
