#pragma once
// A fuzz input read as a frame: its bytes are the code and the payload, and
// the frame gets the three link bytes in front, in a buffer of exactly its
// size, so a reader that runs past the end is caught.
#include <cstdint>
#include <memory>

class FuzzFrame {
public:
    FuzzFrame(const std::uint8_t* data, std::size_t size);

    const char* Bytes() const { return bytes_.get(); }
    int Length() const { return length_; }
    // Frame byte 3, as a main window hands a frame on to a chat page.
    const char* CodeField() const { return bytes_.get() + kLinkBytes; }
    int CodeFieldLength() const { return length_ - kLinkBytes; }

private:
    static constexpr int kLinkBytes = 3;
    std::unique_ptr<char[]> bytes_;
    int length_;
};
