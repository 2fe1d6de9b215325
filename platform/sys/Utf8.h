#pragma once
#include <string>
#include <string_view>

namespace sys {

// UTF-8 <-> wide text, for paths and log lines. Bytes that are not UTF-8
// become U+FFFD.
class Utf8 {
public:
    static std::wstring ToWide(std::string_view utf8);
    static std::string FromWide(std::wstring_view text);
};

}  // namespace sys
