#pragma once
// Case folding of SQL keywords and declared column types: ASCII letters only,
// whatever the locale, and other bytes (UTF-8 names) left as they are.
#include <string>

class AsciiCase {
public:
    static std::string Upper(std::string text);
    static std::string Lower(std::string text);
};
