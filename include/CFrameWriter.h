#pragma once
// Builds a payload for CMsg::Send in a buffer of fixed capacity. An append
// that does not fit is refused whole and leaves the payload as it was, so a
// payload is never sent cut short by accident.
#include <cstdint>
#include <string>
#include <string_view>

class CFrameWriter {
public:
    // Payload lengths travel as a short.
    static constexpr int MAX_CAPACITY = 0x7FFF;

    explicit CFrameWriter(int capacity);

    bool AppendByte(char byte);
    // 32-bit little-endian integer.
    bool AppendInt32(std::int32_t value);
    // A visitor key as its 32-byte zero-padded field; a longer key is refused.
    bool AppendKey(std::string_view key);
    bool AppendBytes(std::string_view bytes);

    int Room() const;
    const char* Payload() const;
    short Length() const;

private:
    std::string payload_;
    int capacity_;
};
