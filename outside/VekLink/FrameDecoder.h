#pragma once
// Cuts a byte stream into whole frames (see WireFrame). Bytes may arrive in
// any chunks; a frame is handed on only once all of it is here.
#include <functional>
#include <string>

class FrameDecoder {
public:
    enum class Result { Ok, Malformed, TooLarge };

    // Appends the bytes and hands each completed frame (link bytes, code,
    // payload) to onFrame. After anything but Ok the stream cannot be
    // trusted any more and the caller closes it.
    Result Feed(const char* data, std::size_t size, const std::function<void(std::string frame)>& onFrame);

private:
    std::string pending_;
};
