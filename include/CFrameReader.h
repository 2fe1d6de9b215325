#pragma once
// Bounds-checked reading of a received frame. Frames are outside input: every
// read is checked against the length the frame came with, and a read that
// does not fit answers "nothing" instead of touching bytes past the end.
//
// Offsets are payload offsets: payload byte 0 is frame byte 5.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "StoreRecords.h"

class CFrameReader {
public:
    static constexpr int CODE_OFFSET = 3;
    static constexpr int PAYLOAD_OFFSET = 5;
    // A frame relayed from a colleague starts with the colleague's user id.
    static constexpr int RELAYED_TEXT_OFFSET = 4;

    // A whole frame as OnRead gets it: link bytes, code, payload.
    CFrameReader(const char* frame, int length);
    // A frame handed on from its code field (frame byte 3, as WM_PEER_MESSAGE
    // passes it); `length` counts the bytes from that point.
    static CFrameReader FromCodeField(const char* codeField, int length);

    bool HasCode() const;
    // The code as a signed value; 0 (no message) when the frame has none.
    short Code() const;
    int PayloadLength() const;
    const char* Payload() const;
    // True when the payload holds at least `bytes` bytes.
    bool HasPayload(int bytes) const;

    std::optional<char> ByteAt(int offset) const;
    // 32-bit little-endian integer.
    std::optional<std::int32_t> Int32At(int offset) const;
    // The user id in front of a relayed frame.
    std::optional<std::int32_t> SenderId() const;
    // A 32-byte zero-padded key into a NUL-terminated buffer. False, with an
    // empty key, when the payload ends inside the field.
    bool KeyAt(int offset, char (&key)[VISITOR_KEY_SIZE]) const;
    // The bytes from `offset` to the end of the payload (empty past the end).
    std::string_view BytesFrom(int offset) const;
    // Like BytesFrom, but ending at a NUL byte when one comes first.
    std::string_view TextFrom(int offset) const;

    // Splits at each separator byte; n separators give n + 1 parts.
    static std::vector<std::string_view> Split(std::string_view text, char separator);

private:
    struct CodeFieldStart {};
    CFrameReader(const char* codeField, int length, CodeFieldStart);

    const char* codeField_;
    int length_;  // bytes from codeField_
};
