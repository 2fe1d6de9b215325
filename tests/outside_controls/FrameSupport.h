#pragma once
#include <string>
#include <string_view>

// A frame as the link hands it over: three link bytes, the code, the payload.
inline std::string MakeFrame(unsigned short code, std::string_view payload) {
    std::string frame = {'\x00', '\x00', '\x00', static_cast<char>(code & 0xFF), static_cast<char>(code >> 8)};
    frame.append(payload);
    return frame;
}
